/*
 * Checks that SysInfo reads the machine's values on demand, keeps them for the run, parses the
 * Linux text formats and gives way to a FakeSysInfo while one is alive. The tests share one
 * process and so one set of values already read, which makes the order of the slots matter: Qt
 * Test runs them as declared, and the first needs values nobody has asked for. Tests that install
 * a fake take the real values first and compare against them.
 */
#include "platform/system/sysinfo.h"

#include <QtTest>

class tst_sysinfo : public QObject {
    Q_OBJECT
private slots:
    // First: it needs a run in which nothing has been read yet.
    void eachGroupReadWhenFirstAsked();
    void eachValueAsCurrentGivesIt();
    void readsOsReleaseQuotingAndComments();
    void takesTheFirstProcessorModel();
    void fakeValuesReplaceTheMachine();
};

namespace {

// Pairs a member pointer with its name, so one loop can cover the text values; the name labels a
// failure and makes each fake value distinct. The two bool values do not fit this type and are
// checked separately.
struct TextField {
    const char *name;
    QString SystemValues::*field;
};
const TextField kTextFields[] = {
    {"osName", &SystemValues::osName},           {"osVersion", &SystemValues::osVersion},
    {"osPrettyName", &SystemValues::osPrettyName}, {"osVariant", &SystemValues::osVariant},
    {"osCodename", &SystemValues::osCodename},   {"kernelRelease", &SystemValues::kernelRelease},
    {"processor", &SystemValues::processor},     {"processorCount", &SystemValues::processorCount},
    {"hostName", &SystemValues::hostName},       {"userName", &SystemValues::userName},
};

} // namespace

// The processor's values come from the environment when it names them: set
// only after everything else was asked, they show the processor was not
// read along with the rest.
void tst_sysinfo::eachGroupReadWhenFirstAsked()
{
    for (const TextField &f : kTextFields) {
        if (f.field != &SystemValues::processor && f.field != &SystemValues::processorCount)
            SysInfo::value(f.field);
    }
    SysInfo::value(&SystemValues::administrator);
    SysInfo::value(&SystemValues::is64Bit);
    qputenv("PROCESSOR_IDENTIFIER", "Test Family 6 Model 158");
    QCOMPARE(SysInfo::value(&SystemValues::processor), QStringLiteral("Test Family 6 Model 158"));
    // The model has been read by now and the count has not: 37 appearing here shows that asking
    // for one does not read the other.
    qputenv("NUMBER_OF_PROCESSORS", "37");
    QCOMPARE(SysInfo::current().processorCount, QStringLiteral("37"));
    // Once read, a value stays what it was for the rest of the run.
    qunsetenv("PROCESSOR_IDENTIFIER");
    qunsetenv("NUMBER_OF_PROCESSORS");
    QCOMPARE(SysInfo::value(&SystemValues::processor), QStringLiteral("Test Family 6 Model 158"));
    QCOMPARE(SysInfo::value(&SystemValues::processorCount), QStringLiteral("37"));
}

// Asked one by one or all at once, the machine gives the same answers; a
// fake gives its own for every value.
void tst_sysinfo::eachValueAsCurrentGivesIt()
{
    // A copy taken before the fake exists, because SysInfo answers with the fake's values from
    // then on.
    const SystemValues all = SysInfo::current();
    QVERIFY(!all.osName.isEmpty());
    QVERIFY(!all.kernelRelease.isEmpty());
    QVERIFY(!all.hostName.isEmpty());
    for (const TextField &f : kTextFields)
        QVERIFY2(SysInfo::value(f.field) == all.*f.field, f.name);
    QCOMPARE(SysInfo::value(&SystemValues::administrator), all.administrator);
    QCOMPARE(SysInfo::value(&SystemValues::is64Bit), all.is64Bit);

    SystemValues faked;
    for (const TextField &f : kTextFields)
        faked.*f.field = QStringLiteral("fake ") + QLatin1String(f.name);
    // Negating the real flags makes the fake differ from the machine whichever way the machine
    // answers.
    faked.administrator = !all.administrator;
    faked.is64Bit = !all.is64Bit;
    SysInfo::FakeSysInfo fake(faked);
    for (const TextField &f : kTextFields)
        QVERIFY2(SysInfo::value(f.field) == QStringLiteral("fake ") + QLatin1String(f.name), f.name);
    QCOMPARE(SysInfo::value(&SystemValues::administrator), !all.administrator);
    QCOMPARE(SysInfo::value(&SystemValues::is64Bit), !all.is64Bit);
}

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
    // Eight lines in, five entries out: the comment, the blank line and the line without an equals
    // sign give none. The comment holds an equals sign itself, so the # has to be what excludes
    // it.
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
        // The block ends the fake's life before the host name is compared again.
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
