/*
 * Checks that the connection test asks its probe afresh on each call and raises no message box,
 * with both replaced by fakes.
 */
#include "platform/system/msgbox.h"
#include "support/AppMain.h"
#include "platform/system/net.h"
#include "ui/basWebConnection.h"

#include <QtTest>

class tst_basWebConnection : public QObject {
    Q_OBJECT
private slots:
    void everyCallAsksAnewAndShowsNothing();
};

void tst_basWebConnection::everyCallAsksAnewAndShowsNothing()
{
    ScriptedMessageBoxes boxes;
    Net::FakeConnectionProbe probe(false);
    QVERIFY(!IsConnectedToInternet());
    probe.setOnline(true);
    QVERIFY(IsConnectedToInternet());
    // A remembered first answer would leave this at 1.
    QCOMPARE(probe.calls(), 2);
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_basWebConnection)
#include "tst_basWebConnection.moc"
