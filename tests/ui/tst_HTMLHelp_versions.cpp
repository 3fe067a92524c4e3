/*
 * Checks how HTMLHelp reads the versions of the help viewer and the renderer, names their releases
 * and compares them with minimums chosen by row number. ReplacedHelpComponents puts other paths in
 * place, viewer first and renderer second, for as long as it lives. The version is read from the
 * numbers in the file name, so the empty files made by library() are enough. An HTMLHelp object
 * keeps the last versions and names it found, so the order of calls on one object affects the
 * answers.
 */
#include "ui/HTMLHelp.h"
#include "support/AppMain.h"

#include "app/globals.h"
#include "platform/help/helpcomponents.h"
#include "platform/system/msgbox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The help system's presence, versions and release names, over the
// program's own viewer and archive and over stand-in component files.
class tst_HTMLHelp_versions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void thisSystemAnswersWithItsOwnParts();
    void installedIsTheProgramsHelpArchive();
    void versionTextOfAFile_data();
    void versionTextOfAFile();
    void minimumConfiguration_data();
    void minimumConfiguration();
    void minimumIsTheRowsWholeKey_data();
    void minimumIsTheRowsWholeKey();
    void codeOutsideTheTableMakesTheVersionUnknown();
    void missingPartsAreNotedAndKeepTheVersion();
    void tildePathMustExistOnItsWay();

private:
    QString library(const QString &name);
    QTemporaryDir *m_dir = nullptr;
};

namespace {
// Each part has two failures: an empty path means "not registered", while a path with no file
// behind it means "not in its registered location".
const QString ViewerNotRegistered = QStringLiteral("Hhctrl.ocx is not registered.  Please install HTML Help.");
const QString ViewerNotThere =
    QStringLiteral("Hhctrl.ocx is not in its registered location.  Please reinstall HTML Help.");
const QString RendererNotRegistered =
    QStringLiteral("Shdocvw.dll is not registered.  Please install Internet Explorer.");
const QString RendererNotThere =
    QStringLiteral("Internet Explorer is not in its registered location.  Please reinstall Internet Explorer.");

// qVersion() as a version resource gives it: "6.4.2" is "6.04.02.00".
QString qtVersionText()
{
    const QStringList p = QString::fromLatin1(qVersion()).split(u'.');
    return p[0] + u'.' + p[1].rightJustified(2, u'0') + u'.' + p[2].rightJustified(2, u'0') + QStringLiteral(".00");
}
} // namespace

void tst_HTMLHelp_versions::init()
{
    m_dir = new QTemporaryDir;
    gMyPath = m_dir->path();
    // This only names the archive; no file is made, so a test that needs one has to create it.
    gHelpFile = gMyPath + "/Tegwell.chm";
}

void tst_HTMLHelp_versions::cleanup()
{
    delete m_dir;
    gMyPath.clear();
    gHelpFile.clear();
}

// Makes an empty file in the temporary folder and returns its path, or an empty string if it
// cannot be created. Calling it twice with one name just empties the same file again.
QString tst_HTMLHelp_versions::library(const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    return path;
}

void tst_HTMLHelp_versions::thisSystemAnswersWithItsOwnParts()
{
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    // The viewer is the program itself; the renderer is Qt's library.
    QCOMPARE(h.HHVersion(), QStringLiteral("10.08.0329"));
    QCOMPARE(h.IEVersion(), qtVersionText());
    // A known version may still have no release name: these match no named release, yet they pass
    // the minimums below because their major numbers are higher.
    QCOMPARE(h.HHFriendlyName(), QStringLiteral("unknown"));
    QCOMPARE(h.IEFriendlyName(), QStringLiteral("unknown"));
    QVERIFY(h.HHVerifyMinConfig(16, 256));
    // 26 and 273 are the last rows of the two tables, as 16 and 256 are the first.
    QVERIFY(h.HHVerifyMinConfig(26, 273));
    QVERIFY(boxes.asked().isEmpty());
}

