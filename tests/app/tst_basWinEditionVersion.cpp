/*
 * Checks the text that describes the machine against invented system values, so the results do not
 * depend on the computer that runs the tests. Each test puts a SysInfo::FakeSysInfo in place
 * before it calls the functions that read the system. GetWindowsEdition leaves its result in the
 * global gSystemInfoText and draws on three more globals, which is why init sets all four again
 * before each test.
 */
#include "app/basSysInfo.h"
#include "support/AppMain.h"
#include "app/basWinEditionVersion.h"
#include "app/basWindowsVersion.h"
#include "app/globals.h"
#include "platform/system/msgbox.h"
#include "platform/system/sysinfo.h"

#include <QtTest>

class tst_basWinEditionVersion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void describesTheMachineInNineLines();
    void missingValuesLeaveTheLabelAlone();
    void versionNamesOfTheSystem_data();
    void versionNamesOfTheSystem();
    void systemInformationShowsTheCurrentDescription();
};

namespace {
// Leaves osVariant at its default; the nine-line test adds one of its own.
SystemValues debian()
{
    SystemValues v;
    v.osName = "Debian GNU/Linux";
    v.osVersion = "12";
    v.osPrettyName = "Debian GNU/Linux 12 (bookworm)";
    v.osCodename = "bookworm";
    v.kernelRelease = "6.1.0-18-amd64";
    v.processor = "Intel(R) Core(TM) i5 CPU";
    v.hostName = "roofpc";
    v.userName = "ann";
    v.is64Bit = true;
    return v;
}
} // namespace

void tst_basWinEditionVersion::init()
{
    // Tests change these globals (one clears gMyPath, another sets gIsAdministrator), so without
    // this step a result would depend on the test that ran before.
    gMyPath = "/home/ann/Documents/Tegwell/AppFolder";
    gProgramFilesPath = "/opt";
    gIsAdministrator = false;
    // A leftover text that no test expects, so a call that fails to store its result shows up.
    gSystemInfoText = "old";
}

void tst_basWinEditionVersion::describesTheMachineInNineLines()
{
    SystemValues v = debian();
    v.osVariant = "Workstation";
    SysInfo::FakeSysInfo fake(v);
    gIsAdministrator = true;
    GetWindowsEdition();
    // The comparison is exact: lines are parted by \r\n with none after the last, and some labels
    // have a blank before the colon. The build number is the kernel release and the product name
    // is the pretty name.
    QCOMPARE(gSystemInfoText.toUtf8(),
             QByteArray("Basic OS: Debian GNU/Linux 12\r\n"
                        "Edition : Workstation\r\n"
                        "Version Number: 12\r\n"
                        "Build Number : 6.1.0-18-amd64\r\n"
                        "Product Name: Debian GNU/Linux 12 (bookworm)\r\n"
                        "gMyPath: /home/ann/Documents/Tegwell/AppFolder\r\n"
                        "Path To Program Files: /opt\r\n"
                        "Is 64 Bit: True\r\n"
                        "IsAdministrator: True"));
}

void tst_basWinEditionVersion::missingValuesLeaveTheLabelAlone()
{
    // Even with no system values all nine labels appear. Only the first line has a fallback word,
    // and /opt remains because it comes from init's global, not from the system.
    SysInfo::FakeSysInfo fake(SystemValues{});
    gMyPath.clear();
    GetWindowsEdition();
    QCOMPARE(gSystemInfoText.toUtf8(),
             QByteArray("Basic OS: Failed\r\n"
                        "Edition : \r\n"
                        "Version Number: \r\n"
                        "Build Number : \r\n"
                        "Product Name: \r\n"
                        "gMyPath: \r\n"
                        "Path To Program Files: /opt\r\n"
                        "Is 64 Bit: False\r\n"
                        "IsAdministrator: False"));
}

void tst_basWinEditionVersion::versionNamesOfTheSystem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<QString>("windowsVersion");
    QTest::addColumn<QString>("versionName");
    QTest::addColumn<QString>("basicName");
    QTest::newRow("named and numbered") << "Debian GNU/Linux" << "12" << "6.1.0"
                                        << "Debian GNU/Linux 12 - 6.1.0" << "Debian GNU/Linux 12"
                                        << "Debian GNU/Linux 12";
    // Without a version the blank before it must go too, giving "Arch Linux - 6.7.1" with single
    // blanks.
    QTest::newRow("rolling release") << "Arch Linux" << "" << "6.7.1"
                                     << "Arch Linux - 6.7.1" << "Arch Linux" << "Arch Linux";
    // Each of the three functions has its own word for a nameless system, and a known kernel
    // release does not change that.
    QTest::newRow("system does not say") << "" << "" << "6.1.0" << "Unknow" << "Unknown OS"
                                         << "Failed";
}

void tst_basWinEditionVersion::versionNamesOfTheSystem()
{
    QFETCH(QString, name);
    QFETCH(QString, version);
    QFETCH(QString, kernel);
    SystemValues v;
    v.osName = name;
    v.osVersion = version;
    v.kernelRelease = kernel;
    SysInfo::FakeSysInfo fake(v);
    // QTEST compares the result with the named column of the current row.
    QTEST(GetWindowsVersion(), "windowsVersion");
    QTEST(GetWindowsVersionName(), "versionName");
    QTEST(GetBasicOSName(), "basicName");
    // The start routine's test for the one Windows it treated apart.
    QVERIFY(!GetWindowsVersion().contains("Vista"));
}

void tst_basWinEditionVersion::systemInformationShowsTheCurrentDescription()
{
    SysInfo::FakeSysInfo fake(debian());
    GetWindowsEdition();
    const QString atStart = gSystemInfoText;
    // Changed after the first description, so the box can show the new path only if the text is
    // built afresh. The stored text must stay as it was at the start.
    gMyPath = "/elsewhere";
    ScriptedMessageBoxes boxes;
    RunSystemInformation();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("System Information"));
    QVERIFY(boxes.asked()[0].prompt.contains("gMyPath: /elsewhere\r\n"));
    QCOMPARE(gSystemInfoText, atStart);
}

// The test class is declared in this source file, so the generated moc code has to be included at
// its end.
TEGWELL_TEST_MAIN(tst_basWinEditionVersion)
#include "tst_basWinEditionVersion.moc"
