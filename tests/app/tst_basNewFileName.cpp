/*
 * Checks the built-in resources that the program reads by number, and the helpers that turn them
 * into files, pictures and names. The content tests call ResourceBytes and compare exact bytes, or
 * walk the separators, section headers and end markers of each format. The unpacking tests point
 * the global gMyPath at a temporary folder, call UnPackFileFromResource, then look at the disk and
 * at the boxes that ScriptedMessageBoxes recorded. gMyPath keeps its value from one test to the
 * next, so a test that unpacks must set it first.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "platform/system/msgbox.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_basNewFileName : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs the slot with the _data suffix first, then calls its partner once per row, so
    // the two names must stay in step.
    void gridDefaultsAreByteExact_data();
    void gridDefaultsAreByteExact();
    void pricePerSquareDefaultHoldsSixSegments();
    void dictionaryKeepsItsFormat();
    void templatesAndListsFollowTheirFormats();
    void unpackWritesAWritableCopy();
    void unpackOfAMissingResourceIsReported();
    void unpackWithoutADataFolderWritesNothing();
    void missingPictureLeavesNoTemporaryFile();
    void temporaryNamesAreUnique();
    void trimAtNull();
};

void tst_basNewFileName::gridDefaultsAreByteExact_data()
{
    // In these grids a tab parts the cells and a bare CR parts the rows, with no CR after the last
    // row. Blank rows are kept as a lone tab: LaborData.dat has three filled rows and then four
    // blank ones.
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("QuickGrid.dat")
        << 118
        << QByteArray("dormer vent\t26.00\rchimney flashing\t85\rReplace all with yours\t33333333\r"
                      "????????\t99999999\rOSB Sheet 5/16\t9.78\r#30lb felt 2-sq roll\t16.79\r"
                      "Bundle medium shake\t31.00\r\t\r\t\r\t\r\t\r\t\r\t\r\t\r\t\r\t");
    QTest::newRow("LaborData.dat")
        << 124 << QByteArray("Install roofing\t18\rInstall OSB per sheet\t6\rCleanup\t10\r\t\r\t\r\t\r\t");
    QTest::newRow("MiscOther.dat")
        << 125 << QByteArray("roof removal\t\rPermit\t185.00\rgutters\t4.00\r\t\r\t\r\t\r\t\r\t\r\t\r\t\t");
}

void tst_basNewFileName::gridDefaultsAreByteExact()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QCOMPARE(basNewFileName::ResourceBytes(id, "Custom"), bytes);
}

// Each segment is a 6-byte length, the 12 bytes "||DATASTART:", the data, and the 10 bytes
// ":DATAEND||". The framing thus adds 28 bytes to each: 6 * 28 = 168, plus 2376 bytes of data,
// gives the 2544 expected.
void tst_basNewFileName::pricePerSquareDefaultHoldsSixSegments()
{
    const QByteArray bytes = basNewFileName::ResourceBytes(122);
    QCOMPARE(bytes.size(), 2544);
    const QList<int> lengths{357, 206, 449, 366, 646, 352};
    qsizetype at = 0;
    for (int length : lengths) {
        // toInt skips surrounding blanks, so the number may be padded within its six bytes. For
        // the first segment the data starts at 18, the end marker at 18 + 357 = 375, and the next
        // segment at 385.
        QCOMPARE(bytes.mid(at, 6).toInt(), length);
        QCOMPARE(bytes.mid(at + 6, 12), QByteArray("||DATASTART:"));
        QCOMPARE(bytes.mid(at + 18 + length, 10), QByteArray(":DATAEND||"));
        at += 28 + length;
    }
    // Landing exactly on the end proves that nothing follows the sixth segment.
    QCOMPARE(at, bytes.size());
    QVERIFY(bytes.contains("\tFelt \t7.53\t"));
    QVERIFY(bytes.contains("\r\t Total Price\t$0\t"));
}

void tst_basNewFileName::dictionaryKeepsItsFormat()
{
    const QByteArray bytes = basNewFileName::ResourceBytes(114);
    // Every line ends in CR LF and nothing follows the last one.
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.contains('\0'));
    // Dropping only the final LF keeps split from adding an empty last piece, while the last line
    // keeps its CR like the others.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    // These entries, the first of them an empty line, stand ahead of the sorted words and are
    // compared in place, because they don't follow the order checked below.
    const QList<QByteArray> head{"", "'", "-", "--", "#15lb", "#30lb", "#address", "#citystatezip",
                                 "#date", "#date2", "#jobaddress", "#jobcity", "#name",
                                 "#paragraph_marker", "#planlotnumber", "#price", "&", "/", "+", "3D"};
    for (int i = 0; i < head.size(); ++i)
        QCOMPARE(lines[i].chopped(1), head[i]); // each line still carries its CR
    QVERIFY(lines.size() > 19000);
    QString previous;
    for (qsizetype i = head.size(); i < lines.size(); ++i) {
        QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
        // The order ignores hyphens and case, so "re-roof" and "reroof" would give the same key;
        // equal neighbours are allowed. A word added to the resource must be placed by this key,
        // not by its raw bytes.
        const QString key = QString::fromLatin1(lines[i].chopped(1)).remove('-').toLower();
        QVERIFY2(previous <= key, qPrintable(previous + " > " + key));
        previous = key;
    }
    // The CR makes this a match on a whole line, so a longer word that merely contains one of
    // these doesn't count.
    for (const char *word : {"jobaddress", "planlotnumber", "shingles", "underlayment", "estimate"})
        QVERIFY2(lines.contains(QByteArray(word) + '\r'), word);
}

namespace {
// Latin-1 maps each byte to one character, so no byte is lost. Text that ends in CR LF gives one
// empty piece at the end, which the callers must allow for.
QStringList linesOf(int id)
{
    return QString::fromLatin1(basNewFileName::ResourceBytes(id)).split("\r\n");
}
} // namespace

void tst_basNewFileName::templatesAndListsFollowTheirFormats()
{
    const QStringList jc = linesOf(116);
    QStringList sections = jc.filter(QRegularExpression("^\\["));
    QCOMPARE(sections, (QStringList{"[Tile roof]", "[Metal standing seam]", "[Heavy shake]",
                                    "[35 yr Gaf  with OSB]", "[35yr Certainteed with OSB]",
                                    "[35 yr Elk shingles  with OSB]", "[Hot Mop with cap sheet]"}));
    const qsizetype ct = jc.indexOf("[35yr Certainteed with OSB]");
    // A section is its RowN lines followed directly by four plain settings, here eight rows and
    // four settings. A row holds three fields parted by "~%".
    QCOMPARE(jc.mid(ct + 1, 12),
             (QStringList{"Row1=35yr Certainteed~%100~%squares", "Row2=Ridge~%33~%bundle",
                          "Row3=Roll Starter~%36~%36ft per roll", "Row4=#15lb Felt~%400~%4-square roll",
                          "Row5=valley metal~%10~%piece 10 ft", "Row6=7/16 osb~%32~%4x8 sheet",
                          "Row7=Eave metal 1\"x 2\"~%10~%piece 10 ft.",
                          "Row8=Rake metal 1\" x 2\"~%10~%piece 10 ft.", "RPerSq=0", "StPerSq=0",
                          "ROnRake=0", "SOnRake=0"}));
    QVERIFY(jc.contains("Row4=Fiberglass basesheet~%300~%3-square roll"));
    QVERIFY(jc.contains("Row4=Synthetic underlay~%1000~%10-square roll"));
    // A job file keeps 20 characters of a material and of a description.
    for (const QString &line : jc.filter(QRegularExpression("^Row\\d=")))
        for (const QString &field : line.mid(5).split("~%"))
            QVERIFY2(field.size() <= 20, qPrintable(line));

    const QStringList pl = linesOf(117);
    // Each section name comes with its number of rows; "All Materials" is a header with nothing
    // under it.
    const QList<QPair<QString, int>> lists{{"Pipe flashings-vents", 9}, {"Felts", 6}, {"Accessories", 12},
                                           {"All Materials", 0},        {"Main materials", 22},
                                           {"Metals-Flashings", 31}};
    sections = pl.filter(QRegularExpression("^\\["));
    QCOMPARE(sections.size(), lists.size());
    for (int i = 0; i < lists.size(); ++i) {
        QCOMPARE(sections[i], "[" + lists[i].first + "]");
        const qsizetype at = pl.indexOf(sections[i]);
        // The last section has no following header, so it ends at the empty piece after the final
        // line end. With a header at 0 and the next at 10, the count is 10 - 0 - 1 = 9 rows, which
        // leaves no room for blank lines between sections.
        const qsizetype end = i + 1 < lists.size() ? pl.indexOf(sections[i + 1]) : pl.size() - 1;
        QCOMPARE(end - at - 1, qsizetype(lists[i].second));
        for (qsizetype k = at + 1; k < end; ++k)
            QVERIFY2(pl[k].startsWith(QStringLiteral("Row%1=").arg(k - at)) && pl[k].count("~%") == 2,
                     qPrintable(pl[k]));
    }

    const QStringList sentences = linesOf(120);
    QCOMPARE(sentences.size(), 18); // the last line end leaves one empty piece
    QCOMPARE(sentences.first(), QStringLiteral("Clean-up and haul away all scrap roofing materials"));
    QCOMPARE(sentences[16], QStringLiteral("Remove solar"));

    const QByteArray paragraphs = basNewFileName::ResourceBytes(121);
    // The explicit size of 2 keeps the closing NUL in the comparison; a plain string literal would
    // stop before it.
    QVERIFY(paragraphs.endsWith(QByteArray("}\0", 2)));
    for (const char *name : {"Example Comp with tear-off and OSB", "Tear-off and Heavy shake", "Torch Down",
                             "Shake Tune-up", "Comp shinges new work"})
        QVERIFY2(paragraphs.contains("xxEnd of " + QByteArray(name) + "\\par"), name);

    const QByteArray headings = basNewFileName::ResourceBytes(115);
    qsizetype at = 0;
    for (const char *end : {"xxEnd of Proposal \\par", "xxEnd of Invoice\\par", "xxEnd of Change Order\\par",
                            "xxEnd of Letter\\par", "xxEnd of Certificate   \\par"}) {
        // Each search starts at the previous hit, so the end markers must come in this order. A
        // missing one gives -1 and fails the same check.
        const qsizetype found = headings.indexOf(end, at);
        QVERIFY2(found > at, end);
        // The slice runs from the previous end marker to this one, so the sentence has to occur in
        // each of the five parts, not just somewhere in the text.
        QVERIFY(headings.mid(at, found - at).contains("Replace this and everything below with your data"));
        at = found;
    }
    // The search is case-sensitive: "#Name" is wanted here, although the dictionary lists "#name".
    for (const char *marker : {"#date", "#Name", "#address", "#citystatezip", "#jobaddress", "#jobcity",
                               "#planlotnumber", "#price", "#changeprice", "#newprice", "#paragraph_marker",
                               "#JobAddressCity"})
        QVERIFY2(headings.contains(marker), marker);
    QVERIFY(basNewFileName::ResourceBytes(127).startsWith("{\\rtf1"));
}

void tst_basNewFileName::unpackWritesAWritableCopy()
{
    QTemporaryDir dir;
    gMyPath = dir.path();
    ScriptedMessageBoxes boxes;
    basNewFileName::UnPackFileFromResource("LaborData.dat", 124);
    QFile f(dir.filePath("LaborData.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), basNewFileName::ResourceBytes(124));
    // The copy must be writable by its owner, whatever the permissions of its source.
    QVERIFY(f.permissions() & QFile::WriteOwner);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_basNewFileName::unpackOfAMissingResourceIsReported()
{
    QTemporaryDir dir;
    gMyPath = dir.path();
    ScriptedMessageBoxes boxes;
    basNewFileName::UnPackFileFromResource("Nothing.dat", 999);
    QVERIFY(!QFile::exists(dir.filePath("Nothing.dat")));
    QCOMPARE(boxes.asked().size(), 1);
    // Only the number is checked, so the rest of the message may be reworded.
    QVERIFY(boxes.asked()[0].prompt.startsWith("Error: 326"));
}

// "/LaborData.dat" is what a path built on no folder names.
void tst_basNewFileName::unpackWithoutADataFolderWritesNothing()
{
    // QVERIFY leaves the test on failure, so a file that was already there is never reached by the
    // remove below.
    QVERIFY(!QFile::exists("/LaborData.dat"));
    gMyPath.clear();
    ScriptedMessageBoxes boxes;
    basNewFileName::UnPackFileFromResource("LaborData.dat", 124);
    // The result is kept before the file is removed, so that a failing check still leaves no stray
    // file in the root folder.
    const bool written = QFile::exists("/LaborData.dat");
    QFile::remove("/LaborData.dat");
    QVERIFY(!written);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith("Error: 76"));
}

void tst_basNewFileName::missingPictureLeavesNoTemporaryFile()
{
    for (int id : {101, 103, 104, 107, 108, 109, 126})
        QVERIFY2(!LoadPictureFromResource(id, "Custom").isNull(), qPrintable(QString::number(id)));

    QTemporaryDir dir;
    const QString path = dir.filePath("pic.tmp");
    QVERIFY(LoadPictureFromResource(999, "Custom", path).isNull());
    QVERIFY(!QFile::exists(path));
    QVERIFY(LoadPictureFromResource(118, "Bitmap", path).isNull()); // wrong kind
    QVERIFY(!QFile::exists(path));
    QVERIFY(LoadPictureFromResource(118, "Icon", path).isNull()); // a kind not carried
    QVERIFY(!QFile::exists(path));
    // The kind is written in lower case here and must still be found.
    QCOMPARE(LoadPictureFromResource(157, "bitmap").size(), QSize(76, 130));
    QVERIFY(!QFile::exists(path));
}

void tst_basNewFileName::temporaryNamesAreUnique()
{
    QTemporaryDir dir;
    QString a, b;
    QVERIFY(basNewFileName::MakeTempFilePath(dir.path(), "~rs", 0, a));
    QVERIFY(basNewFileName::MakeTempFilePath(dir.path(), "~rs", 0, b));
    QVERIFY(a != b);
    // Both files must exist after the calls: a name is claimed by creating its file, which the
    // second call then has to avoid. The temporary folder removes them.
    QVERIFY(QFile::exists(a) && QFile::exists(b));
    QVERIFY(QFileInfo(a).fileName().startsWith("~rs"));
    QVERIFY(a.endsWith(".TMP"));
}

void tst_basNewFileName::trimAtNull()
{
    // The null is added as a QChar because a literal with an embedded null would be cut there
    // before the function saw it.
    QCOMPARE(basNewFileName::TrimAtNull(QString("abc") + QChar(0) + "def"), QString("abc"));
    QCOMPARE(basNewFileName::TrimAtNull("abc"), QString("abc"));
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it;
// otherwise the link lacks the meta-object.
TEGWELL_TEST_MAIN(tst_basNewFileName)
#include "tst_basNewFileName.moc"