void tst_HTMLHelp_versions::installedIsTheProgramsHelpArchive()
{
    HTMLHelp h;
    QVERIFY(!h.HHInstalled());
    QFile bad(gHelpFile);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Four plausible opening letters are not enough; the file has to be readable as an archive.
    bad.write("TGHA not an archive");
    bad.close();
    QVERIFY(!h.HHInstalled());
    // QFile::copy() fails when the target exists, so the bad file has to go first.
    QVERIFY(QFile::remove(gHelpFile));
    QVERIFY(QFile::copy(":/custom/119", gHelpFile));
    QVERIFY(h.HHInstalled());
    gHelpFile.clear();
    QVERIFY(!h.HHInstalled());
}

void tst_HTMLHelp_versions::versionTextOfAFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("version");
    // With a build above 0 the text has four parts: minor and revision are padded to two digits,
    // so 4.74.8702 without a revision ends in ".00".
    QTest::newRow("build above 0") << "hhctrl.so.4.74.8702" << "4.74.8702.00";
    QTest::newRow("four numbers") << "shdocvw.so.5.50.3825.1300" << "5.50.3825.1300";
    QTest::newRow("build 0: revision in four digits") << "x.so.6.0.0.5" << "6.00.0005";
    QTest::newRow("two numbers") << "x.so.3.1" << "3.01.0000";
    // 40000 does not fit a signed 16-bit number and turns into 40000 - 65536 = -25536. That is not
    // above 0, so the build is left out and revision 1 gives "0001".
    QTest::newRow("signed 16-bit parts") << "x.so.1.2.40000.1" << "1.02.0001";
    QTest::newRow("no version information") << "plain.txt" << "";
    // At least a major and a minor number are needed; a lone 6 counts as no version.
    QTest::newRow("only a major version") << "x.so.6" << "";
}

void tst_HTMLHelp_versions::versionTextOfAFile()
{
    QFETCH(QString, file);
    QFETCH(QString, version);
    // One file stands in both places, so a single row covers HHVersion() and IEVersion() alike.
    HelpComponents::ReplacedHelpComponents parts(library(file), library(file));
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    QCOMPARE(h.HHVersion(), version);
    QCOMPARE(h.IEVersion(), version);
    // A file that exists but has no version gives an empty text and no box; boxes are for missing
    // files.
    QVERIFY(boxes.asked().isEmpty());
}

void tst_HTMLHelp_versions::minimumConfiguration_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<int>("minHH");
    QTest::addColumn<int>("minIE");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("hhName");
    QTest::addColumn<QString>("ieName");
    const QString hh13 = "hhctrl.so.4.74.8702";
    const QString ie55 = "shdocvw.so.5.50.3825.1300";
    QTest::newRow("oldest minimums") << hh13 << ie55 << 16 << 256 << true << "1.3" << "5.5 Platform Preview";
    QTest::newRow("newest minimums") << hh13 << ie55 << 26 << 273 << true << "1.3" << "5.5 Platform Preview";
    // The viewer has to reach the row in minHH: 4.72.7290 is too low for row 17. The names are
    // still found when the check fails.
    QTest::newRow("viewer below")
        << "hhctrl.so.4.72.7290" << ie55 << 17 << 256 << false << "1.0" << "5.5 Platform Preview";
    // A version equal to the minimum passes, so the comparison is "at least".
    QTest::newRow("viewer exactly at")
        << "hhctrl.so.4.72.8164" << ie55 << 19 << 256 << true << "1.1b" << "5.5 Platform Preview";
    // Row 265 asks for 5.0.518.5000, and 4.72.3612.1707 already loses on the major number, 4
    // against 5, whatever follows.
    QTest::newRow("renderer below")
        << hh13 << "shdocvw.so.4.72.3612.1707" << 16 << 265 << false << "1.3" << "4.0 SP2";
    // As numbers, not as text, where 10 would sort below 4.
    QTest::newRow("renderer 10") << hh13 << "shdocvw.so.10.0.1.0" << 16 << 273 << true << "1.3" << "unknown";
}

