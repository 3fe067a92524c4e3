#include "costing/PriceListSections.h"
#include "support/AppMain.h"
#include "costing/cLeftGridClass.h"
#include "platform/controls/FlexGridModel.h"
#include "app/globals.h"
#include "platform/files/privateprofile.h"
#include "platform/files/volumes.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/OpenCounter.h"
#include "support/RewriteCounter.h"
#include "support/Sanitized.h"

#include <QtTest>

using namespace PriceListSections;

namespace {

QString nuls(QString s)
{
    return s.replace(u'|', QChar(u'\0'));
}

QStringList row(const FlexGridModel &g, int r)
{
    return {g.TextMatrix(r, 1), g.TextMatrix(r, 2), g.TextMatrix(r, 3)};
}

} // namespace

class tst_cLeftGridClass : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_boxes.reset(); }
    void members_data();
    void members();
    void readsAreNotCut();
    void enumerationSizesTheOwnersGrid_data();
    void enumerationSizesTheOwnersGrid();
    void keyRules();
    void rowsWithGapsAreAllShownAndKept();
    void outsideKeysGoInOneWrite();
    void allMaterialsReadsTheFileOnce();
    void fields_data();
    void fields();
    void writeStoresRowsWithoutGaps();
    void emptyListKeepsItsHeader();
    void failedWriteKeepsTheFlag();
    void allMaterialsIsNeverWritten();
    void oversizedListIsBounded();
    void savedListIsCopiedToTheFlashDrive();
    void benchmarkAllMaterials();

private:
    TempFolder m_dir;
    QString m_path;
    PriceListGridState m_state;
    FlexGridModel m_grid;
    bool m_changed = false;
    QStringList m_notices;
    std::unique_ptr<cLeftGridClass> m_store;
    TakenLines m_taken;
    // Boxes a test does not look for (rows of one field are named) are
    // answered, not shown.
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    View view()
    {
        return View{m_grid, *m_store, m_state, m_changed, [this](const QString &t) { m_notices << t; }, &m_taken};
    }
};

void tst_cLeftGridClass::init()
{
    QVERIFY(m_dir.reset());
    m_path = m_dir.filePath(QStringLiteral("PriceList.ini"));
    m_state = PriceListGridState();
    m_grid.setRows(18);
    m_grid.setCols(4);
    m_changed = true;
    m_notices.clear();
    m_taken.clear();
    m_store = std::make_unique<cLeftGridClass>(&m_state, &m_grid);
    m_store->setPath(m_path);
    m_boxes = std::make_unique<ScriptedMessageBoxes>();
}

// Each member's effect on a small file, as text after the call.
void tst_cLeftGridClass::members_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("after");
    const QByteArray file = "[A]\r\nRow1=x~%1~%d\r\nRow2=y\r\n[B]\r\n";
    QTest::newRow("value get") << "get" << "Row1" << "x~%1~%d" << file;
    QTest::newRow("value get missing gives Default") << "get" << "Row9" << "dflt" << file;
    QTest::newRow("value let") << "let" << "~%x" << "1" << QByteArray("[A]\r\nRow1=~%x\r\nRow2=y\r\n[B]\r\n");
    QTest::newRow("value let ~%~% removes") << "let" << "~%~%" << "1" << QByteArray("[A]\r\nRow2=y\r\n[B]\r\n");
    QTest::newRow("value let ~%~%tail removes") << "let" << "~%~%abc" << "1" << QByteArray("[A]\r\nRow2=y\r\n[B]\r\n");
    QTest::newRow("value let drops NULs") << "let" << "a|b|" << "1" << QByteArray("[A]\r\nRow1=ab\r\nRow2=y\r\n[B]\r\n");
    QTest::newRow("value let NUL before ~%~%") << "let" << "|~%~%" << "1" << QByteArray("[A]\r\nRow2=y\r\n[B]\r\n");
    QTest::newRow("DeleteKey") << "delkey" << "" << "1" << QByteArray("[A]\r\nRow2=y\r\n[B]\r\n");
    QTest::newRow("DeleteSection") << "delsec" << "" << "1" << QByteArray("[B]\r\n");
    QTest::newRow("IniSection") << "keys" << "" << "Row1|Row2|" << file;
    QTest::newRow("Sections") << "sections" << "" << "A|B|" << file;
    QTest::newRow("CLngDefault number") << "clng" << "42" << "42" << file;
    QTest::newRow("CLngDefault text") << "clng" << "abc" << "-7" << file;
}

