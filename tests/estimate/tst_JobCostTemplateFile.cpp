/*
 * Checks how job cost templates are loaded from and saved to sections of an INI file. Tests put
 * exact bytes into a temporary file, run load, plan or save on it, and compare the callbacks
 * received or the resulting bytes, so key order, spelling and line ends count too. The central
 * rule is that a save touches only what the user changed: it compares the grid with what load had
 * shown, and, given a Read from that load, also with what another writer has since stored.
 * Remaining tests cover cutting text without splitting a letter and the reading of option values.
 */
#include "app/cInifile.h"
#include "support/AppMain.h"
#include "estimate/JobCostTemplateFile.h"
#include "platform/files/EncodedFile.h"
#include "platform/runtime/codepage.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"

#include <QFile>
#include <QtTest>

namespace {

QByteArray fixture(const char *name)
{
    return fileBytes(QStringLiteral(TEGWELL_FIXTURES "/jobcost/") + QLatin1String(name));
}

// Eight rows of three fields, matching keys Row1 to Row8: the row with key number n sits at index
// n - 1. Name, amount and unit are present even when empty, so the tests can index them directly.
QList<QStringList> emptyRows()
{
    return QList<QStringList>(8, QStringList{"", "", ""});
}

// The grid shows stored rows as they are.
QStringList asStored(const QStringList &fields)
{
    return fields;
}

struct Walk {
    QStringList seen; // "n:field|field|field" or "key=value"
};

} // namespace

// init() runs before every test function and every data row, so each case starts with an empty
// folder and its own INI object.
class tst_JobCostTemplateFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void savesNewSectionGolden();
    void savesIntoExistingSectionInPlace();
    void refusedWriteStopsTheSave();
    void loadWalksKeysInFileOrder();
    void loadKeepsWhatItCannotRead();
    void saveWritesOnlyWhatDiffers_data();
    void saveWritesOnlyWhatDiffers();
    void saveAgainstTheReadKeepsAnotherWritersKeys_data();
    void saveAgainstTheReadKeepsAnotherWritersKeys();
    void cutKeepsLettersWhole_data();
    void cutKeepsLettersWhole();
    void loadReadsLongRowsWhole();
    void perSquareAndCheckStates_data();
    void perSquareAndCheckStates();

private:
    // Not a slot, so Qt Test does not run it as a test.
    QStringList walk(const QString &section);
    TempFolder m_dir;
    QString m_path;
    cInifile m_ini;
};

void tst_JobCostTemplateFile::init()
{
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("JCGrid.ini"));
    // A fresh object drops whatever path or state the test before left behind;
    // refusedWriteStopsTheSave, for one, points m_ini at a folder that does not exist.
    m_ini = cInifile();
    m_ini.setPath(m_path);
}

// Loads a section and records both callbacks in one list, so a test can check the order of rows
// and options relative to each other, not just within each kind.
QStringList tst_JobCostTemplateFile::walk(const QString &section)
{
    QStringList seen;
    JobCostTemplateFile::load(
        m_ini, section,
        [&](int n, const QStringList &f) { seen << QString::number(n) + u':' + f.join(u'|'); },
        [&](const QString &k, const QString &v) { seen << k + u'=' + v; });
    return seen;
}

void tst_JobCostTemplateFile::savesNewSectionGolden()
{
    QList<QStringList> rows = emptyRows();
    rows[0] = {"3-tab shingles", "100", "squares"};
    rows[1] = {"Ridge", "33", "bundle"};
    // This name contains the separator that stands between stored fields. It has to come back from
    // the load below as one field, not push 36 and roll one place along.
    rows[2] = {"Starter~%strip", "36", "roll"};
    QVERIFY(JobCostTemplateFile::save(m_ini, QStringLiteral("Garage reroof"), rows,
                                      {QStringLiteral("2.5 bundles"), QString(), 1, 0}, asStored));
    QCOMPARE(fileBytes(m_path), fixture("GarageReroof.ini"));
    // The list starts with the three filled rows; mid() leaves the remaining entries out of this
    // comparison.
    QCOMPARE(walk(QStringLiteral("Garage reroof")).mid(0, 3),
             (QStringList{"1:3-tab shingles|100|squares", "2:Ridge|33|bundle",
                          "3:Starter~%strip|36|roll"}));
}