void tst_HTMLHelp_versions::minimumConfiguration()
{
    QFETCH(QString, viewer);
    QFETCH(QString, renderer);
    QFETCH(int, minHH);
    QFETCH(int, minIE);
    QFETCH(bool, passes);
    HelpComponents::ReplacedHelpComponents parts(library(viewer), library(renderer));
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    // This call looks the versions up itself, so the names below are right without a read of
    // HHVersion() or IEVersion() first.
    QCOMPARE(h.HHVerifyMinConfig(minHH, minIE), passes);
    QTEST(h.HHFriendlyName(), "hhName");
    QTEST(h.IEFriendlyName(), "ieName");
    QVERIFY(boxes.asked().isEmpty());
}

// A row quoted as "4.71.1008.3" asks for 4.71.1008.3000: its short last
// number read as a number would let .5 through.
void tst_HTMLHelp_versions::minimumIsTheRowsWholeKey_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<int>("minIE");
    QTest::addColumn<bool>("passes");
    // Rows are tried just under, at and just over their minimum. For row 260, revision 2999 fails
    // and 3000 passes, while 4.71.1009.0 passes because the higher build decides before the
    // revision is looked at.
    const struct {
        const char *version;
        int row;
        bool passes;
    } cases[] = {
        {"4.71.1008.3", 260, false},    {"4.71.1008.5", 260, false},    {"4.71.1008.2999", 260, false},
        {"4.71.1008.3000", 260, true},  {"4.71.1008.3001", 260, true},  {"4.71.1009.0", 260, true},
        {"4.72.3110.3", 263, false},    {"4.72.3110.299", 263, false},  {"4.72.3110.300", 263, true},
        {"5.0.2014.213", 267, false},   {"5.0.2014.2129", 267, false},  {"5.0.2014.2130", 267, true},
        {"4.72.3612.1706", 264, false}, {"4.72.3612.1707", 264, true},  {"5.0.518.4999", 265, false},
        {"5.0.518.5000", 265, true},    {"5.0.2919.799", 272, false},   {"5.0.2919.800", 272, true},
        {"5.0.2919.801", 272, true},    {"5.0.2919.3799", 273, false},  {"5.0.2919.3800", 273, true},
    };
    for (const auto &c : cases)
        QTest::addRow("%s row %d", c.version, c.row)
            << QStringLiteral("shdocvw.so.") + QLatin1String(c.version) << c.row << c.passes;
}

void tst_HTMLHelp_versions::minimumIsTheRowsWholeKey()
{
    QFETCH(QString, renderer);
    QFETCH(int, minIE);
    HelpComponents::ReplacedHelpComponents parts(library("hhctrl.so.4.74.8702"), library(renderer));
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    // The viewer minimum stays at 16, which 4.74.8702 meets, so the renderer alone decides the
    // result.
    QTEST(h.HHVerifyMinConfig(16, minIE), "passes");
    QVERIFY(boxes.asked().isEmpty());
}

void tst_HTMLHelp_versions::codeOutsideTheTableMakesTheVersionUnknown()
{
    HelpComponents::ReplacedHelpComponents parts(library("hhctrl.so.4.74.8702"),
                                                 library("shdocvw.so.5.50.3825.1300"));
    HTMLHelp h;
    // Viewer rows run from 16 to 26 and renderer rows from 256 to 273. A code outside its range
    // fails the check and makes that part's name unknown; the other part keeps its own.
    QVERIFY(!h.HHVerifyMinConfig(15, 256));
    QCOMPARE(h.HHFriendlyName(), QStringLiteral("unknown"));
    QCOMPARE(h.IEFriendlyName(), QStringLiteral("5.5 Platform Preview"));
    QVERIFY(!h.HHVerifyMinConfig(27, 256));
    QVERIFY(!h.HHVerifyMinConfig(26, 274));
    QCOMPARE(h.IEFriendlyName(), QStringLiteral("unknown"));
    // A read looks the versions up again; the names follow only a lookup.
    QCOMPARE(h.HHVersion(), QStringLiteral("4.74.8702.00"));
    QCOMPARE(h.IEVersion(), QStringLiteral("5.50.3825.1300"));
    QCOMPARE(h.IEFriendlyName(), QStringLiteral("5.5 Platform Preview"));
    // A code outside the table leaves no lasting mark: the same object passes again with valid
    // rows.
    QVERIFY(h.HHVerifyMinConfig(26, 273));
}

