/*
 * Writes small ini files into temporary folders, loads each with DeploySettings::Load and checks
 * what the settings then answer. Load fills state that both DeploySettings::current and
 * ErrorMailSettings::current read, so every test loads its own file before it asks. The cases
 * cover a full file, odd spellings, a missing file, numbers out of range and the conditions for
 * updates.
 */
#include "app/DeploySettings.h"
#include "support/AppMain.h"
#include "app/ErrorMailSettings.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_DeploySettings : public QObject {
    Q_OBJECT
private slots:
    void readsEveryKey();
    void hostsReadAsEachKeyIsRead_data();
    void hostsReadAsEachKeyIsRead();
    void missingFileLeavesEverythingEmpty();
    void badNumbersKeepTheirDefaults();
    void updatesNeedAnHttpsHostAndAKey_data();
    void updatesNeedAnHttpsHostAndAKey();
};

void tst_DeploySettings::readsEveryKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tegwell.deploy.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Maker]\r\nWebHost=www.tegwell.example\r\nHomePage=https://www.tegwell.example/\r\n"
            "SupportMailbox=support@tegwell.example\r\n[ErrorMail]\r\nHost=smtp.tegwell.example\r\n"
            "Port=465\r\nSender=reports@tegwell.example\r\nPassword=\"s3cret word\"\r\nTimeoutSeconds=20\r\n");
    // Closing flushes the buffered text; Load opens the path by itself and would otherwise find
    // the file short.
    f.close();
    DeploySettings::Load(path);
    const DeploySettings d = DeploySettings::current();
    QCOMPARE(d.webHost, QStringLiteral("www.tegwell.example"));
    QCOMPARE(d.homePage, QStringLiteral("https://www.tegwell.example/"));
    QCOMPARE(d.supportMailbox, QStringLiteral("support@tegwell.example"));
    const ErrorMailSettings m = ErrorMailSettings::current();
    QCOMPARE(m.host, QStringLiteral("smtp.tegwell.example"));
    QCOMPARE(m.port, quint16(465));
    // The error mail's recipient comes from SupportMailbox under [Maker], not from a key of
    // [ErrorMail].
    QCOMPARE(m.mailbox, QStringLiteral("support@tegwell.example"));
    QCOMPARE(m.sender, QStringLiteral("reports@tegwell.example"));
    // The quotes are dropped and the blank inside them stays.
    QCOMPARE(m.password, QStringLiteral("s3cret word"));
    QCOMPARE(m.timeoutSeconds, 20);
    QVERIFY(m.isConfigured());
}

// A file written by hand: letter case, a section twice, a key twice, quotes,
// blanks and a value longer than a read's buffer.
void tst_DeploySettings::hostsReadAsEachKeyIsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("webHost");
    QTest::addColumn<QString>("homePage");
    QTest::newRow("letter case") << QByteArray("[maker]\r\nWEBHOST=a.example\r\n") << "a.example" << "";
    // [Maker] and [MAKER] are the same name, and only the first such section is searched. WebHost
    // stands in the second, so it reads as empty.
    QTest::newRow("first section of a name") << QByteArray("[Maker]\r\nHomePage=x\r\n[MAKER]\r\nWebHost=b\r\n")
                                             << "" << "x";
    QTest::newRow("first key of a name") << QByteArray("[Maker]\r\nWebHost=one\r\nwebhost=two\r\n") << "one" << "";
    // Blanks around the section name, the key and the value go first, then the quotes; the blank
    // between c and d is part of the value.
    QTest::newRow("quotes and blanks") << QByteArray("[ Maker ]\r\n  WebHost =  \"c d\"  \r\n") << "c d" << "";
    // Of the 1,100 characters, 1,023 come back: a long value is cut, not refused.
    QTest::newRow("longer than the buffer") << "[Maker]\r\nHomePage=" + QByteArray(1100, 'h') + "\r\n"
                                            << "" << QString(1023, u'h');
}

void tst_DeploySettings::hostsReadAsEachKeyIsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, webHost);
    QFETCH(QString, homePage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tegwell.deploy.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    DeploySettings::Load(path);
    QCOMPARE(DeploySettings::current().webHost, webHost);
    QCOMPARE(DeploySettings::current().homePage, homePage);
}

void tst_DeploySettings::missingFileLeavesEverythingEmpty()
{
    QTemporaryDir dir;
    // The folder is new and empty, so the file cannot exist. Load must still replace what an
    // earlier test loaded.
    DeploySettings::Load(dir.filePath(QStringLiteral("none.ini")));
    QVERIFY(DeploySettings::current().webHost.isEmpty());
    QVERIFY(DeploySettings::current().homePage.isEmpty());
    QVERIFY(!ErrorMailSettings::current().isConfigured());
    QCOMPARE(ErrorMailSettings::current().port, quint16(587));
}

void tst_DeploySettings::badNumbersKeepTheirDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 70000 is above 65535, the largest quint16; a plain cast would turn it into 4464. Both this
    // and the negative timeout must give the defaults, 587 and 60.
    f.write("[ErrorMail]\r\nPort=70000\r\nTimeoutSeconds=-5\r\n");
    f.close();
    DeploySettings::Load(path);
    QCOMPARE(ErrorMailSettings::current().port, quint16(587));
    QCOMPARE(ErrorMailSettings::current().timeoutSeconds, 60);
}

void tst_DeploySettings::updatesNeedAnHttpsHostAndAKey_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("configured");
    // A key of the accepted form: 32 bytes, which base64 writes as 44 characters.
    const QByteArray key = "PublicKey=" + QByteArray(32, 'k').toBase64() + "\r\n";
    QTest::newRow("https host and key") << "Host=https://updates.tegwell.example\r\n" + key << true;
    // The test writes the [Update] line itself, so this row is a section without keys.
    QTest::newRow("no section") << QByteArray() << false;
    QTest::newRow("empty host") << "Host=\r\n" + key << false;
    // Qt Test stores a streamed literal as a QString, which would not fit the QByteArray column.
    // The rows joined with key are byte arrays already.
    QTest::newRow("no key") << QByteArray("Host=https://updates.tegwell.example\r\n") << false;
    QTest::newRow("plain http") << "Host=http://updates.tegwell.example\r\n" + key << false;
    // Without a scheme the host does not count as https, even with a key present.
    QTest::newRow("bare name") << "Host=updates.tegwell.example\r\n" + key << false;
}

void tst_DeploySettings::updatesNeedAnHttpsHostAndAKey()
{
    QFETCH(QByteArray, section);
    QFETCH(bool, configured);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Update]\r\n" + section);
    f.close();
    DeploySettings::Load(path);
    QCOMPARE(DeploySettings::current().updatesConfigured(), configured);
}

TEGWELL_TEST_MAIN(tst_DeploySettings)
#include "tst_DeploySettings.moc"