void tst_cLeftGridClass::members()
{
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(QString, result);
    QFETCH(QByteArray, after);
    putFile(m_path, "[A]\r\nRow1=x~%1~%d\r\nRow2=y\r\n[B]\r\n");
    cLeftGridClass &s = *m_store;
    s.setSection(QStringLiteral("A"));
    s.setKey(op == "get" ? arg : QStringLiteral("Row1"));
    s.setDefault(QStringLiteral("dflt"));
    QString got;
    if (op == "get") {
        got = s.value();
    } else if (op == "let") {
        s.setValue(nuls(arg));
        got = QString::number(s.LastReturnCode());
    } else if (op == "delkey") {
        s.DeleteKey();
        got = QString::number(s.LastReturnCode());
    } else if (op == "delsec") {
        s.DeleteSection();
        got = QString::number(s.LastReturnCode());
    } else if (op == "keys") {
        got = s.IniSection();
    } else if (op == "sections") {
        got = s.Sections();
    } else if (op == "clng") {
        got = QString::number(s.CLngDefault(arg, -7));
    }
    QCOMPARE(got, nuls(result));
    QCOMPARE(fileBytes(m_path), after);
}

void tst_cLeftGridClass::readsAreNotCut()
{
    QByteArray file = "[A]\r\nRow1=" + QByteArray(300, 'v') + "\r\n";
    for (int k = 0; k < 2000; ++k)
        file += "Row" + QByteArray::number(k + 2) + "=x\r\n";
    putFile(m_path, file);
    m_store->setSection(QStringLiteral("A"));
    m_store->setKey(QStringLiteral("Row1"));
    QCOMPARE(m_store->value().size(), 300);
    QStringList names;
    int count = 0;
    m_store->EnumerateCurrentSection(names, count);
    QCOMPARE(count, 2001); // far past 8,192 characters of names
    QCOMPARE(names.last(), QStringLiteral("Row2001"));
    QStringList sections;
    m_store->EnumerateAllSections(sections, count);
    QCOMPARE(sections, QStringList{"A"});
    m_store->setPath(m_dir.filePath("missing.ini"));
    m_store->EnumerateAllSections(sections, count);
    QCOMPARE(count, 0);
}

void tst_cLeftGridClass::enumerationSizesTheOwnersGrid_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("retain");
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("nine keys") << "Nine" << false << 0 << 9 << 10;
    QTest::newRow("six below nine") << "Six" << true << 9 << 6 << 16;
    QTest::newRow("empty section keeps rows") << "Empty" << false << 0 << 0 << 18;
    QTest::newRow("missing section keeps rows") << "None" << false << 0 << 0 << 18;
}

void tst_cLeftGridClass::enumerationSizesTheOwnersGrid()
{
    QFETCH(QString, section);
    QFETCH(bool, retain);
    QFETCH(int, existing);
    QFETCH(int, count);
    QFETCH(int, rows);
    QByteArray file = "[Nine]\r\n";
    for (int k = 1; k <= 9; ++k)
        file += "Row" + QByteArray::number(k) + "=m~%1~%d\r\n";
    file += "[Six]\r\n";
    for (int k = 1; k <= 6; ++k)
        file += "Row" + QByteArray::number(k) + "=m~%1~%d\r\n";
    file += "[Empty]\r\n";
    putFile(m_path, file);
    m_state.RetainGrid = retain;
    m_state.ExistingRows = existing;
    m_state.MAX_DATA_ROWS = 77;
    m_store->setSection(section);
    QStringList names;
    int n = -1;
    m_store->EnumerateCurrentSection(names, n);
    QCOMPARE(n, count);
    QCOMPARE(m_state.MAX_DATA_ROWS, count);
    QCOMPARE(m_grid.Rows(), rows);
    QList<std::pair<QString, QString>> keys;
    m_grid.setRows(18);
    m_store->EnumerateCurrentSectionValues(keys, n);
    QCOMPARE(n, count);
    QCOMPARE(m_grid.Rows(), rows);
}

