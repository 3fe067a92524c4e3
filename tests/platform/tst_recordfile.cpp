/*
 * Runs an empty Qt test class without a GUI.
 */
#include "platform/recordfile.h"

#include <QtTest>

class tst_recordfile : public QObject {
    Q_OBJECT
private slots:
};

QTEST_GUILESS_MAIN(tst_recordfile)
#include "tst_recordfile.moc"