// Keys already there keep their places, missing ones go to the end of the
// section, and keys the template does not know stay.
void tst_JobCostTemplateFile::savesIntoExistingSectionInPlace()
{
    putFile(m_path, fixture("TileRoof.before.ini"));
    QList<QStringList> rows = emptyRows();
    rows[0] = {"Tile", "100", "sq"};
    QVERIFY(JobCostTemplateFile::save(m_ini, QStringLiteral("Tile roof"), rows,
                                      {QStringLiteral("1.5"), QString(), 2, 1}, asStored));
    QCOMPARE(fileBytes(m_path), fixture("TileRoof.after.ini"));
}

void tst_JobCostTemplateFile::refusedWriteStopsTheSave()
{
    // The file cannot be created because its folder is missing. save must report that by returning
    // false.
    m_ini.setPath(m_dir.filePath(QStringLiteral("missing-folder/JCGrid.ini")));
    QVERIFY(!JobCostTemplateFile::save(m_ini, QStringLiteral("A"), emptyRows(), {}, asStored));
}

void tst_JobCostTemplateFile::loadWalksKeysInFileOrder()
{
    // Section and key names match in any letter case, but a key reaches the option callback
    // spelled as in the file, here rpersq. Row1 has a fourth field, which is passed on as well.
    // Row10 reaches neither callback.
    putFile(m_path, "[T]\r\nSOnRake=1\r\nrow2=b~%2~%bb\r\nROW1=a~%1~%aa~%extra\r\n"
                    "Row10=ignored\r\nrpersq=9\r\n");
    QCOMPARE(walk(QStringLiteral("t")),
             (QStringList{"SOnRake=1", "2:b|2|bb", "1:a|1|aa|extra", "rpersq=9"}));
    // A section that does not exist loads as nothing, without an error.
    QCOMPARE(walk(QStringLiteral("No such")), QStringList());
}

// Keys that are no row key, rows that cannot be read and check-box values
// that are no state are named and left in the file; the keys around them
// are read, and each option key still reaches its sink.
void tst_JobCostTemplateFile::loadKeepsWhatItCannotRead()
{
    // Row2 has the separator only once, which makes two fields instead of three, so it is
    // unreadable. Row numbers run from 1 to 8, which rules out Row0 and Row9. The section U is
    // there to show that its Abcd is not reported for T.
    const QByteArray bytes = "[T]\r\nRow0=x\r\nRow1=a~%1~%b\r\nRow2=Ridge~533~%bundle\r\nROnRake=x\r\nRow9=x\r\n"
                             "Rox3=c~%3~%d\r\nAbcd=x\r\nSOnRake=\r\nRow4=e~%4~%f\r\nRow10=kept\r\nRPerSq=1\r\n"
                             "[U]\r\nAbcd=other section\r\n";
    putFile(m_path, bytes);
    QStringList unread;
    QStringList seen;
    unread = JobCostTemplateFile::load(
        m_ini, QStringLiteral("T"), [&](int n, const QStringList &f) { seen << QString::number(n) + u':' + f.join(u'|'); },
        [&](const QString &key, const QString &value) { seen << key + u'=' + value; });
    // ROnRake and SOnRake turn up in both lists: a value that is no check state is still handed to
    // the option callback and is also named as unread. Row10 turns up in neither.
    QCOMPARE(seen, (QStringList{"1:a|1|b", "ROnRake=x", "SOnRake=", "4:e|4|f", "RPerSq=1"}));
    QCOMPARE(unread, (QStringList{"Row0", "Row2", "ROnRake", "Row9", "Rox3", "Abcd", "SOnRake"}));
    QCOMPARE(fileBytes(m_path), bytes);
}