// Keys outside the scheme stay in the file and are named once; the others
// fill the lines in the order of their numbers, a number past the key count
// too.
void tst_cLeftGridClass::keyRules()
{
    const QByteArray file = "[Hand]\r\nRow1=a~%1~%x\r\nRow2=b~%2~%y\r\nPrice=5\r\nRowA=c\r\nRow7=d\r\n[Next]\r\nRow1=z\r\n";
    putFile(m_path, file);
    ScriptedMessageBoxes boxes;
    View v = view();
    ReadPriceListSection(v, QStringLiteral("Hand"));
    ReadPriceListSection(v, QStringLiteral("Hand"));
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("\"Price=5\" in \"Hand\"; \"RowA=c\" in \"Hand\"")));
    QCOMPARE(m_grid.Rows(), 6); // five keys + the heading row
    QCOMPARE(row(m_grid, 1), (QStringList{"a", "1", "x"}));
    QCOMPARE(row(m_grid, 2), (QStringList{"b", "2", "y"}));
    QCOMPARE(row(m_grid, 3), (QStringList{"d", "", ""}));
    for (int r = 4; r < 6; ++r)
        QCOMPARE(row(m_grid, r), (QStringList{"", "", ""}));
    QCOMPARE(fileBytes(m_path), file);
    QCOMPARE(ReturnNonAlpha(QStringLiteral("R1o2w3")), QStringLiteral("123"));
    QCOMPARE(ReturnNonAlpha(QStringLiteral("Row")), QString());
}

// A hand-edited list whose numbers skip, repeat and stand out of order:
// every item is shown in the order of its number, and a save keeps every one
// (the key it cannot read too, with its number).
void tst_cLeftGridClass::rowsWithGapsAreAllShownAndKept()
{
    ScriptedMessageBoxes boxes;
    putFile(m_path, "[Gap]\r\nRow1=a~%1~%x\r\nRow5=e~%5~%x\r\nRow2=b~%2~%x\r\nrow12=f~%6~%x\r\n"
                    "Row04=d~%4~%x\r\nRow0=zero\r\nRow99999999999999999999=z~%9~%x\r\nROW2=c~%3~%x\r\n"
                    "[Next]\r\nRow1=n\r\n");
    View v = view();
    ReadPriceListSection(v, QStringLiteral("Gap"));
    QCOMPARE(m_grid.Rows(), 9);
    const QStringList materials{"a", "b", "c", "d", "e", "f", "z", ""};
    for (int r = 1; r < 9; ++r)
        QCOMPARE(m_grid.TextMatrix(r, 1), materials[r - 1]);
    QVERIFY(WritePriceListSection(v, QStringLiteral("Gap"), m_taken.lines(m_grid)) == PriceListSections::Written::Saved);
    QCOMPARE(fileBytes(m_path), QByteArray("[Gap]\r\nRow1=a~%1~%x\r\nRow2=b~%2~%x\r\nRow3=c~%3~%x\r\n"
                                           "Row4=d~%4~%x\r\nRow5=e~%5~%x\r\nRow0=zero\r\nRow7=f~%6~%x\r\nRow8=z~%9~%x\r\n"
                                           "[Next]\r\nRow1=n\r\n"));
}

// 2,000 keys outside the scheme were once removed one write of the file
// each: now none is written and the file is read once; eight times the keys
// taking about eight times as long to read, not 64, is a benchmark's figure.
void tst_cLeftGridClass::outsideKeysGoInOneWrite()
{
    ScriptedMessageBoxes boxes;
    QByteArray last;
    const auto removeKeys = [&](int keys) {
        QByteArray file = "[Junk]\r\nRow1=a~%1~%x\r\n";
        for (int k = 0; k < keys; ++k)
            file += "Item" + QByteArray::number(k) + "=x\r\nitem" + QByteArray::number(k) + "=again\r\n";
        file += "Row2=b~%2~%y\r\n[Next]\r\nItem1=kept\r\n";
        putFile(m_path, file);
        last = file;
        View v = view();
        return nsOf([&] { ReadPriceListSection(v, QStringLiteral("junk")); });
    };
    const int keys = benchSize(250, 2500);
    const FloorAndWork figures = bestOfEach([&] { return removeKeys(keys); }, [&] { return removeKeys(8 * keys); });
    BENCH_FIGURE("eight times the keys outside the scheme: " + figures.text(), figures.ratio(), linearBound(8));
    {
        RewriteCounter rewrites(m_path);
        OpenCounter opens(m_path);
        View v = view();
        ReadPriceListSection(v, QStringLiteral("junk"));
        QCOMPARE(rewrites.count(), 0);
        QCOMPARE(opens.take(), 1);
    }
    QCOMPARE(row(m_grid, 2), (QStringList{"b", "2", "y"}));
    QCOMPARE(fileBytes(m_path), last);
    // Each line is told once: the larger file's lines past the smaller's are
    // told when it is first read, and no read after says more.
    QCOMPARE(boxes.asked().size(), 2);
    for (const AskedBox &b : boxes.asked())
        QVERIFY2(b.prompt.contains(QStringLiteral(" more. They are kept in the file as they are.")), qPrintable(b.prompt));
}

