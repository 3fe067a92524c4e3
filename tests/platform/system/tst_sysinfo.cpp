#include "platform/system/sysinfo.h"

#include <QtTest>

class tst_sysinfo : public QObject {
    Q_OBJECT
private slots:
    void readsOsReleaseQuotingAndComments();
    void takesTheFirstProcessorModel();
    void fakeValuesReplaceTheMachine();
};

void tst_sysinfo::readsOsReleaseQuotingAndComments()
{
    const QByteArray text = "# comment=ignored\n"
                            "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                            "NAME='Debian GNU/Linux'\n"
                            "VERSION_ID=\"12\"\n"
                            "VERSION_CODENAME=bookworm\n"
                            "VARIANT=\"Say \\\"hi\\\" \\\\o/\"\n"
                            "\n"
                            "broken line\n";
    const QMap<QString, QString> os = SysInfo::parseOsRelease(text);
    QCOMPARE(os.value("PRETTY_NAME"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    QCOMPARE(os.value("NAME"), QStringLiteral("Debian GNU/Linux"));
    QCOMPARE(os.value("VERSION_ID"), QStringLiteral("12"));
    QCOMPARE(os.value("VERSION_CODENAME"), QStringLiteral("bookworm"));
    QCOMPARE(os.value("VARIANT"), QStringLiteral("Say \"hi\" \\o/"));
    QCOMPARE(os.size(), 5);
}

void tst_sysinfo::takesTheFirstProcessorModel()
{
    const QByteArray cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\n"
                               "model name\t: Intel(R) Core(TM) i5 CPU @ 2.40GHz\n\n"
                               "processor\t: 1\nmodel name\t: Other\n";
    QCOMPARE(SysInfo::cpuModelName(cpuinfo), QStringLiteral("Intel(R) Core(TM) i5 CPU @ 2.40GHz"));
    QCOMPARE(SysInfo::cpuModelName("processor : 0\n"), QString());
}

void tst_sysinfo::fakeValuesReplaceTheMachine()
{
    const QString realHost = SysInfo::current().hostName;
    {
        SystemValues v;
        v.hostName = "fakehost";
        SysInfo::FakeSysInfo fake(v);
        QCOMPARE(SysInfo::current().hostName, QStringLiteral("fakehost"));
    }
    QCOMPARE(SysInfo::current().hostName, realHost);
    QVERIFY(!SysInfo::current().userName.isEmpty());
}

QTEST_GUILESS_MAIN(tst_sysinfo)
#include "tst_sysinfo.moc"