// A save writes what differs from what the grid was shown, and nothing else:
// a row the file cannot read stays while the grid's row is empty, a missing
// row is not added empty, a name longer than the grid shows stays whole.
void tst_JobCostTemplateFile::saveWritesOnlyWhatDiffers_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QByteArray>("after");
    // The four option keys, holding the same values that the test passes to save. Nothing about
    // them differs, so only the edited row can alter the file.
    const QByteArray tail = "RPerSq=0\r\nStPerSq=0\r\nROnRake=0\r\nSOnRake=0\r\n";
    // Row2 is unreadable, so load never fills its grid row. The empty row must not be taken for a
    // deletion when Row1 is changed.
    QTest::newRow("short row, empty in the grid")
        << "[T]\r\nRow1=a~%1~%b\r\nRow2=Ridge~533~%bundle\r\n" + tail << 1 << QStringList{"a", "9", "b"}
        << "[T]\r\nRow1=a~%9~%b\r\nRow2=Ridge~533~%bundle\r\n" + tail;
    QTest::newRow("short row, typed over")
        << "[T]\r\nRow1=a~%1~%b\r\nRow2=Ridge~533~%bundle\r\n" + tail << 2 << QStringList{"Ridge", "33", "bundle"}
        << "[T]\r\nRow1=a~%1~%b\r\nRow2=Ridge~%33~%bundle\r\n" + tail;
    QTest::newRow("damaged key") << "[T]\r\nRow1=a~%1~%b\r\nRox3=c~%3~%d\r\n" + tail << 1
                                 << QStringList{"A", "1", "b"}
                                 << "[T]\r\nRow1=A~%1~%b\r\nRox3=c~%3~%d\r\n" + tail;
    // The grid holds only the first 20 characters of the name. Saving compares that cut text with
    // the cut of the stored name, finds them equal, and so replaces just 100 by 90.
    QTest::newRow("long name, other field") << "[T]\r\nRow1=35yr Certainteed Landmark~%100~%squares\r\n" + tail
                                            << 1 << QStringList{"35yr Certainteed Lan", "90", "squares"}
                                            << "[T]\r\nRow1=35yr Certainteed Landmark~%90~%squares\r\n" + tail;
    // Two rows run together on one line read as a single Row1 with five fields. Row1 was not
    // edited and keeps them all; Row2 is not added because its grid row is empty, and the new Row3
    // goes to the end of the section.
    QTest::newRow("joined rows") << "[T]\r\nRow1=a~%1~%bRow2=c~%2~%d\r\n" + tail << 3 << QStringList{"x", "", ""}
                                 << "[T]\r\nRow1=a~%1~%bRow2=c~%2~%d\r\n" + tail + "Row3=x~%~%\r\n";
}

void tst_JobCostTemplateFile::saveWritesOnlyWhatDiffers()
{
    QFETCH(QByteArray, before);
    QFETCH(int, row);
    QFETCH(QStringList, grid);
    QFETCH(QByteArray, after);
    putFile(m_path, before);
    // Stands for the way the grid displays a row. load's callback and save must use the same
    // function, or untouched rows would look edited and a cut name would be written over the full
    // one.
    const auto shown = [](const QStringList &f) { return QStringList{f[0].left(20), f[1], f[2].left(20)}; };
    QList<QStringList> rows = emptyRows();
    JobCostTemplateFile::load(m_ini, QStringLiteral("T"),
                              [&](int n, const QStringList &f) { rows[n - 1] = shown(f); },
                              [](const QString &, const QString &) {});
    rows[row - 1] = grid;
    QVERIFY(JobCostTemplateFile::save(m_ini, QStringLiteral("T"), rows, {"0", "0", 0, 0}, shown));
    QCOMPARE(fileBytes(m_path), after);
}