// 16,000 lists of one line each took 9 s when each list read the whole file:
// the file is opened once, whatever the lists; eight times the lists taking
// about eight times as long, not 64, is a benchmark's figure.
void tst_cLeftGridClass::allMaterialsReadsTheFileOnce()
{
    ScriptedMessageBoxes boxes;
    QByteArray last;
    int mostOpens = 0;
    const auto readAll = [&](int lists) {
        QByteArray file = "[All Materials]\r\n";
        QStringList names;
        for (int s = 1; s <= lists; ++s) {
            names << QStringLiteral("List %1").arg(s);
            const QByteArray list = "[List " + QByteArray::number(s) + "]\r\nRow1=m" + QByteArray::number(s) + "~%1~%d\r\n";
            file += list + (s == 3 || s == 5 ? "Junk=1\r\n" : "");
        }
        const QByteArray unread = "[List 8]\r\nNote=x\r\nRow2=b~%2~%y\r\n";
        file += unread;
        names << QStringLiteral("Missing") << QStringLiteral("list 8");
        putFile(m_path, file);
        last = file;
        m_state = PriceListGridState();
        m_state.RetainGrid = true;
        m_grid.setRows(1); // as init left it: 18 empty rows
        m_grid.setRows(18);
        View v = view();
        OpenCounter opens(m_path);
        const qint64 ns = nsOf([&] { ReadPriceListSections(v, names); });
        mostOpens = std::max(mostOpens, opens.take());
        return ns;
    };
    const int lists = benchSize(2000, 20000);
    const FloorAndWork figures = bestOfEach([&] { return readAll(lists); }, [&] { return readAll(8 * lists); });
    BENCH_FIGURE("eight times the lists: " + figures.text(), figures.ratio(), linearBound(8));
    QCOMPARE(mostOpens, 1);
    // lists 3 and 5 count their unread key as a line, as one list read does
    QCOMPARE(m_state.ExistingRows, 8 * lists + 3);
    QCOMPARE(m_grid.Rows(), 8 * lists + 4);
    QCOMPARE(m_grid.TextMatrix(3, 1), QStringLiteral("m3"));
    QCOMPARE(m_grid.TextMatrix(4, 1), QString());
    QCOMPARE(m_grid.TextMatrix(9, 1), QStringLiteral("m7"));
    QCOMPARE(m_grid.TextMatrix(8 * lists + 2, 1), QStringLiteral("m%1").arg(8 * lists));
    QCOMPARE(m_grid.TextMatrix(8 * lists + 3, 1), QStringLiteral("m8")); // "list 8" is the first List 8
    // the keys outside the scheme stay; a later section of a name already
    // read is not a list
    QCOMPARE(fileBytes(m_path), last);
    QCOMPARE(boxes.asked().size(), 1);
}

void tst_cLeftGridClass::fields_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("told"); // why the row is named; empty: not named
    QTest::newRow("three") << "Pipe~%4.67~%comp base" << QStringList{"Pipe", "4.67", "comp base"} << "";
    QTest::newRow("escaped separator") << "A~\\%B~%1~%d" << QStringList{"A~%B", "1", "d"} << "";
    QTest::newRow("one field") << "Only" << QStringList{"Only", "", ""} << "1 of its 3 fields";
    QTest::newRow("two fields") << "Two~%3" << QStringList{"Two", "3", ""} << "2 of its 3 fields";
    QTest::newRow("fourth ignored") << "a~%1~%d~%extra" << QStringList{"a", "1", "d"} << "4 fields";
    QTest::newRow("quoted value") << "\"q~%2~%e\"" << QStringList{"q", "2", "e"} << "";
    QTest::newRow("TABs for the separator") << "Pipe\t4.67\tcomp base" << QStringList{"Pipe", "4.67", "comp base"}
                                            << "TABs";
    QTest::newRow("a TAB in a field") << "Pipe~%4.67~%comp\tbase" << QStringList{"Pipe", "4.67", "comp base"}
                                      << "TABs";
    QTest::newRow("no material") << "~%4.67" << QStringList{"", "4.67", ""} << "";
}

