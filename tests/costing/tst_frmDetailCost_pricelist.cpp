/*
 * Checks the price list half of the detail costing window: picking, editing, saving, renaming and
 * switching lists, moving their lines to the material list, and importing the estimate's
 * materials. Each run starts from init, which prepares the application folder, the globals and a
 * fixed clock. open then writes the settings before it creates the window, and pick loads a list
 * through the combo box. The tests act mostly by simulated clicks and keys, and compare the grids,
 * the recorded questions and the exact bytes of PriceList.ini. Scripted answers must stand ready
 * before the step that asks, and cleanup clears the change flags before it unloads the window.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "costing/basGridToGrid.h"
#include "costing/frmDetailCost.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "support/AppFolder.h"
#include "support/TempFiles.h"
#include "platform/files/privateprofile.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/OpenCounter.h"
#include "support/UnloadDetailCost.h"
#include "ui/ScriptedPrompts.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"

#include <QtTest>

namespace {

// On the price list a click in column 0 moves the line to the material list, while one in columns
// 1 to 3 opens the editor on that cell, unless the list is "All Materials".
void clickListCell(FlexGrid *g, int row, int col)
{
    scrollAndClickCell(g, row, col, true);
}

// Both ends are included. The default 1 to 3 reads a price list line as material, price and
// description; the material list is read with 1 to 4, which gives units, material, price and
// total.
QStringList line(FlexGrid *g, int r, int from = 1, int to = 3)
{
    QStringList out;
    for (int c = from; c <= to; ++c)
        out << g->TextMatrix(r, c);
    return out;
}

// The bytes of one section, header to the next header.
QByteArray section(const QByteArray &file, const QByteArray &name)
{
    // The closing bracket and line end are part of the search, so "[A]" cannot match a longer name
    // that begins with A.
    const qsizetype at = file.indexOf("[" + name + "]\r\n");
    if (at < 0)
        return {};
    // The next header is looked for together with the line end before it, and the 2 keeps that
    // line end in the result. In "[A]\r\nRow1=a\r\n[B]\r\n" next is 11, so 13 bytes come back, up
    // to but not including "[B]". The last section has no next header and runs to the end of the
    // file.
    const qsizetype next = file.indexOf("\r\n[", at + 1);
    return file.mid(at, next < 0 ? -1 : next + 2 - at);
}

// The line end at the close matters: importFromTheEstimate appends RoundUpMaterials to this text,
// and the key has to land on a line of its own in the same section.
const QByteArray kTaxSettings = "[DetailCost]\r\nAddSalesTax=True\r\nSalesTaxAmount=0.0725\r\n";

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name. QtTest runs that slot
// once for each row, with init and cleanup around every run.
class tst_frmDetailCost_pricelist : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void totalRowNamesLinesWithoutUnits_data();
    void totalRowNamesLinesWithoutUnits();
    void editAndSaveFelts();
    void allMaterialsIsReadOnly();
    void listWithAGapKeepsEveryItem();
    void allMaterialsOfManyListsIsQuick();
    void rememberedIndex_data();
    void rememberedIndex();
    void renameKeepsThePlace();
    void saveAnswers_data();
    void saveAnswers();
    void refusedNames_data();
    void refusedNames();
    void switchingAsksAboutChanges_data();
    void switchingAsksAboutChanges();
    void transferTakesOutOfViewOnly();
    void transferOpensARowAboveTheTail();
    void transferRefusals();
    void importFromTheEstimate_data();
    void importFromTheEstimate();
    void importKeepsUserRowsAndTheView();
    void importKeepsEveryLineTheUserTyped_data();
    void importKeepsEveryLineTheUserTyped();
    void enterWalksTheLine();
    void altDeleteAndClearMarkTheList();
    void failedSaveIsReported();
    void firstListSavedClosesWithoutAsking();

private:
    // One folder serves all the tests, so init has to bring its files back each time: a test may
    // leave PriceList.ini rewritten or, as failedSaveIsReported does, replaced by a folder.
    TempFolder m_dir;
    // Held for the length of one test. cleanup lets it go only after the window is unloaded, so
    // the closing still runs under the fixed time.
    std::unique_ptr<Clock::FixedClock> m_clock;
    QString listFile() const { return gMyPath + "/PriceList.ini"; }
    frmDetailCost *open(const QByteArray &settings = {});
    void pick(frmDetailCost *w, const QString &name);
    void fillEstimate(const QList<std::pair<QString, QString>> &rows);
};

// The globals outlive the window, so each is set here instead of being trusted to the test before.
// A failed check in init makes QtTest skip the test itself, though cleanup still runs.
void tst_frmDetailCost_pricelist::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf", "PriceList.ini"}));
    // The tests read and overwrite this file, so without it their later failures would say nothing
    // about the window.
    QVERIFY(QFile::exists(listFile()));
    emptyLaborAndMiscLists();
    gFirstRun = false;
    gDetailPricingMode = true;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    gPriceListChanged = false;
    // This list is global as well; lines recorded by one test's import must not count as imported
    // in the next.
    gImportedMaterialLines.clear();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_frmDetailCost_pricelist::cleanup()
{
    // Several tests end with edits still unsaved, altDeleteAndClearMarkTheList among them. Both
    // flags are dropped before the unload so that those edits are not taken up again while the
    // window closes.
    if (auto *w = qobject_cast<frmDetailCost *>(Forms::find("frmDetailCost")))
        w->mSectionNamesChanged = false;
    gPriceListChanged = false;
    unloadDetailCostAnsweringNo();
    // Objects released with deleteLater go only when their deferred delete event is delivered.
    // Sending those events here destroys them now, before the next test opens its own window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Opens the window under the given settings. The pointer returned is not owned by the test and is
// good only until the window is unloaded.
frmDetailCost *tst_frmDetailCost_pricelist::open(const QByteArray &settings)
{
    // The settings have to be on disk before the window is created, because the remembered list is
    // already picked when this method returns. The default empty bytes are written too, so no
    // setting is carried over from an earlier test.
    putFile(gMyPath + "/Appsettings.ini", settings);
    auto *w = Forms::get<frmDetailCost>();
    w->show();
    return w;
}

// The user picks the list in the combo box.
void tst_frmDetailCost_pricelist::pick(frmDetailCost *w, const QString &name)
{
    // A failed check returns from this method only. The test is marked as failed, but the caller
    // goes on with whatever list was shown before.
    const int k = w->CboTemplates->findText(name);
    QVERIFY2(k >= 0, qPrintable(name));
    // Setting the index loads the list at once. With unsaved edits it is also the point where the
    // question about saving comes up, so the answers must be scripted before pick is called.
    w->CboTemplates->setListIndex(k);
}

// Puts names into column 1 and units into column 2 of the estimate's grid; other columns keep what
// they hold.
void tst_frmDetailCost_pricelist::fillEstimate(const QList<std::pair<QString, QString>> &rows)
{
    FlexGrid *g = Forms::get<TEGDESK>()->Grid;
    // All eight rows are written, and those past the end of the list are blanked, so a shorter
    // second call takes earlier lines away. An entry beyond the eighth would be ignored.
    for (int r = 1; r <= 8; ++r) {
        g->setTextMatrix(r, 1, r <= rows.size() ? rows[r - 1].first : QString());
        g->setTextMatrix(r, 2, r <= rows.size() ? rows[r - 1].second : QString());
    }
}

// Worked example 1, typed: the shipped "Felts" with line 3 blanked by a
// double click and line 5 changed, saved by the button.
void tst_frmDetailCost_pricelist::editAndSaveFelts()
{
    frmDetailCost *w = open();
    const QByteArray before = fileBytes(listFile());
    pick(w, "Felts");
    // The heading row and six lines.
    QCOMPARE(w->LeftGrid->Rows(), 7);
    QVERIFY(w->cmdSaveGrid->isEnabled());
    clickListCell(w->LeftGrid, 3, 1);
    QVERIFY(w->txtLeftGrid->isVisible());
    // A double click in the editor blanks the whole line, not just the cell, and the empty line
    // stays in the grid until the save.
    QTest::mouseDClick(w->txtLeftGrid, Qt::LeftButton);
    QCOMPARE(line(w->LeftGrid, 3), (QStringList{"", "", ""}));
    clickListCell(w->LeftGrid, 5, 1);
    w->txtLeftGrid->selectAll();
    // The file parts its fields with "~%", so typing those two characters inside a name tests that
    // they survive the save as text.
    QTest::keyClicks(w->txtLeftGrid, "Ice ~% water shield");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QCOMPARE(w->LeftGrid->Col(), 2); // Enter moved the editor to Price
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "6x2.50"); // the letter is refused
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QCOMPARE(w->LeftGrid->TextMatrix(5, 2), QStringLiteral("62.50"));
    QVERIFY(gPriceListChanged);
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(gPriceListChanged, false);
    QCOMPARE(w->lblMsg->Caption(), QStringLiteral("Price List Updated "));
    const QByteArray after = fileBytes(listFile());
    QCOMPARE(section(after, "Felts"), QByteArray("[Felts]\r\nRow1=#15lb Felt~%17.27~%4-square roll\r\n"
                                                 "Row2=#30lb Felt~%17.25~%2-square roll\r\n"
                                                 "Row3=Synthetic underlay~%95.00~%10-square roll\r\n"
                                                 "Row4=Ice ~\\% water shield~%62.50~%2-square roll\r\n"
                                                 "Row5=Fiberglass basesheet~%24.45~%3-square roll\r\n"));
    // everything else byte for byte
    QCOMPARE(QByteArray(after).replace(section(after, "Felts"), ""), QByteArray(before).replace(section(before, "Felts"), ""));
}

// Worked example 2.
void tst_frmDetailCost_pricelist::allMaterialsIsReadOnly()
{
    frmDetailCost *w = open();
    ScriptedMessageBoxes boxes;
    pick(w, "All Materials");
    QCOMPARE(w->LeftGrid->Rows(), 81);
    // ExistingRows leaves out the heading row that Rows() counts: 81 rows, 80 materials.
    QCOMPARE(w->ExistingRows, 80);
    for (auto [row, text] : {std::pair{1, "1-1/2 Pipe vent"}, {10, "#15lb Felt"}, {16, "Coil nails 1-1/4\""},
                             {28, "30yr Comp"}, {50, "Eave metal 1\"x 2\""}, {71, "Headwall flashing"},
                             {80, "Rake trim"}})
        QCOMPARE(w->LeftGrid->TextMatrix(row, 1), QString::fromUtf8(text));
    QVERIFY(!w->cmdSaveGrid->isEnabled());
    QVERIFY(w->PicPriceListUpDown->isVisible());
    // the arrow shows every line, and puts the grid back
    const int designHeight = Height(w->LeftGrid);
    QTest::mouseClick(w->PicPriceListUpDown, Qt::LeftButton);
    QVERIFY(Height(w->LeftGrid) > designHeight);
    QTest::mouseClick(w->PicPriceListUpDown, Qt::LeftButton);
    QCOMPARE(Height(w->LeftGrid), designHeight);
    // Read before the three attempts that follow, a click into a cell, a clear and a save, so that
    // one comparison at the end covers them all.
    const QByteArray before = fileBytes(listFile());
    clickListCell(w->LeftGrid, 2, 2);
    QVERIFY(!w->txtLeftGrid->isVisible());
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.contains("The catagory: (All Materials) cannot be edited"));
    w->cmdClearLeftGrid_Click();
    QCOMPARE(boxes.asked().last().prompt, QStringLiteral("Cannot clear the section \"All Materials\""));
    QCOMPARE(boxes.asked().last().context, 122);
    // The button is disabled, so a click would never reach the handler. Calling it directly shows
    // that the handler itself leaves the grid and the file as they are.
    w->cmdSaveGrid_Click();
    QCOMPARE(w->LeftGrid->TextMatrix(2, 1), QStringLiteral("2-1/2 Pipe vent"));
    QCOMPARE(fileBytes(listFile()), before);
}

// A hand-edited list whose numbers skip: every item shows, in the order of
// its number, and an edit saved keeps them all.
void tst_frmDetailCost_pricelist::listWithAGapKeepsEveryItem()
{
    // The numbers 1, 2, 9, 5 stand out of order and with gaps. Sorted they give Roof vent, Ridge
    // vent, Turbine, Boot, so Boot is shown in row 4 although its key is Row9.
    putFile(listFile(), "[All Materials]\r\n[Vents]\r\nRow1=Roof vent~%12.80~%each\r\nRow2=Ridge vent~%9.95~%piece\r\n"
                        "Row9=Boot~%3~%each\r\nRow5=Turbine~%40~%each\r\n");
    frmDetailCost *w = open();
    pick(w, "Vents");
    QCOMPARE(w->LeftGrid->Rows(), 5);
    for (auto [r, material] : {std::pair{1, "Roof vent"}, {2, "Ridge vent"}, {3, "Turbine"}, {4, "Boot"}})
        QCOMPARE(w->LeftGrid->TextMatrix(r, 1), QString::fromLatin1(material));
    clickListCell(w->LeftGrid, 4, 2);
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "3.50");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    // The save numbers the lines afresh from 1: Row5 becomes Row3 and Row9 becomes Row4, with no
    // old key left behind. Prices that were not edited keep their spelling, so 40 does not turn
    // into 40.00.
    QCOMPARE(fileBytes(listFile()), QByteArray("[All Materials]\r\n[Vents]\r\nRow1=Roof vent~%12.80~%each\r\n"
                                               "Row2=Ridge vent~%9.95~%piece\r\nRow3=Turbine~%40~%each\r\n"
                                               "Row4=Boot~%3.50~%each\r\n"));
}

// 8,000 lists of one line took seconds: each list read the whole file again.
// All Materials opens the file once; its time against one read of the whole
// file is a benchmark's figure.
void tst_frmDetailCost_pricelist::allMaterialsOfManyListsIsQuick()
{
    QByteArray file = "[All Materials]\r\n";
    for (int s = 1; s <= 8000; ++s)
        file += "[List " + QByteArray::number(s) + "]\r\nRow1=Material " + QByteArray::number(s) + "~%1.00~%each\r\n";
    putFile(listFile(), file);
    // Index 1 opens the window on "List 1". Had it opened on "All Materials" at index 0, the list
    // would have been loaded before the counter was watching.
    frmDetailCost *w = open("[PriceList]\r\nPriceListIndex=1\r\n");
    int mostOpens = 0;
    // The plain read of the same file gives the yardstick, so the figure is a ratio and depends
    // little on how fast the machine or its disk is.
    const FloorAndWork figures = bestOfEach([&] { return nsOf([&] { privateprofile::GetPrivateProfileAllKeyValues(listFile()); }); },
                                            [&] {
                                                OpenCounter opens(listFile());
                                                const qint64 ns = nsOf([&] { pick(w, "All Materials"); });
                                                // The highest count of all rounds is kept, so a
                                                // single round that opened the file twice is enough
                                                // to fail the check below.
                                                mostOpens = std::max(mostOpens, opens.take());
                                                return ns;
                                            });
    BENCH_FIGURE("one read of the file against All Materials: " + figures.text(), figures.ratio(), 100);
    QCOMPARE(mostOpens, 1);
    QCOMPARE(w->LeftGrid->Rows(), 8001);
    QCOMPARE(w->LeftGrid->TextMatrix(8000, 1), QStringLiteral("Material 8000"));
    QCOMPARE(fileBytes(listFile()), file);
}

// The shipped file has six lists, with indexes 0 to 5. The rows expected include the heading row.
void tst_frmDetailCost_pricelist::rememberedIndex_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("rows");
    QTest::newRow("missing") << QByteArray() << 0 << 10;
    QTest::newRow("second") << QByteArray("1") << 1 << 7;
    // A stored fraction is rounded, and a half goes to the even neighbour: 2.5 gives 2, not 3.
    QTest::newRow("half to even") << QByteArray("2.5") << 2 << 13;
    // A stored -1 is honoured as no list picked, unlike an index past the end, which falls back to
    // the first list.
    QTest::newRow("nothing") << QByteArray("-1") << -1 << 18;
    // With six lists, 6 is the first index that no longer exists.
    QTest::newRow("past the end") << QByteArray("6") << 0 << 10;
    // 40000 does not fit a signed 16-bit integer, and still has to end at the first list without
    // an overflow.
    QTest::newRow("far past the end") << QByteArray("40000") << 0 << 10;
}

void tst_frmDetailCost_pricelist::rememberedIndex()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, index);
    QFETCH(int, rows);
    // An empty value writes no section at all, so the "missing" row tests an absent key and not a
    // key with nothing after it.
    frmDetailCost *w = open(stored.isEmpty() ? QByteArray() : "[PriceList]\r\nPriceListIndex=" + stored + "\r\n");
    QCOMPARE(w->CboTemplates->ListIndex(), index);
    QCOMPARE(w->LeftGrid->Rows(), rows);
}

// Worked example 5: the rename keeps the section second and the index.
void tst_frmDetailCost_pricelist::renameKeepsThePlace()
{
    frmDetailCost *w = open();
    pick(w, "Felts");
    // "Yes" is the answer that renames; "No" would save the lines as a further list and leave
    // "Felts" in place.
    ScriptedPrompts prompts({QStringLiteral("Yes")});
    // Setting the text leaves the picked list as it is, so the save sees "Felts" under a new name.
    w->CboTemplates->setText("Underlayment");
    w->cmdSaveGrid_Click();
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(w->CboTemplates->List(1), QStringLiteral("Underlayment"));
    QCOMPARE(w->CboTemplates->ListCount(), 6);
    const QByteArray file = fileBytes(listFile());
    QVERIFY(file.indexOf("[Underlayment]") > file.indexOf("[Pipe flashings-vents]"));
    QVERIFY(file.indexOf("[Underlayment]") < file.indexOf("[Accessories]"));
    QVERIFY(!file.contains("[Felts]"));
    // The index is looked for in the settings only after the window has been unloaded. It is still
    // 1, since the renamed list kept its place in the combo box.
    QVERIFY(Forms::tryUnload(w));
    QVERIFY(fileBytes(gMyPath + "/Appsettings.ini").contains("[PriceList]\r\nPriceListIndex=1\r\n"));
}

// The save paths by the answers given: 0 delete, 1 rename, 2 new list,
// 3 cancel; with two entries the box of SaveLeftGrid2.
void tst_frmDetailCost_pricelist::saveAnswers_data()
{
    // An invalid prompt and a box of -1 stand for no scripted answer. The two columns feed
    // different dialogs: with three lists the choice between rename, new and cancel comes through
    // the prompt, with two lists through a message box.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("prompt");
    QTest::addColumn<int>("box");
    QTest::addColumn<QStringList>("lists");
    QTest::addColumn<QByteArray>("after");
    const QByteArray three = "[A]\r\nRow1=a~%1~%x\r\n[B]\r\nRow1=b~%2~%y\r\n[C]\r\nRow1=c~%3~%z\r\n";
    const QByteArray two = "[All Materials]\r\n[A]\r\nRow1=a~%1~%x\r\n";
    // Saving with the name emptied asks to delete the list, and Yes removes its whole section from
    // the file.
    QTest::newRow("delete yes") << three << "" << QVariant() << int(MsgBoxResult::Yes) << QStringList{"B", "C"}
                                << QByteArray("[B]\r\nRow1=b~%2~%y\r\n[C]\r\nRow1=c~%3~%z\r\n");
    QTest::newRow("delete no") << three << "" << QVariant() << int(MsgBoxResult::No) << QStringList{"A", "B", "C"} << three;
    QTest::newRow("rename") << three << "N" << QVariant("Yes") << -1 << QStringList{"N", "B", "C"}
                            << QByteArray("[N]\r\nRow1=a~%1~%x\r\n[B]\r\nRow1=b~%2~%y\r\n[C]\r\nRow1=c~%3~%z\r\n");
    // A new list goes to the end of the file and the combo box, holding the lines on show, while
    // the list it came from stays unchanged.
    QTest::newRow("new") << three << "N" << QVariant("No") << -1 << QStringList{"A", "B", "C", "N"}
                         << three + "[N]\r\nRow1=a~%1~%x\r\n";
    QTest::newRow("cancel") << three << "N" << QVariant("Cancel") << -1 << QStringList{"A", "B", "C"} << three;
    // With only "All Materials" and one list, the emptied name is refused with a message instead
    // of a question.
    QTest::newRow("two: no delete") << two << "" << QVariant() << -1 << QStringList{"All Materials", "A"} << two;
    QTest::newRow("two: rename") << two << "N" << QVariant() << int(MsgBoxResult::Yes)
                                 << QStringList{"All Materials", "N"} << QByteArray("[All Materials]\r\n[N]\r\nRow1=a~%1~%x\r\n");
    QTest::newRow("two: new") << two << "N" << QVariant() << int(MsgBoxResult::No)
                              << QStringList{"All Materials", "A", "N"} << two + "[N]\r\nRow1=a~%1~%x\r\n";
    QTest::newRow("two: cancel") << two << "N" << QVariant() << int(MsgBoxResult::Cancel)
                                 << QStringList{"All Materials", "A"} << two;
    // Names are compared without regard to case, so "c" meets the existing "C" and a box asks
    // whether to replace it. After Yes the section keeps its place and its spelling [C] but holds
    // the line of A, while the combo box shows the name as typed.
    QTest::newRow("replace yes") << three << "c" << QVariant("No") << int(MsgBoxResult::Yes) << QStringList{"A", "B", "c"}
                                 << QByteArray("[A]\r\nRow1=a~%1~%x\r\n[B]\r\nRow1=b~%2~%y\r\n[C]\r\nRow1=a~%1~%x\r\n");
    QTest::newRow("replace no") << three << "c" << QVariant("No") << int(MsgBoxResult::No) << QStringList{"A", "B", "C"}
                                << three;
}

void tst_frmDetailCost_pricelist::saveAnswers()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QVariant, prompt);
    QFETCH(int, box);
    QFETCH(QStringList, lists);
    QFETCH(QByteArray, after);
    putFile(listFile(), file);
    frmDetailCost *w = open();
    pick(w, "A");
    // Scripted only after the list has been opened and picked, so the answers can be used up by
    // nothing but the save.
    ScriptedPrompts prompts(prompt.isValid() ? QList<QVariant>{prompt} : QList<QVariant>{});
    ScriptedMessageBoxes boxes(box >= 0 ? QList<MsgBoxResult>{MsgBoxResult(box)} : QList<MsgBoxResult>{});
    w->CboTemplates->setText(name);
    w->cmdSaveGrid_Click();
    QStringList got;
    for (int k = 0; k < w->CboTemplates->ListCount(); ++k)
        got << w->CboTemplates->List(k);
    QCOMPARE(got, lists);
    QCOMPARE(fileBytes(listFile()), after);
    // This holds for the "two: no delete" row alone. value(0) yields an empty record if no box was
    // shown, so the comparison fails cleanly instead of reading past the end.
    if (file.startsWith("[All") && name.isEmpty())
        QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("You cannot delete this section, Type a new name"));
}

// Brackets would break the section header, a leading semicolon would turn a line into a comment,
// and "All Materials" is reserved however it is spelled in capitals.
void tst_frmDetailCost_pricelist::refusedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bracket") << "Felts [old]";
    QTest::newRow("closing bracket") << "a]b";
    QTest::newRow("comment") << ";Felts";
    QTest::newRow("all materials") << "all MATERIALS";
}

void tst_frmDetailCost_pricelist::refusedNames()
{
    QFETCH(QString, name);
    frmDetailCost *w = open();
    pick(w, "Felts");
    const QByteArray before = fileBytes(listFile());
    // An answer is ready although none may be used: the name has to be refused before the question
    // about renaming is reached.
    ScriptedPrompts prompts({QStringLiteral("Yes")});
    ScriptedMessageBoxes boxes;
    w->CboTemplates->setText(name);
    w->cmdSaveGrid_Click();
    QCOMPARE(boxes.asked().size(), 1);
    // Only the exclamation bits are compared, so the box may carry other style flags as well.
    QCOMPARE(boxes.asked()[0].style & MsgBoxStyle::vbExclamation, MsgBoxStyle::vbExclamation);
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(fileBytes(listFile()), before);
}

// Choosing another list with unsaved edits asks the close question first.
void tst_frmDetailCost_pricelist::switchingAsksAboutChanges_data()
{
    // The columns give the answer, the list on show afterwards and whether the edit reached the
    // file. Yes and No both move on; Cancel goes back to the edited list.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(MsgBoxResult::Yes) << "Accessories" << true;
    QTest::newRow("no") << int(MsgBoxResult::No) << "Accessories" << false;
    QTest::newRow("cancel") << int(MsgBoxResult::Cancel) << "Felts" << false;
}

void tst_frmDetailCost_pricelist::switchingAsksAboutChanges()
{
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(bool, saved);
    frmDetailCost *w = open();
    pick(w, "Felts");
    clickListCell(w->LeftGrid, 1, 2);
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "19.99");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    // Created after the edit, so the one answer goes to the question that the next pick raises.
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    pick(w, "Accessories");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Changes have been made to your Price List.\r\nDo you want to save changes? "));
    QCOMPARE(w->CboTemplates->Text(), shown);
    QCOMPARE(fileBytes(listFile()).contains("Row1=#15lb Felt~%19.99~%"), saved);
    if (shown == "Felts") {
        QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("19.99"));
        // After Cancel the edit is still unsaved, so the flag has to stay set for the next switch
        // or close to ask again.
        QVERIFY(gPriceListChanged);
    } else {
        QVERIFY(!gPriceListChanged);
    }
}

// Transfers take lines out of the view; a save writes them back in place.
void tst_frmDetailCost_pricelist::transferTakesOutOfViewOnly()
{
    frmDetailCost *w = open();
    pick(w, "Felts");
    const QByteArray before = section(fileBytes(listFile()), "Felts");
    clickListCell(w->LeftGrid, 2, 0); // #30lb Felt
    clickListCell(w->LeftGrid, 3, 0); // Synthetic underlay, now row 3
    // Seven rows less the two taken.
    QCOMPARE(w->LeftGrid->Rows(), 5);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("#30lb Felt"));
    QCOMPARE(w->RightGrid->TextMatrix(2, 2), QStringLiteral("Synthetic underlay"));
    QCOMPARE(line(w->RightGrid, 2, 1, 4), (QStringList{"1", "Synthetic underlay", "95.00", "95.00"}));
    // Taking lines over changes the material list, not the price list. So Save stays disabled
    // here, while the flag for the grids is set.
    QVERIFY(!w->cmdSaveGrid->isEnabled());
    QVERIFY(w->mGridsAreDirty);
    // an edit, then Save: the taken lines are back at their places
    clickListCell(w->LeftGrid, 1, 2);
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "18");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    w->cmdSaveGrid_Click();
    // Only the edited price differs. The two lines absent from the view are written too, at their
    // old numbers; saving just what the grid shows would have lost them.
    QCOMPARE(section(fileBytes(listFile()), "Felts"), QByteArray(before).replace("17.27", "18"));
    // the Add button's switch to "All Materials" gives the view back as it was
    w->cmdAddToMaterialList_Click();
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Felts"));
    QCOMPARE(w->LeftGrid->Rows(), 5);
    QCOMPARE(w->LeftGrid->TextMatrix(2, 1), QStringLiteral("18\" shake felt"));
    // The second save shows that the taken lines are still remembered after the import has
    // switched lists and back.
    w->cmdSaveGrid_Click();
    QCOMPARE(section(fileBytes(listFile()), "Felts"), QByteArray(before).replace("17.27", "18"));
}

// Worked example 4.
void tst_frmDetailCost_pricelist::transferOpensARowAboveTheTail()
{
    frmDetailCost *w = open(kTaxSettings);
    FlexGrid *g = w->RightGrid;
    // With sales tax the 18 rows are the heading, 14 lines for materials and three tail rows.
    // Filling all 14 leaves no free line, which forces the transfer to open one.
    QCOMPARE(g->Rows(), 18);
    for (int r = 1; r <= 14; ++r) {
        g->setTextMatrix(r, 1, "1");
        g->setTextMatrix(r, 2, QStringLiteral("Item %1").arg(r));
        g->setTextMatrix(r, 3, "1.00");
        g->setTextMatrix(r, 4, "1.00");
    }
    // The cells were set by code and not typed, so the tail is summed here before the transfer.
    w->CalcRightGridTotal();
    pick(w, "Main materials");
    clickListCell(w->LeftGrid, 6, 0); // Ridge 58.00
    QCOMPARE(g->Rows(), 19);
    // The new line takes row 15, where the tail began, and pushes the subtotal down to row 16.
    // That subtotal is 14 times 1.00 plus 58.00, or 72.00.
    QCOMPARE(line(g, 15, 1, 4), (QStringList{"1", "Ridge", "58.00", "58.00"}));
    QCOMPARE(g->TextMatrix(16, 3), QStringLiteral("Sub Total"));
    QCOMPARE(g->TextMatrix(16, 4), QStringLiteral("72.00"));
    QCOMPARE(w->LeftGrid->Rows(), 22);
    QVERIFY(!w->cmdSaveGrid->isEnabled());
}

void tst_frmDetailCost_pricelist::transferRefusals()
{
    frmDetailCost *w = open();
    pick(w, "Felts");
    // The answers are used in order: OK closes the message about no selection, and No declines the
    // duplicate.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::No});
    // Row 0 is the heading, which counts as no selection.
    w->LeftGrid->setRow(0);
    w->cmdTransfer_Click();
    QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("No Item Selected"));
    clickListCell(w->LeftGrid, 1, 0);
    // The click before took "#15lb Felt" into this row. Writing the other name over it makes the
    // next transfer look like a duplicate without a second list.
    w->RightGrid->setTextMatrix(1, 2, "#30lb Felt");
    clickListCell(w->LeftGrid, 1, 0); // now #30lb Felt, already listed: No
    QCOMPARE(boxes.asked().value(1).title, QStringLiteral("Add duplicate item to material list?"));
    QCOMPARE(w->LeftGrid->TextMatrix(1, 1), QStringLiteral("#30lb Felt"));
    // the last line leaves the heading row only
    pick(w, "Pipe flashings-vents");
    // Cuts the view down to the heading and one line, so that the next transfer takes the last
    // one.
    w->LeftGrid->setRows(2);
    clickListCell(w->LeftGrid, 1, 0);
    QCOMPARE(w->LeftGrid->Rows(), 1);
}

// Worked example 3: the estimate's materials priced from "All Materials".
void tst_frmDetailCost_pricelist::importFromTheEstimate_data()
{
    // With rounding on, each quantity goes up to the next whole unit before it is priced: 25.33
    // becomes 26, and 26 times 32.50 is 845.00. The tail holds subtotal, tax and total; 1767.00 at
    // 0.0725 gives 128.11, together 1895.11.
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QStringList>("tail");
    // The nails no list prices are listed, without price or total.
    QTest::newRow("rounding on") << true << QStringList{"26", "4", "3", "18", "4", "32"}
                                 << QStringList{"845.00", "232.00", "87.00", "127.80", "", "475.20"}
                                 << QStringList{"1767.00", "128.11", "1895.11"};
    // Without rounding the quantity is priced as it stands: 25.33 times 32.50 is 823.225, shown as
    // 823.23. Units keep two decimals here, while the rounded ones are shown without any.
    QTest::newRow("rounding off") << false << QStringList{"25.33", "3.20", "2.10", "17.50", "4.00", "32.00"}
                                  << QStringList{"823.23", "185.60", "60.90", "124.25", "", "475.20"}
                                  << QStringList{"1669.18", "121.02", "1790.20"};
}

void tst_frmDetailCost_pricelist::importFromTheEstimate()
{
    QFETCH(bool, roundUp);
    QFETCH(QStringList, units);
    QFETCH(QStringList, totals);
    QFETCH(QStringList, tail);
    frmDetailCost *w = open(kTaxSettings + "RoundUpMaterials=" + (roundUp ? "True" : "False") + "\r\n");
    // The blank row and the one with 0.00 units must bring nothing over, so the six materials
    // before them fill rows 1 to 6 and row 7 stays empty.
    fillEstimate({{"30yr Comp", "25.33"}, {"Ridge", "3.20"}, {"Roll Starter", "2.10"}, {"Drip Edge 2\"x 2\"", "17.50"},
                  {"Nails", "4.00"}, {"7/16 OSB", "32.00"}, {"", ""}, {"Felt", "0.00"}});
    pick(w, "Felts");
    for (int pass = 0; pass < 2; ++pass) { // twice gives the same grid
        QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
        FlexGrid *g = w->RightGrid;
        QStringList gotNames, gotUnits, gotTotals;
        for (int r = 1; r <= 6; ++r) {
            gotNames << g->TextMatrix(r, 2);
            gotUnits << g->TextMatrix(r, 1);
            gotTotals << g->TextMatrix(r, 4);
        }
        QCOMPARE(gotNames, (QStringList{"30yr Comp", "Ridge", "Roll Starter", "Drip Edge 2\"x 2\"", "Nails", "7/16 OSB"}));
        QCOMPARE(g->TextMatrix(5, 3), QString());
        QCOMPARE(gotUnits, units);
        QCOMPARE(gotTotals, totals);
        QCOMPARE(g->TextMatrix(7, 2), QString());
        const int t = w->FirstTotalRow();
        QCOMPARE((QStringList{g->TextMatrix(t, 4), g->TextMatrix(t + 1, 4), g->TextMatrix(t + 2, 4)}), tail);
        // The prices come from "All Materials", yet the list the user had picked must be on show
        // again afterwards with all its lines.
        QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Felts"));
        QCOMPARE(w->LeftGrid->Rows(), 7);
    }
}

// The user's rows follow the block as it grows and shrinks.
void tst_frmDetailCost_pricelist::importKeepsUserRowsAndTheView()
{
    frmDetailCost *w = open();
    FlexGrid *g = w->RightGrid;
    fillEstimate({{"Ridge", "2"}});
    w->cmdAddToMaterialList_Click();
    QCOMPARE(line(g, 1, 1, 4), (QStringList{"2", "Ridge", "58.00", "116.00"}));
    QCOMPARE(g->TextMatrix(2, 2), QString());
    // The list starts with an unused entry so that its positions match the grid's columns, which
    // are written from 1.
    for (int c = 1; c <= 4; ++c)
        g->setTextMatrix(2, c, QStringList{"", "1", "Mine", "5", "5.00"}[c]);
    // The material is found whatever its capitals, and keeps the estimate's spelling in the list.
    // The imported block grows to two lines, which moves "Mine" from row 2 to row 3.
    fillEstimate({{"Ridge", "2"}, {"ROLL STARTER", "1"}});
    w->cmdAddToMaterialList_Click();
    QCOMPARE(line(g, 1, 2, 2), QStringList{"Ridge"});
    QCOMPARE(line(g, 2, 2, 3), (QStringList{"ROLL STARTER", "29.00"}));
    QCOMPARE(line(g, 3, 1, 4), (QStringList{"1", "Mine", "5", "5.00"}));
    // A material no list prices is listed for the user to price.
    fillEstimate({{"Nothing", "3"}});
    // The block shrinks from two lines to one, and "Mine" follows it up to row 2.
    w->cmdAddToMaterialList_Click();
    QCOMPARE(line(g, 1, 1, 4), (QStringList{"3", "Nothing", "", ""}));
    QCOMPARE(line(g, 2, 1, 4), (QStringList{"1", "Mine", "5", "5.00"}));
    fillEstimate({{"Nothing", "0"}});
    // Cleared so that only the import that follows can have set it.
    w->mGridsAreDirty = false;
    w->cmdAddToMaterialList_Click();
    QVERIFY(w->mGridsAreDirty); // the lines that went are a change to save
    QCOMPARE(line(g, 1, 1, 4), (QStringList{"1", "Mine", "5", "5.00"}));
    QCOMPARE(g->TextMatrix(2, 2), QString());
}

void tst_frmDetailCost_pricelist::importKeepsEveryLineTheUserTyped_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("without sales tax") << QByteArray();
    QTest::newRow("with sales tax") << kTaxSettings;
}

// "Add from Job Cost" writes three lines; by mouse and keys the second is
// emptied and the user's own line typed into it, another typed below the
// three, and the first deleted by Alt+Delete (Yes, by key). The next "Add
// from Job Cost" writes the three again above the user's lines, each of
// which is still there, once, in its order, with its key.
void tst_frmDetailCost_pricelist::importKeepsEveryLineTheUserTyped()
{
    QFETCH(QByteArray, settings);
    frmDetailCost *w = open(settings);
    FlexGrid *g = w->RightGrid;
    TextBox *t = w->txtRightGrid;
    fillEstimate({{"30yr Comp", "25.33"}, {"Ridge", "3.20"}, {"Roll Starter", "2.10"}});
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    // Kept from before the edits, since the second import has to bring back exactly these lines.
    const QList<QStringList> imported{line(g, 1, 1, 4), line(g, 2, 1, 4), line(g, 3, 1, 4)};
    QCOMPARE((QStringList{imported[0][1], imported[1][1], imported[2][1]}),
             (QStringList{"30yr Comp", "Ridge", "Roll Starter"}));
    // Each cell of a line emptied by Backspace and typed over, Enter to the next.
    auto typeLine = [&](int row, const QStringList &cells) {
        // The click opens the editor on the units; each Enter then moves it on to material and
        // price, so the cells are typed in that order.
        clickListCell(g, row, 1);
        for (const QString &typed : cells) {
            QVERIFY(t->isVisible());
            // Backspace deletes to the left, so the caret has to be at the end first. One press
            // for each character then empties the cell.
            QTest::keyClick(t, Qt::Key_End);
            for (qsizetype n = t->Text().size(); n > 0; --n)
                QTest::keyClick(t, Qt::Key_Backspace);
            QTest::keyClicks(t, typed);
            QTest::keyClick(t, Qt::Key_Return);
        }
    };
    // Row 2 held the imported "Ridge". Typed over with other text it counts as the user's own
    // line; its total is 6 times 2, or 12.00.
    typeLine(2, {"6", "Drip edge", "2"});
    // Row 4 is the first free one below the three imported lines.
    typeLine(4, {"1", "Roof vent", "30"});
    // The prices typed read with their cents.
    const QList<QStringList> own{{"6", "Drip edge", "2.00", "12.00"}, {"1", "Roof vent", "30.00", "30.00"}};
    QCOMPARE(line(g, 2, 1, 4), own[0]);
    QCOMPARE(line(g, 4, 1, 4), own[1]);
    clickListCell(g, 1, 1);
    {
        // Answers the box with a real key press. The block ends its life before the next import,
        // so it cannot answer anything later.
        KeyedBoxes yes({Qt::Key_Y});
        QTest::keyClick(t, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(yes.prompts(), QStringList{QStringLiteral("Remove this row?")});
    }
    QCOMPARE(line(g, 1, 1, 4), own[0]);
    // Deleting row 1 moved the user's lines up to rows 1 and 3, with the imported "Roll Starter"
    // between them. Comparing the keys later shows that the rows themselves moved, not just that
    // equal text was written again.
    const quint64 keys[2] = {g->RowKey(1), g->RowKey(3)};
    const int rows = g->Rows();

    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(line(g, r, 1, 4), imported[r - 1]);
    QCOMPARE(line(g, 4, 1, 4), own[0]);
    QCOMPARE(line(g, 5, 1, 4), own[1]);
    QCOMPARE(g->RowKey(4), keys[0]);
    QCOMPARE(g->RowKey(5), keys[1]);
    // Everything between the user's lines and the tail must be empty, which rules out a second
    // copy of any line.
    for (int r = 6; r < w->FirstTotalRow(); ++r)
        QCOMPARE(line(g, r, 1, 4), QStringList({"", "", "", ""}));
    QCOMPARE(g->Rows(), rows);
    // The sum is rebuilt from the cells. The first tail row holds the amount before tax, so the
    // same check serves with and without sales tax.
    Currency sum;
    for (int r = 1; r <= 5; ++r)
        sum += CellValue(g->TextMatrix(r, 4));
    QCOMPARE(g->TextMatrix(w->FirstTotalRow(), 4), Format(sum, QStringLiteral("Fixed")));

    // Once more, nothing changed: the same list.
    QStringList once;
    // Reads every row below the heading, tail included, so a changed total would show up as well.
    for (int r = 1; r < g->Rows(); ++r)
        once << line(g, r, 1, 4);
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QStringList twice;
    for (int r = 1; r < g->Rows(); ++r)
        twice << line(g, r, 1, 4);
    QCOMPARE(twice, once);
}

// Enter walks Material, Price, Description; from the last line it adds one,
// from a line above the last the editor closes empty.
void tst_frmDetailCost_pricelist::enterWalksTheLine()
{
    frmDetailCost *w = open();
    pick(w, "Felts");
    // Row 5 is the line above the last. Enter on its description moves to the next line's material
    // but opens no editor there, so the text in row 6 must remain untouched.
    clickListCell(w->LeftGrid, 5, 3);
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QCOMPARE(w->LeftGrid->Row(), 6);
    QCOMPARE(w->LeftGrid->Col(), 1);
    QVERIFY(!w->txtLeftGrid->isVisible());
    QCOMPARE(w->LeftGrid->TextMatrix(6, 1), QStringLiteral("Fiberglass basesheet"));
    // Row 6 is the last line, so here Enter adds row 7 and opens the editor in it, ready for
    // typing.
    clickListCell(w->LeftGrid, 6, 3);
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QCOMPARE(w->LeftGrid->Rows(), 8);
    QCOMPARE(w->LeftGrid->Row(), 7);
    QVERIFY(w->txtLeftGrid->isVisible());
    QTest::keyClicks(w->txtLeftGrid, "Drip cap");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtLeftGrid, "3");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtLeftGrid, "each");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QCOMPARE(line(w->LeftGrid, 7), (QStringList{"Drip cap", "3", "each"}));
    w->cmdSaveGrid_Click();
    QVERIFY(section(fileBytes(listFile()), "Felts").endsWith("Row7=Drip cap~%3~%each\r\n"));
}

void tst_frmDetailCost_pricelist::altDeleteAndClearMarkTheList()
{
    frmDetailCost *w = open();
    pick(w, "Felts");
    // Used in order: No to the first removal, OK to the message that follows it, Yes to the second
    // attempt.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::OK, MsgBoxResult::Yes});
    clickListCell(w->LeftGrid, 2, 1);
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(boxes.asked().value(1).prompt, QStringLiteral("Cannot delete row"));
    QCOMPARE(w->LeftGrid->Rows(), 7);
    QVERIFY(!gPriceListChanged);
    // The same key on the same line: the refusal left the editor where it was.
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Delete, Qt::AltModifier);
    QCOMPARE(w->LeftGrid->Rows(), 6);
    QCOMPARE(w->LeftGrid->TextMatrix(2, 1), QStringLiteral("18\" shake felt"));
    QVERIFY(gPriceListChanged);
    w->cmdSaveGrid_Click();
    QVERIFY(!section(fileBytes(listFile()), "Felts").contains("#30lb"));
    // Five lines are left and numbered 1 to 5, so the old sixth key must not stay behind with
    // stale text.
    QVERIFY(!section(fileBytes(listFile()), "Felts").contains("Row6="));
    w->cmdClearLeftGrid_Click();
    // Clearing blanks the cells but keeps the rows, and only marks the list as changed.
    QCOMPARE(w->LeftGrid->Rows(), 6);
    QCOMPARE(line(w->LeftGrid, 1), (QStringList{"", "", ""}));
    QVERIFY(gPriceListChanged);
}

void tst_frmDetailCost_pricelist::failedSaveIsReported()
{
    frmDetailCost *w = open();
    pick(w, "Felts");
    clickListCell(w->LeftGrid, 1, 2);
    w->txtLeftGrid->selectAll();
    QTest::keyClicks(w->txtLeftGrid, "19");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    // A folder under the file's name makes the write fail whatever rights the account running the
    // test has.
    QVERIFY(QFile::remove(listFile()));
    QVERIFY(QDir().mkpath(listFile())); // nothing can be written there
    ScriptedMessageBoxes boxes;
    w->cmdSaveGrid_Click();
    // The save names what stands there, and offers nothing more.
    const QString named = listFile() + QStringLiteral("\r\nThis is not a regular file, but a folder.");
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.startsWith(named), qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Price List not saved"));
    // The flag must outlive a failed save, or closing the window would drop the edit without a
    // question.
    QVERIFY(gPriceListChanged);
    QCOMPARE(w->lblMsg->Caption(), QString()); // no "Price List Updated "
    // closing asks again, and a save that fails again keeps the window
    boxes.push(MsgBoxResult::Yes);
    QVERIFY(!Forms::tryUnload(w));
    QVERIFY(Forms::find("frmDetailCost"));
    QVERIFY(gPriceListChanged);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("19"));
    QCOMPARE(boxes.asked().last().title, QStringLiteral("Price List not saved"));
    QVERIFY2(boxes.asked().last().prompt.startsWith(named), qPrintable(boxes.asked().last().prompt));
}

// The first list of an empty file is saved under the name typed for it: the
// close that follows has nothing left to ask.
void tst_frmDetailCost_pricelist::firstListSavedClosesWithoutAsking()
{
    putFile(listFile(), QByteArray());
    // The close at the end may destroy the window. A QPointer turns null then, where a plain
    // pointer would be left dangling.
    QPointer<frmDetailCost> w;
    {
        // The empty file is named as the window opens.
        ScriptedMessageBoxes told;
        w = open();
        QCOMPARE(told.asked().size(), 1);
        QVERIFY2(told.asked()[0].prompt.contains(listFile()), qPrintable(told.asked()[0].prompt));
    }
    // Focus takes effect only in the active window, and the name is typed into the combo box after
    // it is given the focus.
    QApplication::setActiveWindow(w);
    QCOMPARE(w->CboTemplates->ListCount(), 0);
    clickListCell(w->LeftGrid, 1, 1);
    QTest::keyClicks(w->txtLeftGrid, "Drip edge");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtLeftGrid, "7.25");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    w->CboTemplates->setFocus();
    QTest::keyClicks(w->CboTemplates, "Metals");
    // A name typed without picking a list marks the names as changed. This mark, like the one for
    // the lines, has to be gone after the save for the close to stay silent.
    QVERIFY(w->mSectionNamesChanged);
    // Covers both the save and the close, so the count of 0 at the end speaks for the two
    // together.
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    // The description was never typed, but its separator is written all the same, so the line ends
    // in "~%".
    QCOMPARE(fileBytes(listFile()), QByteArray("[Metals]\r\nRow1=Drip edge~%7.25~%\r\n"));
    QCOMPARE(w->CboTemplates->List(0), QStringLiteral("Metals"));
    // The platform's close, as the title bar's close button sends it.
    w->windowHandle()->close();
    // What follows from the close may be posted as events, and those may post others, so the queue
    // is run twice before looking at the window.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(boxes.asked().size(), 0);
    // Either outcome counts as closed: the window is destroyed, or it is only hidden.
    QVERIFY(!w || !w->isVisible());
}

void tst_frmDetailCost_pricelist::totalRowNamesLinesWithoutUnits_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("without sales tax") << QByteArray();
    QTest::newRow("with sales tax") << kTaxSettings;
}

// Two estimate materials whose rows have no divisor come in at their list
// price without units: the first tail row says that its sum leaves two
// lines out, and follows as the user counts them.
void tst_frmDetailCost_pricelist::totalRowNamesLinesWithoutUnits()
{
    QFETCH(QByteArray, settings);
    frmDetailCost *w = open(settings);
    FlexGrid *g = w->RightGrid;
    fillEstimate({{"30yr Comp", "25.33"}, {"Ridge", ""}, {"Roll Starter", ""}});
    FlexGrid *jobCost = Forms::get<TEGDESK>()->Grid;
    // fillEstimate leaves column 3 alone, so the divisors of the two rows are emptied here.
    for (int r : {2, 3})
        jobCost->setTextMatrix(r, 3, QString());
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QCOMPARE(line(g, 2, 1, 2), (QStringList{"", "Ridge"}));
    QVERIFY(!g->TextMatrix(2, 3).isEmpty());
    const int t = w->FirstTotalRow();
    // Only row 1 has units, so the sum is its total alone, although rows 2 and 3 already show a
    // price.
    QCOMPARE(g->TextMatrix(t, 4), g->TextMatrix(1, 4));
    QCOMPARE(g->TextMatrix(t, 2), QStringLiteral("2 without units left out"));
    QVERIFY2(g->textWidthTwips(t, 2) <= g->ColWidth(2), "the note is shown whole");
    // Without sales tax the first tail row is also the last and carries the note. With it there
    // are further rows below, and the last of them must stay clear.
    QCOMPARE(g->TextMatrix(g->Rows() - 1, 2), t == g->Rows() - 1 ? g->TextMatrix(t, 2) : QString());
    for (int r : {2, 3}) {
        clickListCell(g, r, 1);
        QTest::keyClicks(w->txtRightGrid, "3");
        QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
        // Units typed into row 2 bring the count down from 2 to 1; those in row 3 empty the note
        // altogether.
        QCOMPARE(g->TextMatrix(t, 2), r == 2 ? QStringLiteral("1 without units left out") : QString());
    }
    QVERIFY(g->TextMatrix(t, 4) != g->TextMatrix(1, 4));
}

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below.
TEGWELL_TEST_MAIN(tst_frmDetailCost_pricelist)
#include "tst_frmDetailCost_pricelist.moc"
