/*
 * Checks how the program picks its data folder at start-up, and the small path helpers around it,
 * on temporary folders instead of the user's own. FakeFolders supplies the program, documents and
 * program-files folders, and ScriptedMessageBoxes records the boxes raised so that a test can
 * count them. The layout code hands its result over in the globals gMyPath, gDataRoot and
 * gProgramFilesPath, which keep their values from one test to the next. init() renews gDataRoot
 * alone, so a test that relies on an earlier gMyPath has to set it itself.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "app/mBasVistaPaths.h"
#include "platform/files/folders.h"
#include "platform/system/msgbox.h"
#include "support/ErrorOf.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the rows for
// the slot of the same name, and init() runs again before each row.
class tst_mBasVistaPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void layoutIsChosenByAFolderBesideTheProgram_data();
    void layoutIsChosenByAFolderBesideTheProgram();
    void dataFolderIsMadeWithItsParent();
    void missingFolderRaisesRatherThanNamingTheRoot_data();
    void missingFolderRaisesRatherThanNamingTheRoot();
    void checkDirectoryMakesOneLevelAndAnswersFalse();
    void checkDirectoryOnAFileWarnsOfAReadOnlyDrive();
    void fileExists_data();
    void fileExists();
    void fileNameFromPath_data();
    void fileNameFromPath();
};

namespace {
// A failed QVERIFY in here marks the test as failed but returns only from touch(), so the caller
// runs on. An existing file is cut down to the single byte.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}
} // namespace

// Failures write their log beside the data, never into the real one.
void tst_mBasVistaPaths::init()
{
    // Static, so that one folder serves the whole run; a local one would be deleted on return and
    // leave gDataRoot naming a folder that is gone.
    static QTemporaryDir logs;
    gDataRoot = logs.path();
}

void tst_mBasVistaPaths::layoutIsChosenByAFolderBesideTheProgram_data()
{
    QTest::addColumn<QString>("besideProgram"); // "folder", "file" or ""
    QTest::addColumn<bool>("portable");
    QTest::newRow("folder AppFolder") << "folder" << true;
    // The name alone does not decide: a plain file called AppFolder must still lead to the
    // documents layout.
    QTest::newRow("plain file AppFolder") << "file" << false;
    QTest::newRow("nothing") << "" << false;
}

void tst_mBasVistaPaths::layoutIsChosenByAFolderBesideTheProgram()
{
    QFETCH(QString, besideProgram);
    QFETCH(bool, portable);
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/opt/Tegwell";
    const QString documents = tmp.path() + "/home/Documents";
    // Only the program folder is made. The documents folder stays absent, so the second layout has
    // to create its whole path itself.
    QDir().mkpath(program);
    if (besideProgram == "folder")
        QDir().mkdir(program + "/AppFolder");
    else if (besideProgram == "file")
        touch(program + "/AppFolder");
    Folders::FakeFolders folders(program, documents, tmp.path() + "/opt");
    ScriptedMessageBoxes boxes;

    QCOMPARE(mBasVistaPaths::DecideFolderLayout(), portable);

    // The program-files folder is set the same way in both layouts.
    QCOMPARE(gProgramFilesPath, tmp.path() + "/opt");
    if (portable) {
        QCOMPARE(gMyPath, program + "/AppFolder");
        QCOMPARE(gDataRoot, program);
        QVERIFY(!QFileInfo::exists(documents + "/Tegwell"));
        // PathWithOutFolder() does not follow gDataRoot. Here gDataRoot is the program folder and
        // the two must differ; in the other layout both name documents/Tegwell.
        QVERIFY(PathWithOutFolder() != gDataRoot);
    } else {
        QCOMPARE(gMyPath, documents + "/Tegwell/AppFolder");
        QCOMPARE(gDataRoot, documents + "/Tegwell");
        QVERIFY(QFileInfo(gMyPath).isDir());
        QCOMPARE(PathWithOutFolder(), gDataRoot);
    }
    QCOMPARE(boxes.asked().size(), 0);
}

void tst_mBasVistaPaths::dataFolderIsMadeWithItsParent()
{
    QTemporaryDir tmp;
    Folders::FakeFolders folders(tmp.path() + "/bin", tmp.path() + "/Docs", tmp.path());
    // Neither Docs, Tegwell nor AppFolder exists yet, so one call has to make three levels.
    QCOMPARE(GetDataFolderPath(), tmp.path() + "/Docs/Tegwell/AppFolder");
    QVERIFY(QFileInfo(tmp.path() + "/Docs/Tegwell/AppFolder").isDir());
    // Asked again, the existing folders are kept.
    touch(tmp.path() + "/Docs/Tegwell/AppFolder/Appsettings.ini");
    QCOMPARE(GetDataFolderPath(), tmp.path() + "/Docs/Tegwell/AppFolder");
    QVERIFY(FileExists(tmp.path() + "/Docs/Tegwell/AppFolder/Appsettings.ini"));
}

void tst_mBasVistaPaths::missingFolderRaisesRatherThanNamingTheRoot_data()
{
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("documents");
    QTest::newRow("no documents folder") << true << false;
    QTest::newRow("no program folder") << false << true;
}

// Without its base folder a layout is not decided at all: no path is built
// on "", which would name a folder at the root of the file system.
void tst_mBasVistaPaths::missingFolderRaisesRatherThanNamingTheRoot()
{
    QFETCH(bool, program);
    QFETCH(bool, documents);
    QTemporaryDir tmp;
    // A null string plays the part of a base folder that the system cannot name.
    Folders::FakeFolders folders(program ? tmp.path() + "/prog" : QString(),
                                 documents ? tmp.path() + "/Docs" : QString(), tmp.path());
    ScriptedMessageBoxes boxes;
    // A marker value: if the layout code assigned gMyPath before it raised its error, the
    // comparison below would show it.
    gMyPath = "before";
    const QString root = gDataRoot;

    QCOMPARE(errorOf([] { mBasVistaPaths::DecideFolderLayout(); }), 76);

    QCOMPARE(gMyPath, QStringLiteral("before"));
    QCOMPARE(gDataRoot, root);
    // Nothing may be left in the temporary folder, not even a half-made path from the base folder
    // that was known.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(boxes.asked().size(), 0);
    if (!documents) {
        // Without documents the two helpers differ: GetDataFolderPath() raises the same error,
        // while PathWithOutFolder() answers an empty string that its caller must check for.
        QCOMPARE(errorOf([] { GetDataFolderPath(); }), 76);
        QCOMPARE(PathWithOutFolder(), QString());
    }
    // DataFile() joins the name to gMyPath. With that empty it has to raise an error, since the
    // join would give "/QuickGrid.dat".
    gMyPath.clear();
    QCOMPARE(errorOf([] { DataFile(QStringLiteral("QuickGrid.dat")); }), 76);
    gMyPath = tmp.path();
    QCOMPARE(DataFile(QStringLiteral("QuickGrid.dat")), tmp.path() + "/QuickGrid.dat");
}

void tst_mBasVistaPaths::checkDirectoryMakesOneLevelAndAnswersFalse()
{
    QTemporaryDir tmp;
    ScriptedMessageBoxes boxes;
    const QString dir = tmp.path() + "/New";
    // The call that makes the folder still answers false; only a later call finds it and answers
    // true. So false together with true as second argument does not mean that the making failed.
    QVERIFY(!CheckDirectory(dir, true));
    QVERIFY(QFileInfo(dir).isDir());
    QVERIFY(CheckDirectory(dir, false));
    // Blanks around the path are ignored, and a path of blanks alone counts as no folder, as
    // checked below.
    QVERIFY(CheckDirectory("  " + dir + " ", false));

    // With false as second argument the call only looks and leaves the disk as it was.
    QVERIFY(!CheckDirectory(tmp.path() + "/Absent", false));
    QVERIFY(!QFileInfo::exists(tmp.path() + "/Absent"));
    QVERIFY(!CheckDirectory("   ", true));

    // One level only: a missing parent is not made.
    QVERIFY(!CheckDirectory(tmp.path() + "/a/b", true));
    QVERIFY(!QFileInfo::exists(tmp.path() + "/a"));
}

void tst_mBasVistaPaths::checkDirectoryOnAFileWarnsOfAReadOnlyDrive()
{
    QTemporaryDir tmp;
    touch(tmp.path() + "/FileBackups");
    ScriptedMessageBoxes boxes;
    // A file already holds the folder's name. Merely looking gives false without a box; only the
    // attempt to make the folder fails and raises the warning.
    QVERIFY(!CheckDirectory(tmp.path() + "/FileBackups", false));
    QCOMPARE(boxes.asked().size(), 0);
    QVERIFY(!CheckDirectory(tmp.path() + "/FileBackups", true));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Usb is not a writable flash drive"));
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("The device in your usb drive is not writable \r\n"
                                                     "Put in a writabe flash drivew and try again"));
    QCOMPARE(boxes.asked()[0].style, int(MsgBoxStyle::vbExclamation));
}

void tst_mBasVistaPaths::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("told"); // what the one box says of it; empty: no box
    QTest::newRow("file") << "Customer.dat" << true << "";
    QTest::newRow("dot file") << ".hidden" << true << "";
    QTest::newRow("folder") << "Folder" << false << "This is not a regular file, but a folder.";
    QTest::newRow("pipe") << "Pipe.dat" << false << "This is not a regular file, but a named pipe.";
    QTest::newRow("missing") << "Missing.dat" << false << "";
    QTest::newRow("missing folder on the way") << "No/Customer.dat" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

// Asked twice: a pipe or a folder where a file should be is named once.
void tst_mBasVistaPaths::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, told);
    QTemporaryDir tmp;
    touch(tmp.path() + "/Customer.dat");
    touch(tmp.path() + "/.hidden");
    QDir().mkdir(tmp.path() + "/Folder");
    QVERIFY(SpecialFiles::makeFifo(tmp.path() + "/Pipe.dat"));
    // An empty name is passed on as it is; with the prefix it would name the temporary folder
    // itself and test the folder case instead.
    const QString path = name.isEmpty() ? name : tmp.path() + '/' + name;
    ScriptedMessageBoxes boxes;
    QCOMPARE(FileExists(path), exists);
    QCOMPARE(FileExists(path), exists);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QCOMPARE(boxes.asked()[0].prompt, path + "\r\n" + told);
}

void tst_mBasVistaPaths::fileNameFromPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // The name is what follows the last slash, with outer blanks trimmed and inner ones kept: "Job
    // 1.bid" stays whole. A path ending in a slash therefore gives an empty name.
    QTest::newRow("full path") << "/home/ann/Tegwell/Job 1.bid" << "Job 1.bid";
    QTest::newRow("bare name with blanks") << "  Job.bid  " << "Job.bid";
    QTest::newRow("ends in a slash") << "/home/ann/" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_mBasVistaPaths::fileNameFromPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNameFromPath(path), name);
}

TEGWELL_TEST_MAIN(tst_mBasVistaPaths)
#include "tst_mBasVistaPaths.moc"