// A row not in the list's form is named once, the file with it.
void tst_cLeftGridClass::fields()
{
    QFETCH(QString, value);
    QFETCH(QStringList, cells);
    QFETCH(QString, told);
    putFile(m_path, "[L]\r\nRow1=" + value.toLatin1() + "\r\n");
    ScriptedMessageBoxes boxes;
    View v = view();
    ReadPriceListSection(v, QStringLiteral("L"));
    QCOMPARE(row(m_grid, 1), cells);
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(boxes.asked()[0].prompt.contains(m_path) && boxes.asked()[0].prompt.contains("Row1 of \"L\" (" + told),
                 qPrintable(boxes.asked()[0].prompt));
    ReadPriceListSection(v, QStringLiteral("L"));
    QCOMPARE(boxes.asked().size(), told.isEmpty() ? 0 : 1);
}

// Golden: lines without a material are dropped, the rest renumbered in
// place; a foreign key stays where it stands, and the rest of the file byte
// for byte.
void tst_cLeftGridClass::writeStoresRowsWithoutGaps()
{
    ScriptedMessageBoxes boxes;
    QByteArray file = "[Before]\r\nRow1=k\r\n[L]\r\n";
    for (int k = 1; k <= 20; ++k)
        file += "Row" + QByteArray::number(k) + "=m" + QByteArray::number(k) + "~%1~%d\r\n";
    file += "Note=kept\r\n[After]\r\nRow1=z\r\n";
    putFile(m_path, file);
    const QList<QStringList> lines{{"A~%B", "1", "x"}, {"", "2", "no material"}, {"C", "", ""},
                                   {"", "", ""},       {"D", ".95", "e"}};
    m_grid.setRows(6);
    View v = view();
    QVERIFY(WritePriceListSection(v, QStringLiteral("L"), lines) == PriceListSections::Written::Saved);
    QCOMPARE(fileBytes(m_path), QByteArray("[Before]\r\nRow1=k\r\n[L]\r\nRow1=A~\\%B~%1~%x\r\nRow2=C~%~%\r\n"
                                           "Row3=D~%.95~%e\r\nNote=kept\r\n[After]\r\nRow1=z\r\n"));
    QCOMPARE(m_changed, false);
    QCOMPARE(m_notices, QStringList{"Price List Updated "});
    QCOMPARE(m_state.MAX_DATA_ROWS, 6);
    ReadPriceListSection(v, QStringLiteral("L"));
    QCOMPARE(m_grid.Rows(), 5); // four keys and the heading
    QCOMPARE(row(m_grid, 1), (QStringList{"A~%B", "1", "x"}));
    QCOMPARE(row(m_grid, 3), (QStringList{"D", ".95", "e"}));
}

void tst_cLeftGridClass::emptyListKeepsItsHeader()
{
    putFile(m_path, "[A]\r\nRow1=a\r\n[B]\r\nRow1=b~%1~%x\r\n");
    View v = view();
    QVERIFY(WritePriceListSection(v, QStringLiteral("B"), {{"", "1", "no material"}}) == PriceListSections::Written::Saved);
    QVERIFY(WritePriceListSection(v, QStringLiteral("New"), {}) == PriceListSections::Written::Saved);
    QCOMPARE(fileBytes(m_path), QByteArray("[A]\r\nRow1=a\r\n[B]\r\n[New]\r\n"));
}

void tst_cLeftGridClass::failedWriteKeepsTheFlag()
{
    // a folder where the file should be: every write fails, also for root,
    // and the folder is named once
    QDir().mkpath(m_path);
    ScriptedMessageBoxes boxes;
    View v = view();
    QVERIFY(WritePriceListSection(v, QStringLiteral("L"), {{"b", "2", "y"}}) != PriceListSections::Written::Saved);
    QVERIFY(WritePriceListSection(v, QStringLiteral("L"), {{"b", "2", "y"}}) != PriceListSections::Written::Saved);
    QCOMPARE(m_changed, true);
    QVERIFY(m_notices.isEmpty());
    QVERIFY(QFileInfo(m_path).isDir());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, m_path + QStringLiteral("\r\nThis is not a regular file, but a folder."));
}

void tst_cLeftGridClass::allMaterialsIsNeverWritten()
{
    putFile(m_path, "[All Materials]\r\n");
    View v = view();
    QVERIFY(WritePriceListSection(v, QStringLiteral("all materials"), {{"b", "2", "y"}}) != PriceListSections::Written::Saved);
    QVERIFY(!DeletePriceListSection(v, QStringLiteral("All Materials")));
    QCOMPARE(fileBytes(m_path), QByteArray("[All Materials]\r\n"));
}