// Saved against what the window read while another writer changed the
// file: a key only that writer changed stays as it wrote it, one both
// changed alike is left alone, and one both changed differently is named
// and takes the window's change.
void tst_JobCostTemplateFile::saveAgainstTheReadKeepsAnotherWritersKeys_data()
{
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QStringList>("row2"); // the grid's row 2
    QTest::addColumn<QString>("ridge");    // the ridge box's text
    QTest::addColumn<QStringList>("clashes");
    QTest::addColumn<QByteArray>("after");
    const QByteArray options = "StPerSq=0\r\nROnRake=0\r\nSOnRake=0\r\n";
    const QByteArray rows = "[T]\r\nRow1=a~%1~%b\r\nRow2=c~%2~%d\r\n";
    const QStringList same{"c", "2", "d"};
    // Read as 2, stored by the other writer as 5, typed here as 3: both sides changed it and
    // disagree, so it is a clash and 3 is written.
    QTest::newRow("the same option, differently") << rows + "RPerSq=5\r\n" + options << same << "3"
                                                  << QStringList{"RPerSq"} << rows + "RPerSq=3\r\n" + options;
    QTest::newRow("the same option, alike") << rows + "RPerSq=3\r\n" + options << same << "3" << QStringList()
                                            << rows + "RPerSq=3\r\n" + options;
    // The window still has the 2 it read, so there is no change to save. The other writer's
    // spelling 2.0 must survive.
    QTest::newRow("the same number written otherwise") << rows + "RPerSq=2.0\r\n" + options << same << "2"
                                                       << QStringList() << rows + "RPerSq=2.0\r\n" + options;
    const QByteArray oneRow = "[T]\r\nRow1=a~%1~%b\r\nRPerSq=2\r\n" + options;
    // An unedited row that the other writer removed stays removed; saving does not bring it back
    // from the grid.
    QTest::newRow("a row removed there, kept here") << oneRow << same << "2" << QStringList() << oneRow;
    // The edited row no longer has a place in the file, so it is added at the end of the section,
    // after the options.
    QTest::newRow("a row removed there, changed here") << oneRow << QStringList{"c", "7", "d"} << "2"
                                                       << QStringList{"the row \"c\""} << oneRow + "Row2=c~%7~%d\r\n";
    const QByteArray renamed = "[T]\r\nRow1=a~%1~%b\r\nRow2=C~%2~%d\r\nRPerSq=2\r\n" + options;
    // Rows are merged field by field: the other writer's new name C stays, since the window did
    // not touch the name, and the window's 7 replaces 2. It still counts as a clash, named by the
    // c that the window shows.
    QTest::newRow("a row renamed there, its divisor here")
        << renamed << QStringList{"c", "7", "d"} << "2" << QStringList{"the row \"c\""}
        << "[T]\r\nRow1=a~%1~%b\r\nRow2=C~%7~%d\r\nRPerSq=2\r\n" + options;
}

void tst_JobCostTemplateFile::saveAgainstTheReadKeepsAnotherWritersKeys()
{
    QFETCH(QByteArray, theirs);
    QFETCH(QStringList, row2);
    QFETCH(QString, ridge);
    QFETCH(QStringList, clashes);
    QFETCH(QByteArray, after);
    putFile(m_path, "[T]\r\nRow1=a~%1~%b\r\nRow2=c~%2~%d\r\nRPerSq=2\r\nStPerSq=0\r\nROnRake=0\r\nSOnRake=0\r\n");
    QList<QStringList> rows = emptyRows();
    JobCostTemplateFile::Read read;
    JobCostTemplateFile::load(
        m_ini, QStringLiteral("T"), [&](int n, const QStringList &f) { rows[n - 1] = f; },
        [](const QString &, const QString &) {}, &read);
    // load fills the Read passed to it. It serves as the common starting point from which both the
    // window's changes and the other writer's are measured.
    QVERIFY(read.known);
    QVERIFY(!EncodedFile::changedSince(m_path, read.version));
    putFile(m_path, theirs);
    // Some of the rewritten files have the same length as the first one, for instance with
    // RPerSq=5 in place of RPerSq=2, so the length alone would not reveal the change.
    QVERIFY(EncodedFile::changedSince(m_path, read.version));
    rows[1] = row2;
    const JobCostTemplateFile::Options options{ridge, QStringLiteral("0"), 0, 0};
    // plan is asked before save, while the file still holds the other writer's version. A clash
    // does not stop the save, which must return true in all of these cases.
    QCOMPARE(JobCostTemplateFile::plan(m_path, QStringLiteral("T"), rows, options, asStored, &read).clashes, clashes);
    QVERIFY(JobCostTemplateFile::save(m_ini, QStringLiteral("T"), rows, options, asStored, &read));
    QCOMPARE(fileBytes(m_path), after);
}

