/*
 * Checks that a RecordingShell stands in for the desktop: openUrl() and openFile() return the
 * answer it is set to, and the addresses are kept for comparison.
 */
#include "platform/system/shell.h"

#include <QtTest>

class tst_shell : public QObject {
    Q_OBJECT
private slots:
    void recordsAddressesAndFilesWithoutOpeningThem();
};

void tst_shell::recordsAddressesAndFilesWithoutOpeningThem()
{
    Shell::RecordingShell shell(false);
    QVERIFY(!Shell::openUrl(QUrl("https://example.com/?q=a%20b")));
    // A name with shell characters stays one file address.
    QVERIFY(!Shell::openFile("/tmp/a b;rm -rf x.rtf"));
    QVERIFY(!Shell::openFile(QString()));
    shell.setAnswer(true);
    QVERIFY(Shell::openUrl(QUrl("mailto:ann@example.com")));
    // Four calls, three entries: the empty file name is refused without being recorded.
    QCOMPARE(shell.opened().size(), 3);
    QCOMPARE(shell.opened()[0].toEncoded(), QByteArray("https://example.com/?q=a%20b"));
    QCOMPARE(shell.opened()[1].toLocalFile(), QStringLiteral("/tmp/a b;rm -rf x.rtf"));
    QCOMPARE(shell.opened()[2].scheme(), QStringLiteral("mailto"));
}

QTEST_GUILESS_MAIN(tst_shell)
#include "tst_shell.moc"