// A list above 5,000 lines shows its first 5,000 and loses nothing on disk.
void tst_cLeftGridClass::oversizedListIsBounded()
{
    QByteArray file = "[Big]\r\n";
    for (int k = 1; k <= cLeftGridClass::kMaxLines + 3; ++k)
        file += "Row" + QByteArray::number(k) + "=m~%1~%d\r\n";
    putFile(m_path, file);
    View v = view();
    ReadPriceListSection(v, QStringLiteral("Big"));
    QCOMPARE(m_state.MAX_DATA_ROWS, cLeftGridClass::kMaxLines);
    QCOMPARE(m_grid.Rows(), cLeftGridClass::kMaxLines + 1);
    QCOMPARE(fileBytes(m_path), file);
    // a save keeps the lines that were not shown, after the shown ones
    m_grid.setTextMatrix(1, 1, QStringLiteral("first"));
    QVERIFY(WritePriceListSection(v, QStringLiteral("Big"), m_taken.lines(m_grid)) == PriceListSections::Written::Saved);
    QCOMPARE(fileBytes(m_path), QByteArray(file).replace("Row1=m~", "Row1=first~"));
}

// The copy names the file as it is spelt on disk.
void tst_cLeftGridClass::savedListIsCopiedToTheFlashDrive()
{
    gMyPath = m_dir.path();
    Volume disk;
    disk.root = m_dir.filePath("C");
    disk.fileSystemType = "ext4";
    disk.ready = true;
    disk.freeBytes = 1LL << 40;
    Volume stick;
    stick.root = m_dir.filePath("E");
    stick.fileSystemType = "vfat";
    stick.removable = true;
    stick.ready = true;
    stick.freeBytes = 9000000;
    QDir().mkpath(stick.root + "/FileBackups");
    Volumes::FakeVolumes fake({disk, stick});
    gAutoFlashDataUpdates = true;
    putFile(m_path, "[L]\r\n");
    View v = view();
    QVERIFY(WritePriceListSection(v, QStringLiteral("L"), {{"b", "2", "y"}}) == PriceListSections::Written::Saved);
    gAutoFlashDataUpdates = false;
    QCOMPARE(fileBytes(stick.root + "/FileBackups/PriceList.ini"), QByteArray("[L]\r\nRow1=b~%2~%y\r\n"));
}

// "All Materials" of 20 lists x 100 lines against one section read per list.
void tst_cLeftGridClass::benchmarkAllMaterials()
{
    QByteArray file;
    for (int s = 1; s <= 20; ++s) {
        file += "[List " + QByteArray::number(s) + "]\r\n";
        for (int k = 1; k <= 100; ++k)
            file += "Row" + QByteArray::number(k) + "=Material number " + QByteArray::number(k)
                + " of the list~%12.34~%a description of the unit\r\n";
    }
    putFile(m_path, file);
    QVERIFY(file.size() > 100 * 1024);
    const int rounds = benchSize(1, 20);
    const FloorAndWork figures = bestOfEach(
        [&] {
            return nsOf([&] {
                for (int r = 0; r < rounds; ++r)
                    for (int s = 1; s <= 20; ++s)
                        privateprofile::GetPrivateProfileSection(QStringLiteral("List %1").arg(s), 1 << 20, m_path);
            });
        },
        [&] {
            qint64 ns = 0;
            for (int r = 0; r < rounds; ++r) {
                m_state = PriceListGridState();
                m_state.RetainGrid = true;
                View v = view();
                ns += nsOf([&] {
                    for (int s = 1; s <= 20; ++s)
                        ReadPriceListSection(v, QStringLiteral("List %1").arg(s));
                });
            }
            return ns;
        });
    QCOMPARE(m_state.ExistingRows, 2000);
    QCOMPARE(m_grid.TextMatrix(2000, 1), QStringLiteral("Material number 100 of the list"));
    // Reading each list from the whole file, the fault this guards, costs
    // about 20 times; the reader's own work on each row (kept as read, for
    // the save) costs about 3, and more under the sanitizers.
    BENCH_FIGURE("All Materials against section reads: " + figures.text(), figures.ratio(), sanitizedRoom(8));
}

TEGWELL_TEST_MAIN(tst_cLeftGridClass)
#include "tst_cLeftGridClass.moc"