// A cut never ends inside a letter an editor stored as UTF-8.
void tst_JobCostTemplateFile::cutKeepsLettersWhole_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("cut");
    QTest::newRow("plain") << QByteArray("35yr Certainteed Landmark") << 20 << QByteArray("35yr Certainteed Lan");
    // The first 13 bytes end before the two-byte letter, so a cut at 14 would keep half of it and
    // has to fall back to 13; at 15 the letter fits. The literal is split after \xA7 because the
    // following a would otherwise be read as another hex digit.
    QTest::newRow("utf-8 across the cut") << QByteArray("Blue slate Fa\xC3\xA7" "ade tiles") << 14
                                          << QByteArray("Blue slate Fa");
    QTest::newRow("utf-8 before the cut") << QByteArray("Blue slate Fa\xC3\xA7" "ade tiles") << 15
                                          << QByteArray("Blue slate Fa\xC3\xA7");
    QTest::newRow("three bytes") << QByteArray("ab\xE2\x82\xAC" "cd") << 4 << QByteArray("ab");
    // Two \xE7 bytes in a row are not valid UTF-8, so each counts as a letter by itself and the
    // cut may fall between them.
    QTest::newRow("code page letters") << QByteArray("Fa\xE7\xE7" "ade") << 3 << QByteArray("Fa\xE7");
    QTest::newRow("short") << QByteArray("Fa\xC3\xA7" "ade") << 20 << QByteArray("Fa\xC3\xA7" "ade");
}

void tst_JobCostTemplateFile::cutKeepsLettersWhole()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, length);
    QFETCH(QByteArray, cut);
    // The bytes are decoded through the code page first, so a UTF-8 letter reaches cutWhole as
    // several characters, and length counts those.
    QCOMPARE(codepage::fromUnicode(JobCostTemplateFile::cutWhole(codepage::toUnicode(stored), length)), cut);
}

void tst_JobCostTemplateFile::loadReadsLongRowsWhole()
{
    // Long enough to come back shortened if values were read through a 256-character buffer.
    const QString material(300, u'm');
    putFile(m_path, "[T]\r\nRow1=" + material.toLatin1() + "~%100~%squares\r\n");
    QCOMPARE(walk(QStringLiteral("T")), QStringList{"1:" + material + "|100|squares"});
}

void tst_JobCostTemplateFile::perSquareAndCheckStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("perSquare");
    QTest::addColumn<int>("state"); // -1: error 13, -2: error 380
    // perSquareText takes the leading number and drops the words, while checkState needs the whole
    // text to be a number. Empty text splits them too: 0 for the first, a type mismatch for the
    // second.
    QTest::newRow("number with words") << "2.5 bundles" << "2.5" << -1;
    QTest::newRow("empty") << "" << "0" << -1;
    QTest::newRow("one") << "1" << "1" << 1;
    QTest::newRow("grey") << "2" << "2" << 2;
    QTest::newRow("zero") << "0" << "0" << 0;
    QTest::newRow("three") << "3" << "3" << -2;
    QTest::newRow("negative") << "-1" << "-1" << -2;
    // A number outside the states 0, 1 and 2 is a different error from text that is no number at
    // all.
    QTest::newRow("fraction") << "16.67" << "16.67" << -2;
}

void tst_JobCostTemplateFile::perSquareAndCheckStates()
{
    QFETCH(QString, text);
    QFETCH(QString, perSquare);
    QFETCH(int, state);
    QCOMPARE(JobCostTemplateFile::perSquareText(text), perSquare);
    // A negative state is a marker for the expected error, not a value checkState could return.
    if (state >= 0) {
        QCOMPARE(JobCostTemplateFile::checkState(text), state);
    } else {
        QCOMPARE(errorOf([&] { JobCostTemplateFile::checkState(text); }),
                 state == -1 ? ErrNo::TypeMismatch : ErrNo::InvalidPropertyValue);
    }
}

TEGWELL_TEST_MAIN(tst_JobCostTemplateFile)
#include "tst_JobCostTemplateFile.moc"