void tst_HTMLHelp_versions::missingPartsAreNotedAndKeepTheVersion()
{
    const QString viewer = library("hhctrl.so.4.74.8702");
    const QString renderer = library("shdocvw.so.5.50.3825.1300");
    ScriptedMessageBoxes boxes;
    // One object is used through all three blocks, because the versions it read in the first are
    // what it falls back on in the other two.
    HTMLHelp h;
    {
        HelpComponents::ReplacedHelpComponents parts(viewer, renderer);
        QCOMPARE(h.HHVersion(), QStringLiteral("4.74.8702.00"));
        QCOMPARE(h.IEVersion(), QStringLiteral("5.50.3825.1300"));
    }
    {
        // The braces are needed: with round brackets this line would declare a function, and no
        // component would be replaced.
        HelpComponents::ReplacedHelpComponents parts{QString(), QString()};
        QCOMPARE(h.HHVersion(), QStringLiteral("4.74.8702.00"));
        QCOMPARE(h.IEVersion(), QStringLiteral("5.50.3825.1300"));
    }
    {
        HelpComponents::ReplacedHelpComponents parts(viewer + ".gone", renderer + ".gone");
        QVERIFY(h.HHVerifyMinConfig(26, 273)); // the kept versions still count
    }
    // Two boxes come from the block with empty paths and two from the block with ".gone" files;
    // the first block gives none. Within each block the viewer's box comes before the renderer's.
    QCOMPARE(boxes.asked().size(), 4);
    const QStringList expected = {ViewerNotRegistered, RendererNotRegistered, ViewerNotThere, RendererNotThere};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(boxes.asked()[i].prompt, expected[i]);
        QCOMPARE(boxes.asked()[i].title, QStringLiteral("HTML Help Class"));
        QCOMPARE(boxes.asked()[i].style, MsgBoxStyle::vbCritical);
    }

    // A fresh object with nothing there: no version, no name.
    HelpComponents::ReplacedHelpComponents none{QString(), QString()};
    HTMLHelp fresh;
    // With no earlier version to fall back on, even the lowest minimums fail.
    QVERIFY(!fresh.HHVerifyMinConfig(16, 256));
    QCOMPARE(fresh.HHVersion(), QString());
    QCOMPARE(fresh.HHFriendlyName(), QStringLiteral("unknown"));
}

void tst_HTMLHelp_versions::tildePathMustExistOnItsWay()
{
    QVERIFY(QDir(m_dir->path()).mkdir("~old"));
    const QString inTilde = m_dir->path() + "/~old/hhctrl.so.4.74.8702";
    QFile f(inTilde);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ScriptedMessageBoxes boxes;
    HTMLHelp h;
    {
        // The viewer's path is wrapped in double quotes, which are taken off before the file is
        // looked for.
        HelpComponents::ReplacedHelpComponents parts('"' + inTilde + '"', inTilde);
        QCOMPARE(h.HHVersion(), QStringLiteral("4.74.8702.00"));
        QVERIFY(boxes.asked().isEmpty());
    }
    {
        // Here the folder with the tilde does not exist, so the viewer counts as missing. The
        // renderer's path is good and is not asked for, hence a single box.
        HelpComponents::ReplacedHelpComponents parts(m_dir->path() + "/~gone/sub/hhctrl.so.4.74.8702", inTilde);
        h.HHVersion();
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, ViewerNotThere);
    }
}

TEGWELL_TEST_MAIN(tst_HTMLHelp_versions)
#include "tst_HTMLHelp_versions.moc"
