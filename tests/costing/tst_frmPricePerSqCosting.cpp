/*
 * Works the price-per-square costing form as a user would, by clicks, keys and menu entries, and
 * checks what lands in its two grids, in PriceList.ini and in the job's costing block. Before each
 * test, init writes a small price list, puts shared globals back to known values and installs a
 * fixed clock and a recording printer; cleanup unloads what was opened. Tests reach the form
 * through open() or, where the pricing button matters, through the estimate form. Scripted answers
 * to message boxes have to exist before the step that asks. The later tests fake screens and
 * window frames and check where the growing form ends up.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "costing/PerSqRightGrid.h"
#include "costing/basCostingBlock.h"
#include "costing/frmPricePerSqCosting.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/files/privateprofile.h"
#include "platform/files/savefile.h"
#include "platform/help/helpviewer.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "support/AppFolder.h"
#include "support/AskedBoxes.h"
#include "support/GlyphInk.h"
#include "support/WindowPicture.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/UnloadDetailCost.h"
#include "support/TextRoom.h"
#include "platform/controls/WindowFrame.h"
#include "support/ScreenFit.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/OpenCounter.h"
#include "support/RewriteCounter.h"
#include "ui/ScriptedPrompts.h"
#include "support/GridClicks.h"
#include "support/KeyedBoxes.h"
#include "support/MenuClicks.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

// Grid rows and columns count from 0 and row 0 holds the headings, so row 1 is the first item. A
// click on column 0 of the price list moves the item to the material list; a click on another
// column opens the editor over the cell.
void clickListCell(FlexGrid *g, int row, int col)
{
    scrollAndClickCell(g, row, col, true);
}

// Selecting first makes the keys replace the old value: "9" typed over "4.25" gives "9", not
// "4.259". The text goes in key by key, so the box's own refusal of characters is tested too,
// which setting the text directly would bypass.
void type(TextBox *t, const QString &text)
{
    t->selectAll();
    QTest::keyClicks(t, text);
}

// Each section is one price list, and each Row line holds name, price and unit text parted by
// "~%". Tests rely on the order, with index 0 the pipe flashings, 1 the empty "All Materials" and
// 2 the felts, and compare the saved file byte for byte. A change here has to be carried into
// those indexes and expected bytes.
const QByteArray kList = "[Pipe flashings-vents]\r\n"
                         "Row1=1-1/2 Pipe flashing~%4.25~%each\r\n"
                         "Row2=2 Pipe flashing~%4.67~%each\r\n"
                         "Row3=3 Pipe flashing~%5.10~%each\r\n"
                         "Row4=4 Pipe flashing~%6.35~%each\r\n"
                         "Row5=Roof vent~%12.80~%each\r\n"
                         "Row6=Ridge vent 4ft~%9.95~%piece\r\n"
                         "[All Materials]\r\n"
                         "[Felts]\r\n"
                         "Row1=15# Felt~%18.50~%roll\r\n";

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. init and cleanup run around every such row, so a test can't count on
// anything an earlier one left behind.
class tst_frmPricePerSqCosting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openedByThePricingButton();
    void editAndSaveAList();
    void listWithAGapKeepsEveryItem();
    void allMaterialsOfManyListsIsQuick();
    void renameKeepsThePlace();
    void removalAndRefusedNames();
    void switchingAsksAboutChanges();
    void transferTakesOutOfViewOnly();
    void transferNeedsAClickInColumnZero();
    void materialListEditorAndAltDelete();
    void typingReplacesTheCell();
    void importFromJobCost();
    void importThatOnlyMovesRowsIsAChange();
    void uncountedMaterialCarriesItsListPrice();
    void importAfterDeletesKeepsEveryUserLine_data();
    void importAfterDeletesKeepsEveryUserLine();
    void costingBlockSurvivesSaveAndReopen();
    void jobSavedAndReopened();
    void closing_data();
    void closing();
    void clearAllAsksFirst();
    void workOrderPrints();
    void everyCaptionDrawsEveryGlyph();
    void saveTemplateBenchmark();
    void workOrderSizes();
    void workOrderWithoutPrinter();
    void templateBoxKeys();
    void popupFreezesTheEditor();
    void helpMenusAndFrame();
    void noTextIsCut();
    void frameAndControlsStayOnTheScreen_data();
    void frameAndControlsStayOnTheScreen();
    void priceListTips_data();
    void priceListTips();
    void allMaterialsRefusesTyping();
    void compressingKeepsTheMaterialListInView();
    void everyLineOfALongListIsInView_data();
    void everyLineOfALongListIsInView();
    void growingKeepsTheFrameOnTheWorkArea_data();
    void growingKeepsTheFrameOnTheWorkArea();
    void growingCentresOnTheWorkArea_data();
    void growingCentresOnTheWorkArea();

private:
    // One folder object serves the whole run, which is why init writes both ini files afresh
    // before each test.
    TempFolder m_dir;
    // Held by pointer so that cleanup can end the fixed time by destroying the object.
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Shared with Printers, so a test can still ask the device for its jobs and transcript after
    // the form has printed to it.
    std::shared_ptr<RecordingPrinterDevice> m_device;
    // Worked out at each call, so it follows gMyPath as it stands then, not as it stood when the
    // test object was made.
    QString listFile() const { return gMyPath + "/PriceList.ini"; }
    frmPricePerSqCosting *open();
};

// The globals set here outlive a form and a test, so each one that changes a result is given its
// value again. A failed check in init keeps QtTest from running the test itself.
void tst_frmPricePerSqCosting::init()
{
    QVERIFY(useAppFolder(m_dir, {"JCGrid.ini", "rtfTemp.rtf"}));
    putFile(listFile(), kList);
    // Index 0 makes the form open on the first section, "Pipe flashings-vents"; tests that need
    // another starting list overwrite this file before they call open().
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=0\r\n");
    gFirstRun = false;
    gSaveByMode = 1;
    gDetailPricingMode = false;
    gSavedBidLoaded = false;
    gAutoFlashDataUpdates = false;
    // The expected totals rest on these two settings: a count of 24.3 is rounded up to 25, and
    // without sales tax 25 at 30 comes to 750.00.
    gRoundUpMaterials = true;
    gAddSalesTax = false;
    gDetailCostData.clear();
    gJobKeepsCostingSettings = false;
    // This state belongs to a single shared object and not to the form, so unloading the form is
    // no substitute for clearing it. The same goes for the record of imported lines below.
    PerSqCostingState::instance() = {};
    PerSqRightGrid::gPerSqImportedLines.clear();
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    // One fake printer is enough for the form to find a printer and print, with the output kept in
    // memory for the test to read.
    m_device = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_device);
}

// Undoes what would leak into the next test. The metrics go back to their defaults because some
// tests fake the maximised height, and leftover forms are unloaded with No as the answer to their
// questions, so a test may end with unsaved changes.
void tst_frmPricePerSqCosting::cleanup()
{
    PerSqCostingState::instance() = {};
    frmPricePerSqCosting::setMetrics({});
    unloadDetailCostAnsweringNo(4);
    // Qt deletes a widget given to deleteLater only when its event is handled, and no event loop
    // runs between tests. Without this flush a form of this test could still exist when the next
    // one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Sizes are in device-independent pixels. The second row is the tighter one, because scaling
// leaves only 640 pixels of height for the same controls.
void tst_frmPricePerSqCosting::frameAndControlsStayOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    // 1280x800 at a 1.25 scale, in device-independent pixels.
    QTest::newRow("1280x800 at 120 dpi") << QSize(1024, 640);
}

// With a window manager's frame the window and its controls lie on the work
// area; its grids give up rows for it.
void tst_frmPricePerSqCosting::frameAndControlsStayOnTheScreen()
{
    QFETCH(QSize, screen);
    const ScreenFit::FramedScreen framed(screen);
    const QRect &area = framed.area;
    frmPricePerSqCosting *w = open();
    // Layout and resize events are handled first, so the positions measured next are the final
    // ones.
    QCoreApplication::processEvents();
    // One line comes back for each thing that sticks out; joined, they become the failure message,
    // so a failure names every offender at once.
    const QStringList off = ScreenFit::offScreen(w, area);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

// Forms keeps the form, so callers don't delete it. They unload it through Forms::tryUnload or
// leave that to cleanup, and after an unload the returned pointer must not be used again.
frmPricePerSqCosting *tst_frmPricePerSqCosting::open()
{
    auto *w = Forms::get<frmPricePerSqCosting>();
    w->show();
    return w;
}

// Follows the whole way in and out: the customer's fields on the estimate feed the title and the
// map button's tip, the estimate hides while the costing form shows, and Esc swaps the two back.
void tst_frmPricePerSqCosting::openedByThePricingButton()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->txtFname->setText("Ann");
    desk->txtLname->setText("Lee");
    desk->txtAddress->setText("12 Oak St");
    desk->txtCity->setText("Salem");
    desk->cmdPricingMethod_Click();
    // Looked up by name because the button opens the form itself and hands nothing back; the cast
    // gives null when no such form is loaded.
    auto *w = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!desk->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Ann Lee,  12 Oak St,  Salem"));
    QCOMPARE(w->cmdToolBar[3]->ToolTipText(), QStringLiteral("Get a map to:\r\n12 Oak St,  Salem"));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Lee"));
    QCOMPARE(gCostingFormName, QStringLiteral("frmPricePerSqCosting"));
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Pipe flashings-vents"));
    // Six items and the heading row make 7. The material list starts with 28 empty lines under its
    // heading, hence 29.
    QCOMPARE(w->LeftGrid->Rows(), 7);
    QCOMPARE(w->RightGrid->Rows(), 29);
    // The widths are given in twips but a widget is sized in whole pixels, so a difference of less
    // than one pixel is allowed.
    QVERIFY(qAbs(Width(w->LeftGrid) - 5390) < TwipsPerPixel);
    QVERIFY(qAbs(Width(w->RightGrid) - 4790) < TwipsPerPixel);
    // The last row of the material list stays in view.
    QVERIFY(Top(w->RightGrid) + Height(w->RightGrid) <= pixelsToTwips(w->centralWidget()->height()));
    // Esc hides it and brings the estimate back.
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QVERIFY(desk->isVisible());
    // Still being found shows that Esc only hides the form: the lists on it stay loaded for the
    // next time it is opened.
    QVERIFY(Forms::find("frmPricePerSqCosting"));
}

// The worked price-list example, typed: three rows removed, a price changed,
// a row added, saved byte for byte.
void tst_frmPricePerSqCosting::editAndSaveAList()
{
    // Pins the starting size; the 210 bytes expected at the end hold only for this exact list.
    QCOMPARE(kList.size(), 281);
    frmPricePerSqCosting *w = open();
    // The rows below close up after each removal, so clicking row 2 three times removes the 2, 3
    // and 4 inch flashings in turn. What stays is the heading, the 1-1/2 inch flashing and the two
    // vents: 4 rows.
    for (int k = 0; k < 3; ++k) {
        clickListCell(w->LeftGrid, 2, 1);
        QVERIFY(w->txtLeftGrid->isVisible());
        // Built afresh for each pass, so that each removal has its own Yes and the count of one
        // box belongs to that removal alone.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        QTest::keyClick(w->txtLeftGrid, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Remove this row?"));
    }
    QCOMPARE(w->LeftGrid->Rows(), 4);
    QVERIFY(w->mPriceListChanged);
    clickListCell(w->LeftGrid, 2, 2);
    type(w->txtLeftGrid, "13.4x0"); // the letter is refused
    // Going to another cell is what writes the typed price into row 2. It also puts the editor in
    // the last column of the last row, where Return has to add a row.
    clickListCell(w->LeftGrid, 3, 3);
    QCOMPARE(w->LeftGrid->TextMatrix(2, 2), QStringLiteral("13.40"));
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return); // past the last row: a new one
    QCOMPARE(w->LeftGrid->Rows(), 5);
    QCOMPARE(w->LeftGrid->Row(), 4);
    QCOMPARE(w->LeftGrid->Col(), 1);
    // The name holds the very "~%" that parts the fields in the file. It is saved as "~\%", which
    // keeps the name from being read back as two fields.
    type(w->txtLeftGrid, "Lead boot 3~%4 in");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    type(w->txtLeftGrid, "11");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QCOMPARE(w->LeftGrid->Col(), 3);
    // The new row's unit text is still empty when the list is saved, so its line ends in a bare
    // "~%": the third field is kept even when there is nothing in it.
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    const QByteArray saved = fileBytes(listFile());
    QCOMPARE(saved, QByteArray("[Pipe flashings-vents]\r\n"
                               "Row1=1-1/2 Pipe flashing~%4.25~%each\r\n"
                               "Row2=Roof vent~%13.40~%each\r\n"
                               "Row3=Ridge vent 4ft~%9.95~%piece\r\n"
                               "Row4=Lead boot 3~\\%4 in~%11~%\r\n"
                               "[All Materials]\r\n"
                               "[Felts]\r\n"
                               "Row1=15# Felt~%18.50~%roll\r\n"));
    QCOMPARE(saved.size(), 210);
    QCOMPARE(w->lblMsg->Caption(), QStringLiteral("Pipe flashings-vents Saved "));
    QVERIFY(!w->mPriceListChanged);
}

// A hand-edited list whose numbers skip: every item shows, in the order of
// its number, and an edit saved keeps them all.
void tst_frmPricePerSqCosting::listWithAGapKeepsEveryItem()
{
    putFile(listFile(), "[Vents]\r\nRow1=Roof vent~%12.80~%each\r\nRow2=Ridge vent~%9.95~%piece\r\n"
                        "Row7=Boot~%3~%each\r\nRow4=Turbine~%40~%each\r\n[All Materials]\r\n");
    // The file has Row7 before Row4. Sorted by number the items are 1, 2, 4 and 7, so Turbine
    // shows in row 3 and Boot in row 4, and the save numbers them 1 to 4 without a gap.
    frmPricePerSqCosting *w = open();
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Vents"));
    QCOMPARE(w->LeftGrid->Rows(), 5);
    for (auto [r, material] : {std::pair{1, "Roof vent"}, {2, "Ridge vent"}, {3, "Turbine"}, {4, "Boot"}})
        QCOMPARE(w->LeftGrid->TextMatrix(r, 1), QString::fromLatin1(material));
    clickListCell(w->LeftGrid, 4, 2);
    type(w->txtLeftGrid, "3.50");
    QTest::keyClick(w->txtLeftGrid, Qt::Key_Return);
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(fileBytes(listFile()), QByteArray("[Vents]\r\nRow1=Roof vent~%12.80~%each\r\nRow2=Ridge vent~%9.95~%piece\r\n"
                                               "Row3=Turbine~%40~%each\r\nRow4=Boot~%3.50~%each\r\n[All Materials]\r\n"));
}

// 8,000 lists of one line took seconds: each list read the whole file again.
void tst_frmPricePerSqCosting::allMaterialsOfManyListsIsQuick()
{
    // "All Materials" comes first here, so it is index 0 and the lists start at index 1.
    QByteArray file = "[All Materials]\r\n";
    for (int s = 1; s <= 8000; ++s)
        file += "[List " + QByteArray::number(s) + "]\r\nRow1=Material " + QByteArray::number(s) + "~%1.00~%each\r\n";
    putFile(listFile(), file);
    // Opening on a short list keeps the big load out of open(), so it happens inside the measured
    // step.
    putFile(gMyPath + "/Appsettings.ini", "[PriceList]\r\nPriceListIndex=1\r\n");
    frmPricePerSqCosting *w = open();
    // The file is opened once; the time against one read of the whole file
    // is a benchmark's figure.
    int mostOpens = 0;
    const FloorAndWork figures =
        bestOfEach([&] { return nsOf([&] { privateprofile::GetPrivateProfileAllKeyValues(listFile()); }); },
                   [&] {
                       // A new counter for each run counts the opens of that one load.
                       OpenCounter opens(listFile());
                       const qint64 ns = nsOf([&] { w->CboTemplates->setListIndex(0); });
                       // Keeping the highest count means that a single run which opens the file
                       // twice fails the check below, even when the others open it once.
                       mostOpens = std::max(mostOpens, opens.take());
                       return ns;
                   });
    BENCH_FIGURE("one read of the file against All Materials: " + figures.text(), figures.ratio(), 100);
    QCOMPARE(mostOpens, 1);
    // One row for each of the 8,000 lists and the heading. Reading the last row as well shows that
    // the end of the file was reached.
    QCOMPARE(w->LeftGrid->Rows(), 8001);
    QCOMPARE(w->LeftGrid->TextMatrix(8000, 1), QStringLiteral("Material 8000"));
    QCOMPARE(fileBytes(listFile()), file);
}

// A rename keeps the section's place, so the remembered position stays right.
void tst_frmPricePerSqCosting::renameKeepsThePlace()
{
    frmPricePerSqCosting *w = open();
    // The rename asks through a prompt and not a message box, so its answer is scripted with the
    // other helper.
    ScriptedPrompts prompts({QStringLiteral("Yes")});
    w->CboTemplates->setText("  Vents  ");
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(w->CboTemplates->List(0), QStringLiteral("Vents"));
    QCOMPARE(w->CboTemplates->ListIndex(), 0);
    // Only the heading of the section changes, with the blanks around the typed name gone. The
    // rows and the lists after it keep their bytes and their order, which is what keeps index 0
    // pointing at the same list.
    QCOMPARE(fileBytes(listFile()), QByteArray(kList).replace("[Pipe flashings-vents]", "[Vents]"));
    // The position is checked after the unload, when the form has had its chance to write it.
    QVERIFY(Forms::tryUnload(w));
    QVERIFY(fileBytes(gMyPath + "/Appsettings.ini").contains("[PriceList]\r\nPriceListIndex=0\r\n"));
}

// Three names are refused with the file left as it was, then an empty name removes the current
// list after a question. The refused ones are a name in brackets, one that starts with a
// semicolon, and "All Materials" in any case of letters, here lower case.
void tst_frmPricePerSqCosting::removalAndRefusedNames()
{
    frmPricePerSqCosting *w = open();
    for (const char *name : {"[x]", ";x", "all materials"}) {
        ScriptedMessageBoxes boxes;
        w->CboTemplates->setText(QString::fromLatin1(name));
        w->cmdSaveGrid_Click();
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Price list name"));
        QCOMPARE(fileBytes(listFile()), kList);
    }
    // An empty name stands for removing the section, so the Yes confirms a removal and not a save.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    w->CboTemplates->setText("");
    w->cmdSaveGrid_Click();
    QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("Confirm Section Removal"));
    QCOMPARE(fileBytes(listFile()), QByteArray("[All Materials]\r\n[Felts]\r\nRow1=15# Felt~%18.50~%roll\r\n"));
    // "All Materials" and "Felts" are left, so index 0, chosen next, is now "All Materials".
    QCOMPARE(w->CboTemplates->ListCount(), 2);
    // "All Materials" is never written, closing questions included.
    w->CboTemplates->setListIndex(0);
    QVERIFY(w->RetainGrid);
    // Called directly because the save button is disabled on "All Materials"; the method has to
    // leave the file alone by itself as well.
    w->cmdSaveGrid_Click();
    QCOMPARE(fileBytes(listFile()), QByteArray("[All Materials]\r\n[Felts]\r\nRow1=15# Felt~%18.50~%roll\r\n"));
}

// Choosing another list after an edit asks first; Cancel keeps the edit.
void tst_frmPricePerSqCosting::switchingAsksAboutChanges()
{
    frmPricePerSqCosting *w = open();
    clickListCell(w->LeftGrid, 1, 2);
    type(w->txtLeftGrid, "9");
    // Leaving the cell puts the 9 into the grid and sets mPriceListChanged, the mark that makes
    // the switch below ask.
    clickListCell(w->LeftGrid, 2, 2);
    QVERIFY(w->mPriceListChanged);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        w->CboTemplates->setListIndex(2);
        QCOMPARE(boxes.asked().value(0).title, QStringLiteral("Save changes to your Price List ? "));
    }
    // Cancel has to undo the choice in the box too. If the box showed "Felts" over the flashings,
    // a later save could put these rows under the wrong name.
    QCOMPARE(w->CboTemplates->ListIndex(), 0);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 2), QStringLiteral("9"));
    {
        // Yes saves the old list under its own name first and then loads the new one, so the grid
        // shows the felt while the file has the 9.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        w->CboTemplates->setListIndex(2);
    }
    QCOMPARE(w->LeftGrid->TextMatrix(1, 1), QStringLiteral("15# Felt"));
    QVERIFY(fileBytes(listFile()).contains("Row1=1-1/2 Pipe flashing~%9~%each\r\n"));
    QVERIFY(!w->mPriceListChanged);
}

// A moved item leaves the view; a save writes it back at its place.
void tst_frmPricePerSqCosting::transferTakesOutOfViewOnly()
{
    // Roof vent is in row 5. The click moves it with a unit count of 1 into the first free line of
    // the material list, and the view shrinks from 7 rows to 6.
    frmPricePerSqCosting *w = open();
    clickListCell(w->LeftGrid, 5, 0);
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), QStringLiteral("1"));
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Roof vent"));
    QCOMPARE(w->LeftGrid->Rows(), 6);
    QVERIFY(w->mGridsAreDirty);
    // A duplicate asks; No moves nothing.
    {
        // Only a No is scripted. Row 2 of the material list staying empty proves that the refused
        // duplicate left nothing behind.
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        w->CboTemplates->setListIndex(0); // the list again, Roof vent back in view
        clickListCell(w->LeftGrid, 5, 0);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Add duplicate item to material list?"));
        QCOMPARE(w->RightGrid->TextMatrix(2, 2), QString());
    }
    clickListCell(w->LeftGrid, 1, 0);
    QCOMPARE(w->RightGrid->TextMatrix(2, 2), QStringLiteral("1-1/2 Pipe flashing"));
    // The 1-1/2 inch flashing has just left the view, so row 1 now shows the 2 inch one. The file
    // must therefore get 4.50 in Row2, with the hidden item still in Row1 at 4.25; numbering by
    // what is in view would overwrite the wrong item.
    clickListCell(w->LeftGrid, 1, 2);
    type(w->txtLeftGrid, "4.50");
    QTest::mouseClick(w->cmdSaveGrid, Qt::LeftButton);
    QVERIFY(fileBytes(listFile()).startsWith("[Pipe flashings-vents]\r\n"
                                             "Row1=1-1/2 Pipe flashing~%4.25~%each\r\n"
                                             "Row2=2 Pipe flashing~%4.50~%each\r\n"
                                             "Row3=3 Pipe flashing~%5.10~%each\r\n"));
}

// Enter in column 0, or code that opens the editor there, moves nothing.
void tst_frmPricePerSqCosting::transferNeedsAClickInColumnZero()
{
    frmPricePerSqCosting *w = open();
    clickListCell(w->LeftGrid, 5, 0);
    QCOMPARE(w->LeftGrid->Rows(), 6);
    w->LeftGrid->setRow(2);
    // Opens the editor from code with no mouse click behind it. Both grids have to stay as the one
    // real click left them, 6 rows on the left and one filled line on the right.
    w->ProcessLeftGrid(QStringLiteral("ClickKey"));
    QCOMPARE(w->LeftGrid->Rows(), 6);
    QCOMPARE(w->RightGrid->TextMatrix(2, 2), QString());
    // The button with no item chosen says so and still marks the list.
    ScriptedMessageBoxes boxes;
    // The move above has already set the mark, so it is cleared to show that the button sets it
    // again. Row 0 is the heading, which counts as no item chosen.
    w->mGridsAreDirty = false;
    w->LeftGrid->setRow(0);
    QTest::mouseClick(w->cmdTransfer, Qt::LeftButton);
    QCOMPARE(boxes.asked().value(0).prompt, QStringLiteral("No Item Selected"));
    QVERIFY(w->mGridsAreDirty);
}

// Walks the material list's editor in the order a user fills it: Return goes from units to
// description and then to the units of the next row. Alt+Delete and the growth of the list at its
// foot follow.
void tst_frmPricePerSqCosting::materialListEditorAndAltDelete()
{
    frmPricePerSqCosting *w = open();
    clickListCell(w->RightGrid, 1, 1);
    QVERIFY(w->txtRightGrid->isVisible());
    QTest::keyClicks(w->txtRightGrid, "2a5"); // letters are refused in Units
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), QStringLiteral("25"));
    QCOMPARE(w->RightGrid->Col(), 2);
    // The costing block parts its cells by tabs, so a tab kept inside a description would shift
    // the cells after it when the job is read back.
    QTest::keyClicks(w->txtRightGrid, "Shingles\tplain");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2).contains(u'\t'), false);
    QCOMPARE(w->RightGrid->Row(), 2);
    QCOMPARE(w->RightGrid->Col(), 1);
    QVERIFY(w->mGridsAreDirty);
    // Alt+Delete removes the row whatever the tax setting, and marks the list.
    w->mGridsAreDirty = false;
    clickListCell(w->RightGrid, 1, 1);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QTest::keyClick(w->txtRightGrid, Qt::Key_Delete, Qt::AltModifier);
    // One row gone from 29. The empty second line has moved up, which is why row 1 has no
    // description any more.
    QCOMPARE(w->RightGrid->Rows(), 28);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QString());
    QVERIFY(w->mGridsAreDirty);
    // A click on the description of the last row appends a row.
    const int rows = w->RightGrid->Rows();
    // Rows are counted from 0, so rows - 1 is the last one and the appended row has the old count
    // as its number.
    clickListCell(w->RightGrid, rows - 1, 2);
    QCOMPARE(w->RightGrid->Rows(), rows + 1);
    QCOMPARE(w->RightGrid->Row(), rows);
}

// An import that counts nothing to add still empties its own rows and moves
// the user's rows up: the list has changed, and New then asks about it.
void tst_frmPricePerSqCosting::importThatOnlyMovesRowsIsAChange()
{
    putFile(listFile(), "[Shingles]\r\nRow1=Shingles~%30~%sq\r\n[All Materials]\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The estimate's line holds a name and a count; the import matches the name with the price
    // lists and rounds 24.3 up.
    desk->Grid->setTextMatrix(1, 1, "Shingles");
    desk->Grid->setTextMatrix(1, 2, "24.3");
    frmPricePerSqCosting *w = open();
    w->RightGrid->setTextMatrix(1, 1, "1");
    w->RightGrid->setTextMatrix(1, 2, "Drip edge");
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Shingles"));
    QCOMPARE(w->RightGrid->TextMatrix(2, 2), QStringLiteral("Drip edge"));
    w->mGridsAreDirty = false; // as a save leaves it
    // An empty count takes the line out of the next import. Its old row has to go and Drip edge
    // moves from row 2 back to row 1, a change although nothing was added.
    desk->Grid->setTextMatrix(1, 2, QString()); // no longer counted
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Drip edge"));
    QCOMPARE(w->RightGrid->TextMatrix(2, 2), QString());
    QVERIFY(w->mGridsAreDirty);
    // A single No is scripted and one box is expected: New asks about the list once and goes on.
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    desk->cmdToolBar_Click(1); // New
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save work order ?"));
}

// A material whose row has no divisor counts nothing: "Add from Job Cost"
// lists it with the price list's price and no units, and no total until
// the user counts it; a counted line beside it is priced as ever.
void tst_frmPricePerSqCosting::uncountedMaterialCarriesItsListPrice()
{
    putFile(listFile(), "[Shakes]\r\nRow1=Heavy shakes~%192.50~%sq\r\nRow2=Starter shakes~%48.00~%bundle\r\n"
                        "[All Materials]\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The second material leaves both of its numbers empty, so there is nothing to count it by.
    // The first is complete and serves as the control.
    const QList<QStringList> rows{{"Heavy shakes", "24", "100"}, {"Starter shakes", "", ""}};
    // Lines past the two materials are blanked, so that nothing else on the estimate can take part
    // in the import.
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 3; ++c)
            desk->Grid->setTextMatrix(r, c, r <= rows.size() ? rows[r - 1][c - 1] : QString());
    frmPricePerSqCosting *w = open();
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    FlexGrid *g = w->RightGrid;
    auto rowAt = [g](int r) {
        return QStringList{g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3), g->TextMatrix(r, 4)};
    };
    // 24 at 192.50 makes 4620.00. The next row has its price of 48.00 but neither units nor total,
    // since a 0 there would read as a counted amount.
    QCOMPARE(rowAt(1), (QStringList{"24", "Heavy shakes", "192.50", "4620.00"}));
    QCOMPARE(rowAt(2), (QStringList{"", "Starter shakes", "48.00", ""}));
    QCOMPARE(rowAt(3), (QStringList{"", "", "", ""}));
}

// The two cases differ in what is left for the next import to find: two of its own lines, or none,
// where the user's lines have moved up to the very top.
void tst_frmPricePerSqCosting::importAfterDeletesKeepsEveryUserLine_data()
{
    QTest::addColumn<int>("deleted");
    QTest::newRow("the first imported line deleted") << 1;
    QTest::newRow("every imported line deleted") << 3;
}

// "Add from Job Cost" writes three lines; two lines of the user's own are
// typed below them; imported lines are deleted by Alt+Delete (Yes, by key);
// the next "Add from Job Cost" writes the three again above the user's
// lines, every one of which is still there, once, in its order.
void tst_frmPricePerSqCosting::importAfterDeletesKeepsEveryUserLine()
{
    QFETCH(int, deleted);
    putFile(listFile(), "[Shingles]\r\nRow1=Shingles~%30~%sq\r\nRow2=Ridge cap~%52.5~%\r\n"
                        "Row3=Starter~%41~%\r\n[All Materials]\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The counts 24.3, 2.64 and 3.2 round up to 25, 3 and 4, which gives 750.00, 157.50 and 164.00
    // at the list prices. "Ridge Cap" matches the list's "Ridge cap" whatever the case, and the
    // estimate's spelling is the one shown.
    const QList<std::pair<QString, QString>> lines{{"Shingles", "24.3"}, {"Ridge Cap", "2.64"}, {"Starter", "3.2"}};
    for (int r = 1; r <= 8; ++r) {
        desk->Grid->setTextMatrix(r, 1, r <= lines.size() ? lines[r - 1].first : QString());
        desk->Grid->setTextMatrix(r, 2, r <= lines.size() ? lines[r - 1].second : QString());
    }
    frmPricePerSqCosting *w = open();
    FlexGrid *g = w->RightGrid;
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    const QList<QStringList> imported{{"25", "Shingles", "30", "750.00"},
                                      {"3", "Ridge Cap", "52.5", "157.50"},
                                      {"4", "Starter", "41", "164.00"}};
    auto rowAt = [g](int r) {
        return QStringList{g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3), g->TextMatrix(r, 4)};
    };
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(rowAt(r), imported[r - 1]);
    clickListCell(g, 4, 1);
    // Return goes from units to description and then to the next row's units, so the four strings
    // fill two lines with no further click.
    for (const char *typed : {"6", "Drip edge", "2", "Roof vent"}) {
        QTest::keyClicks(w->txtRightGrid, typed);
        QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    }
    const QList<QStringList> own{{"6", "Drip edge", "", ""}, {"2", "Roof vent", "", ""}};
    QCOMPARE(rowAt(4), own[0]);
    QCOMPARE(rowAt(5), own[1]);
    // The lines close up after each removal, so row 1 is the next imported line each time.
    for (int n = 0; n < deleted; ++n) {
        clickListCell(g, 1, 1);
        KeyedBoxes yes({Qt::Key_Y});
        QTest::keyClick(w->txtRightGrid, Qt::Key_Delete, Qt::AltModifier);
        QCOMPARE(yes.prompts(), QStringList{QStringLiteral("Remove this row?")});
    }
    // The user's first line moves up by one for each removal: from row 4 to row 3 after one, to
    // row 1 after three. An import that went by the old row numbers would take it for a line of
    // its own.
    QCOMPARE(rowAt(4 - deleted), own[0]);

    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(rowAt(r), imported[r - 1]);
    QCOMPARE(rowAt(4), own[0]);
    QCOMPARE(rowAt(5), own[1]);
    // The rest must be empty, or a user's line could have been copied and still pass the checks
    // above.
    for (int r = 6; r < g->Rows(); ++r)
        QCOMPARE(rowAt(r), QStringList({"", "", "", ""}));
    QVERIFY(g->Rows() >= 29 - deleted);

    // Once more, nothing changed: the same list.
    auto whole = [&] {
        QList<QStringList> rows;
        for (int r = 1; r < g->Rows(); ++r)
            rows << rowAt(r);
        return rows;
    };
    // The whole grid is compared and not just the filled rows, so a third import that added or
    // dropped even an empty row would show.
    const QList<QStringList> once = whole();
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QCOMPARE(whole(), once);
}

// A clicked cell's value is replaced by what is typed; End edits in place.
void tst_frmPricePerSqCosting::typingReplacesTheCell()
{
    frmPricePerSqCosting *w = open();
    // Written straight into the grid, so the editor finds old values to replace without any typing
    // beforehand.
    w->RightGrid->setTextMatrix(1, 1, QStringLiteral("15"));
    w->RightGrid->setTextMatrix(1, 2, QStringLiteral("35yr Certainteed"));
    clickListCell(w->RightGrid, 1, 1);
    QTest::keyClicks(w->txtRightGrid, "20");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), QStringLiteral("20"));
    QCOMPARE(w->RightGrid->Col(), 2);
    QCOMPARE(w->txtRightGrid->Text(), QStringLiteral("35yr Certainteed"));
    // The text is selected when the editor reaches the cell, and the next key would replace it.
    // End drops the selection and puts the caret behind the text, so the typed words are added.
    QTest::keyClick(w->txtRightGrid, Qt::Key_End);
    QTest::keyClicks(w->txtRightGrid, " shingles");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("35yr Certainteed shingles"));
}

// Covers matching, rounding and placing together. The list's "  shingles  " still matches
// "Shingles" in spite of blanks and case, and Starter, counted as 0, is not listed at all.
void tst_frmPricePerSqCosting::importFromJobCost()
{
    putFile(listFile(), "[Shingles]\r\nRow1=  shingles  ~%30~%sq\r\nRow2=Ridge cap~%52.5~%\r\n[All Materials]\r\n");
    TEGDESK *desk = Forms::get<TEGDESK>();
    const QList<std::pair<QString, QString>> lines{{"Shingles", "24.3"}, {"Ridge Cap", "2.64"}, {"Starter", "0"}};
    for (int r = 1; r <= 8; ++r) {
        desk->Grid->setTextMatrix(r, 1, r <= lines.size() ? lines[r - 1].first : QString());
        desk->Grid->setTextMatrix(r, 2, r <= lines.size() ? lines[r - 1].second : QString());
    }
    frmPricePerSqCosting *w = open();
    w->RightGrid->setTextMatrix(1, 1, "1");
    w->RightGrid->setTextMatrix(1, 2, "Drip edge");
    // An edit on screen is not lost by the import.
    clickListCell(w->LeftGrid, 1, 3);
    // The editor is left open on purpose: the import has to keep a text that has not been put into
    // the grid by leaving the cell.
    type(w->txtLeftGrid, "per square");
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Shingles"));
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), QStringLiteral("25"));
    QCOMPARE(w->RightGrid->TextMatrix(1, 4), QStringLiteral("750.00"));
    QCOMPARE(w->RightGrid->TextMatrix(2, 1), QStringLiteral("3"));
    QCOMPARE(w->RightGrid->TextMatrix(2, 2), QStringLiteral("Ridge Cap"));
    QCOMPARE(w->RightGrid->TextMatrix(3, 2), QStringLiteral("Drip edge"));
    QVERIFY(w->mGridsAreDirty);
    // Imported again, the two lines take their own places, not the user's.
    QStringList shown;
    // Four rows take in the two imported lines, the user's one and the empty line after them, so a
    // second Drip edge or a doubled import would be seen.
    for (int r = 1; r <= 4; ++r)
        shown << w->RightGrid->TextMatrix(r, 2);
    QCOMPARE(shown, (QStringList{"Shingles", "Ridge Cap", "Drip edge", ""}));
    QTest::mouseClick(w->cmdAddToMaterialList, Qt::LeftButton);
    QStringList again;
    for (int r = 1; r <= 4; ++r)
        again << w->RightGrid->TextMatrix(r, 2);
    QCOMPARE(again, shown);
    QCOMPARE(w->LeftGrid->TextMatrix(1, 3), QStringLiteral("per square"));
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Shingles"));
}

// The list goes into the job's costing block on save and comes back on open.
void tst_frmPricePerSqCosting::costingBlockSurvivesSaveAndReopen()
{
    // The hooks let the estimate save and load this list without knowing the form. They have to be
    // installed before jobFileHooks() is used below.
    basCostingBlock::InstallCostingBlockHooks();
    frmPricePerSqCosting *w = open();
    w->mGridsAreDirty = true;
    w->RightGrid->setTextMatrix(1, 1, "25");
    w->RightGrid->setTextMatrix(1, 2, "Shingles");
    w->RightGrid->setTextMatrix(1, 3, "30");
    w->RightGrid->setTextMatrix(1, 4, "750.00");
    w->RightGrid->setTextMatrix(2, 1, "1");
    w->RightGrid->setTextMatrix(2, 2, "Ridge Cap");
    // Saving takes two steps: the first builds the block and the second reports that the file
    // holds it. The changed mark falls only at the second, so a file that fails to be written
    // leaves the list marked as unsaved.
    TEGDESK::jobFileHooks().saveCostingBlock(false);
    QVERIFY(w->mGridsAreDirty); // until the file holds it
    TEGDESK::jobFileHooks().costingBlockWritten(false);
    QCOMPARE(gDetailCostData.size(), 213);
    QVERIFY(gDetailCostData.startsWith("000185||DATASTART:\tUnits\tMaterial\t\t\r\t25\tShingles\t30\t750.00\r"));
    QVERIFY(!w->mGridsAreDirty);
    const QString block = gDetailCostData;
    QVERIFY(Forms::tryUnload(w));
    // The old form is really deleted here, so the one found after loading must be new and its rows
    // must come from the block.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Put back from the copy, so that the test does not depend on what unloading the form does to
    // the global.
    gDetailCostData = block;
    TEGDESK::jobFileHooks().processCostingBlock(false);
    auto *back = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QVERIFY(back);
    // Opening a job fills the form without showing it; the user is still on the estimate.
    QVERIFY(!back->isVisible());
    QCOMPARE(back->RightGrid->TextMatrix(2, 2), QStringLiteral("Ridge Cap"));
    QCOMPARE(back->RightGrid->TextMatrix(1, 4), QStringLiteral("750.00"));
    QCOMPARE(back->RightGrid->Rows(), 29);
}

// Through the estimate's own Save and Open: the list travels with the job.
void tst_frmPricePerSqCosting::jobSavedAndReopened()
{
    basCostingBlock::InstallCostingBlockHooks();
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    desk->txtLname->setText("Lee");
    desk->txtFname->setText("Ann");
    desk->txtAddress->setText("12 Oak St");
    desk->OptPerSqPricing->setValue(true);
    QVERIFY(!gDetailPricingMode);
    // The form is reached through the estimate's button, so the job and its material list belong
    // together as they do in use.
    desk->cmdPricingMethod_Click();
    auto *w = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QVERIFY(w && w->isVisible());
    clickListCell(w->LeftGrid, 6, 0);
    clickListCell(w->RightGrid, 2, 1);
    QTest::keyClicks(w->txtRightGrid, "3");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QTest::keyClicks(w->txtRightGrid, "Drip edge");
    QTest::keyClick(w->txtRightGrid, Qt::Key_Return);
    QVERIFY(w->mGridsAreDirty);
    QString file = QStringLiteral("Lee.bid");
    {
        // No answer is scripted, as neither the save here nor the open below is expected to ask.
        ScriptedMessageBoxes boxes;
        QVERIFY(desk->FileSave(file, false));
    }
    QVERIFY(!w->mGridsAreDirty);
    QVERIFY(gDetailCostData.size() > 185);
    const QString before = w->RightGrid->Clip();
    QVERIFY(Forms::tryUnload(w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Shows that the form is gone, so that what is found after FileOpen was built from the file.
    QVERIFY(!Forms::find("frmPricePerSqCosting"));
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(desk->FileOpen(file));
    }
    auto *back = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QVERIFY(back);
    QCOMPARE(back->RightGrid->TextMatrix(1, 2), QStringLiteral("Ridge vent 4ft"));
    QCOMPARE(back->RightGrid->TextMatrix(2, 1), QStringLiteral("3"));
    QCOMPARE(back->RightGrid->TextMatrix(2, 2), QStringLiteral("Drip edge"));
    // A list just read from its file is not a change. Were it marked, closing the job at once
    // would ask about saving.
    QVERIFY(!back->mGridsAreDirty);
}

// The close box hides the form when there is something to keep, a saved job or a list just saved
// by Yes, and unloads it otherwise. Closing by code unloads even for a saved job. Cancel leaves
// the form loaded and showing either way.
void tst_frmPricePerSqCosting::closing_data()
{
    QTest::addColumn<bool>("byCode");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("savedBid");
    QTest::addColumn<int>("answer"); // to "Save work order ?"; 0: not asked
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("shown");
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No), cancel = int(MsgBoxResult::Cancel);
    QTest::newRow("close box, saved, clean: hidden") << false << false << true << 0 << true << false;
    QTest::newRow("close box, new, clean: unloaded") << false << false << false << 0 << false << false;
    QTest::newRow("close box, dirty, cancel") << false << true << false << cancel << true << true;
    QTest::newRow("close box, dirty, no, new job") << false << true << false << no << false << false;
    QTest::newRow("close box, dirty, no, saved job") << false << true << true << no << true << false;
    QTest::newRow("close box, dirty, yes: hidden") << false << true << false << yes << true << false;
    QTest::newRow("by code, saved, clean: unloaded") << true << false << true << 0 << false << false;
    QTest::newRow("by code, dirty, no") << true << true << true << no << false << false;
    QTest::newRow("by code, dirty, cancel") << true << true << true << cancel << true << true;
}

// One test serves both ways of closing: through Forms::tryUnload and through the window's close
// box, imitated by close().
void tst_frmPricePerSqCosting::closing()
{
    QFETCH(bool, byCode);
    QFETCH(bool, dirty);
    QFETCH(bool, savedBid);
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    QFETCH(bool, shown);
    Forms::get<TEGDESK>();
    frmPricePerSqCosting *w = open();
    w->mGridsAreDirty = dirty;
    gSavedBidLoaded = savedBid;
    // Where a question is due, a Cancel stands ready behind the first answer for any further box.
    // Where none is due the list is empty.
    ScriptedMessageBoxes boxes(answer ? QList<MsgBoxResult>{MsgBoxResult(answer), MsgBoxResult::Cancel}
                                      : QList<MsgBoxResult>{});
    if (byCode) {
        Forms::tryUnload(w);
    } else {
        w->close();
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(countTitled(boxes, "Save work order ?"), answer ? 1 : 0);
    // w may point to a deleted form by now, so it is not touched again and the form is looked up
    // by name.
    auto *now = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QCOMPARE(now != nullptr, loaded);
    if (now)
        QCOMPARE(now->isVisible(), shown);
}

// The estimate's New asks the material list's question before clearing, and
// a Cancel keeps the estimate and the list.
void tst_frmPricePerSqCosting::clearAllAsksFirst()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    frmPricePerSqCosting *w = open();
    // Stands for the estimate itself: if clearall emptied the fields before asking, the name would
    // be gone although the user chose Cancel.
    desk->txtLname->setText("Lee");
    w->RightGrid->setTextMatrix(1, 2, "Shingles");
    w->mGridsAreDirty = true;
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        desk->clearall();
        QCOMPARE(boxes.asked().value(0).title, QStringLiteral("Save work order ?"));
    }
    QCOMPARE(desk->txtLname->Text(), QStringLiteral("Lee"));
    QVERIFY(Forms::find("frmPricePerSqCosting"));
    QCOMPARE(w->RightGrid->TextMatrix(1, 2), QStringLiteral("Shingles"));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        desk->clearall();
    }
    // After No the form is unloaded and not just emptied; the deletion has to be carried out
    // before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::find("frmPricePerSqCosting"));
}

// Printing shows the work order grid in place of the material list for a moment and takes a
// picture of the window. The test checks the picture while it is being printed, and afterwards
// that the window is back as it was.
void tst_frmPricePerSqCosting::workOrderPrints()
{
    Forms::get<TEGDESK>()->txtLname->setText("Lee");
    frmPricePerSqCosting *w = open();
    // Fills all 28 lines, so the last row of the work order has to be copied and fitted in as
    // well.
    for (int r = 1; r < 29; ++r)
        w->RightGrid->setTextMatrix(r, 2, QStringLiteral("Item %1").arg(r));
    const QSize size = w->size();
    QVERIFY(w->menuWidget() && w->menuWidget()->isVisible());
    QStringList faults;
    int pictures = 0;
    // Runs during the print, the one moment when the form is laid out as a work order. Faults are
    // collected and checked afterwards, because a failing check in here would only leave the
    // lambda and not the test.
    m_device->setPictureObserver([&](const QImage &picture) {
        ++pictures;
        faults += pictureFaults(w, picture);
    });
    QTest::mouseClick(w->cmdToolBar[1], Qt::LeftButton);
    // The observer refers to local variables of this test, while the device lives on in the test
    // object, so it is taken off before they go.
    m_device->setPictureObserver({});
    QCOMPARE(pictures, 1);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    QCOMPARE(m_device->jobCount(), 1);
    QVERIFY(m_device->transcript().contains("PICT "));
    QCOMPARE(w->txtLname->Text(), QStringLiteral("Lee")); // filled at print time
    QCOMPARE(w->GridWorkOrder->TextMatrix(28, 2), QStringLiteral("Item 28"));
    // Size, grids and caption have to return to their former state, or the user would be left with
    // the print layout on screen.
    QCOMPARE(w->size(), size);
    QVERIFY(w->RightGrid->isVisible());
    QVERIFY(!w->GridWorkOrder->isVisible());
    QCOMPARE(w->lblMaterialDetailCost->Caption(), QStringLiteral(" Material List"));
}

// The grids' headings show every letter.
void tst_frmPricePerSqCosting::everyCaptionDrawsEveryGlyph()
{
    frmPricePerSqCosting *w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QString why;
    // Columns of 60 twips or less and blank headings are passed over, since they have no text to
    // draw.
    for (FlexGrid *g : {w->LeftGrid, w->RightGrid})
        for (int c = 0; c < g->Cols(); ++c)
            if (g->ColWidth(c) > 60 && !g->TextMatrix(0, c).trimmed().isEmpty())
                cellDrawsEveryGlyph(g, 0, c, &why);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// A list of 500 rows saved into a 40 KB PriceList.ini costs about one atomic
// write of that file, not one per row.
void tst_frmPricePerSqCosting::saveTemplateBenchmark()
{
    QByteArray file;
    // The size is tested before each list is added, so the file ends a little above 40 KB. "List
    // 1" is one of its lists, and the saves below replace it in the middle of the file.
    for (int s = 0; file.size() < 40 * 1024; ++s) {
        file += "[List " + QByteArray::number(s) + "]\r\n";
        for (int r = 1; r <= 20; ++r)
            file += "Row" + QByteArray::number(r) + "=Material " + QByteArray::number(r) + "~%12.50~%each\r\n";
    }
    putFile(listFile(), file);
    frmPricePerSqCosting *w = open();
    w->LeftGrid->setRows(501);
    for (int r = 1; r <= 500; ++r) {
        w->LeftGrid->setTextMatrix(r, 1, QStringLiteral("Material number %1").arg(r));
        w->LeftGrid->setTextMatrix(r, 2, QStringLiteral("4.25"));
        w->LeftGrid->setTextMatrix(r, 3, QStringLiteral("each"));
    }
    {
        // One write of the file: what the time below stands for.
        RewriteCounter rewrites(listFile());
        // The first save turns the 20 rows into 500 and is counted but not timed. The timed saves
        // then all write a file of the same content and size.
        QVERIFY(w->SaveTemplate(QStringLiteral("List 1")) == PriceListSections::Written::Saved);
        QCOMPARE(rewrites.count(), 1);
    }
    const int rounds = benchSize(1, 100);
    // Both start at the largest value, so the first round replaces them; the smallest of five
    // rounds is kept, which leaves out rounds slowed by other work on the machine.
    qint64 save = std::numeric_limits<qint64>::max(), atomic = save;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < rounds; ++r)
            QVERIFY(w->SaveTemplate(QStringLiteral("List 1")) == PriceListSections::Written::Saved);
        save = std::min(save, t.nsecsElapsed());
        // The comparison writes exactly the bytes the save has just produced, so what remains of
        // the difference is the cost of building the list and not of a larger file.
        const QByteArray bytes = fileBytes(listFile());
        t.restart();
        for (int r = 0; r < rounds; ++r)
            QVERIFY(savefile::writeWhole(listFile(), bytes));
        atomic = std::min(atomic, t.nsecsElapsed());
    }
    // Nanoseconds divided by a million and by the number of rounds give milliseconds for one save.
    // The divisor of the ratio is at least 1, so a clock that measures nothing can't cause a
    // division by zero.
    BENCH_FIGURE(QStringLiteral("SaveTemplate 500 rows %1 ms against one atomic write %2 ms")
                     .arg(save / 1e6 / rounds, 0, 'f', 3)
                     .arg(atomic / 1e6 / rounds, 0, 'f', 3),
                 double(save) / double(std::max<qint64>(atomic, 1)), 20);
    // The benchmark also has to save correctly: all 500 rows are there after the repeated writes,
    // neither doubled nor lost.
    QCOMPARE(privateprofile::GetPrivateProfileKeyValues(QStringLiteral("List 1"), listFile()).size(), 500);
}

// Checks the two sizing methods alone, with round numbers put into the grid by hand and no
// printing.
void tst_frmPricePerSqCosting::workOrderSizes()
{
    frmPricePerSqCosting *w = open();
    FlexGrid *g = w->GridWorkOrder;
    g->setCols(5);
    const int widths[] = {0, 1350, 7000, 0, 1400};
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    w->AdjustGridWidth(g);
    // The columns add up to 1350 + 7000 + 1400 = 9750 twips, and the grid is to be 72 wider. The
    // result is rounded to whole pixels, so less than one pixel of difference passes.
    QVERIFY(qAbs(Width(g) - 9822) < TwipsPerPixel);
    g->setRows(30);
    for (int r = 0; r < 30; ++r)
        g->setRowHeight(r, 240);
    // 30 rows of 240 twips make 7200; the method answers with 224 more.
    QCOMPARE(w->AdjustWorkOrderHeight(), 7424);
}

// With no printer the form has to say so in one box and give up. The device from init is replaced
// by one with an empty printer list, and init puts a printer back for the next test.
void tst_frmPricePerSqCosting::workOrderWithoutPrinter()
{
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{}));
    frmPricePerSqCosting *w = open();
    ScriptedMessageBoxes boxes;
    w->PrintRightGridWorkOrder();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt,
             QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("No printer detected"));
}

// Typing in the template box marks the names changed; "All Materials" takes
// no character.
void tst_frmPricePerSqCosting::templateBoxKeys()
{
    frmPricePerSqCosting *w = open();
    QLineEdit *edit = w->CboTemplates->lineEdit();
    QVERIFY(edit);
    QVERIFY(!w->mSectionNamesChanged);
    // Keys go to the box's inner line edit, where a user's typing arrives; setting the text from
    // code would not show that typing sets the mark.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, " 2");
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("Pipe flashings-vents 2"));
    QVERIFY(w->mSectionNamesChanged);
    QVERIFY(w->cmdSaveGrid->isEnabled());

    w->mSectionNamesChanged = false;
    // Index 1 is "All Materials" in kList. The save button goes off as soon as it is chosen,
    // before any key is typed.
    w->CboTemplates->setListIndex(1);
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("All Materials"));
    QVERIFY(!w->cmdSaveGrid->isEnabled());
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "s");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("(All Materials) cannot be changed"));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Section cannot be changed"));
    // An information box here, where typing in the grid on the same list brings a critical one.
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbInformation);
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("All Materials"));
    QVERIFY(!w->cmdSaveGrid->isEnabled());
}

// The units editor's menu: the editor is frozen and disabled while it shows,
// and both are undone after the chosen entry ran.
void tst_frmPricePerSqCosting::popupFreezesTheEditor()
{
    frmPricePerSqCosting *w = open();
    TEGDESK *desk = Forms::get<TEGDESK>();
    // The chosen menu entry takes its units from this count, so 24.3 becomes 25 in the clicked
    // cell.
    desk->Grid->setTextMatrix(1, 2, QStringLiteral("24.3"));
    // Starts as null and its companion as true, the values an editor that was not frozen would
    // give, so a reading that never took place fails the checks below.
    QWidget *lockedMeanwhile = nullptr;
    bool enabledMeanwhile = true;
    clickListCell(w->RightGrid, 1, 1);
    // Read while the menu is up, just before the entry is clicked.
    QTimer::singleShot(0, w, [&] {
        lockedMeanwhile = WindowUpdateLock::locked();
        enabledMeanwhile = w->txtRightGrid->isEnabled();
    });
    // Has to be ready before the right button is pressed: the press returns only after the menu
    // has closed, so a click placed after it would come too late.
    const PopupEntryClicker user(QStringLiteral("xxmscPopSqs"));
    QTest::mousePress(w->txtRightGrid, Qt::RightButton);
    QVERIFY(user.clicked());
    QCOMPARE(lockedMeanwhile, static_cast<QWidget *>(w->txtRightGrid));
    QVERIFY(!enabledMeanwhile);
    // The freeze has to be lifted once the entry has run; a lock left behind would keep the editor
    // from repainting.
    QCOMPARE(WindowUpdateLock::locked(), nullptr);
    QVERIFY(w->txtRightGrid->isEnabled());
    QVERIFY(w->txtRightGrid->updatesEnabled());
    QCOMPARE(w->RightGrid->TextMatrix(1, 1), QStringLiteral("25"));
    QVERIFY(w->mGridsAreDirty);
    // The entry ran once and the editor went on to the next row's units.
    QCOMPARE(w->RightGrid->Row(), 2);
    QCOMPARE(w->RightGrid->Col(), 1);
    QCOMPARE(w->RightGrid->TextMatrix(2, 1), QString());
}

// Index and Search go through the program's help object with no calling
// form; the topics go straight to the help file. The frame has no minimise
// or maximise button.
void tst_frmPricePerSqCosting::helpMenusAndFrame()
{
    gHelpFile = gMyPath + QStringLiteral("/Tegwell.chm");
    putFile(gHelpFile, "help");
    frmPricePerSqCosting *w = open();
    // Takes the place of the real viewer and notes the calls in the order they are made, so the
    // indexes below follow the order of the four steps.
    RecordingHelpViewer viewer;
    w->findChild<QAction *>(QStringLiteral("xxmnuHelpIndex"))->trigger();
    w->findChild<QAction *>(QStringLiteral("xxmnuSearchHelp"))->trigger();
    w->findChild<QAction *>(QStringLiteral("xxmnuhelpMain"))->trigger();
    QTest::mouseClick(w->cmdToolBar[2], Qt::LeftButton);
    // Index and search come without an owner window, while the contents come with this form as
    // owner. The last call, from the toolbar button, asks for topic 106.
    QCOMPARE(viewer.calls().size(), 4);
    QCOMPARE(viewer.calls()[0].command, HelpCommand::DisplayIndex);
    QCOMPARE(viewer.calls()[0].owner, nullptr);
    QCOMPARE(viewer.calls()[0].file, std::optional<QString>(gHelpFile));
    QCOMPARE(viewer.calls()[1].command, HelpCommand::DisplaySearch);
    QCOMPARE(viewer.calls()[1].owner, nullptr);
    QCOMPARE(viewer.calls()[2].command, HelpCommand::DisplayToc);
    QCOMPARE(viewer.calls()[2].owner, static_cast<QWidget *>(w));
    QCOMPARE(viewer.calls()[3].command, HelpCommand::HelpContext);
    QCOMPARE(std::get<quint32>(viewer.calls()[3].data), quint32(106));

    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    // init does not set this global, so it is emptied here to keep the path from reaching later
    // tests.
    gHelpFile.clear();
}

// A full material list and a long price list at the normal size: every
// caption, button and cell shows its whole text.
void tst_frmPricePerSqCosting::noTextIsCut()
{
    frmPricePerSqCosting *w = open();
    // Stops before the last row, which stays empty. Long names and a count with a thousands comma
    // are the widest content the columns are meant to show whole.
    for (int r = 1; r < w->RightGrid->Rows() - 1; ++r) {
        w->RightGrid->setTextMatrix(r, 1, QStringLiteral("1,250"));
        w->RightGrid->setTextMatrix(r, 2, QStringLiteral("Timberline HDZ Weathered Wood shingles"));
    }
    for (int r = 1; r < w->LeftGrid->Rows(); ++r) {
        w->LeftGrid->setTextMatrix(r, 1, QStringLiteral("Ice & water shield 36in x 66ft"));
        w->LeftGrid->setTextMatrix(r, 2, QStringLiteral("1,234.56"));
        w->LeftGrid->setTextMatrix(r, 3, QStringLiteral("roll of 198 sq ft"));
    }
    // The layout has to settle before text is measured against the space it has.
    QCoreApplication::processEvents();
    // The sort arrow on the price list's caption leaves the caption's text free.
    QVERIFY(w->lblMaterialPriceList->geometry().left() + w->lblMaterialPriceList->indent()
            > w->PicPriceListUpDown->geometry().right());
    const QStringList cut = TextRoom::cutTexts(w);
    for (const QString &c : cut)
        qWarning("%s", qPrintable(c));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// One row for each of the four columns of the price list, including column 0, where a click moves
// the item.
void tst_frmPricePerSqCosting::priceListTips_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("tip");
    QTest::newRow("move") << 0 << "Click to move row information to Material List";
    QTest::newRow("name") << 1 << "Enter the name of your material";
    QTest::newRow("price") << 2 << "Enter your price per unit";
    QTest::newRow("description") << 3 << "Enter a Description for your material";
}

// The tip follows the column under the pointer while tips are on.
void tst_frmPricePerSqCosting::priceListTips()
{
    QFETCH(int, col);
    QFETCH(QString, tip);
    frmPricePerSqCosting *w = open();
    FlexGrid *g = w->LeftGrid;
    // Sends the move straight to the grid's inner area, at the middle of the cell in row 2, so the
    // result does not depend on where the real pointer is.
    const auto moveTo = [g](int column) {
        const QPoint at = cellCentre(g, 2, column);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &move);
    };
    // A text that no column has, so it is clear whether the move changed the tip: with tips off it
    // must still be there.
    g->setToolTipText(QStringLiteral("as it was"));
    gToolTipsOn = false;
    moveTo(col);
    QCOMPARE(g->ToolTipText(), QStringLiteral("as it was"));
    gToolTipsOn = true;
    moveTo(col);
    QCOMPARE(g->MouseCol(), col);
    QCOMPARE(g->ToolTipText(), tip);
}

// A key typed on "All Materials" is dropped with the critical box.
void tst_frmPricePerSqCosting::allMaterialsRefusesTyping()
{
    frmPricePerSqCosting *w = open();
    // Found by its name, so the test does not depend on the list's place in the file.
    w->CboTemplates->setListIndex(w->CboTemplates->findText(QStringLiteral("All Materials")));
    QCOMPARE(w->CboTemplates->Text(), QStringLiteral("All Materials"));
    // The editor still opens on this list; the refusal comes with the key and not with the click.
    clickListCell(w->LeftGrid, 2, 1);
    const QString before = w->LeftGrid->TextMatrix(2, 1);
    ScriptedMessageBoxes boxes;
    QTest::keyClicks(w->txtLeftGrid, "x");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("The items in \"All Materials\" cannot be changed or edited.\r\n"
                                                     "Select another catagory to make changes"));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Catagory cannot be changed"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbOKOnly | MsgBoxStyle::vbCritical);
    // The key must reach neither the editor nor the grid, or leaving the cell could write it there
    // later.
    QVERIFY(!w->txtLeftGrid->Text().contains(u'x'));
    QCOMPARE(w->LeftGrid->TextMatrix(2, 1), before);
}

// The price list's arrow: compressing brings the window back to its start
// height, but never lower than a long material list needs.
void tst_frmPricePerSqCosting::compressingKeepsTheMaterialListInView()
{
    // A title bar and menu bar as a window manager draws them (offscreen
    // windows have no title bar).
    frmPricePerSqCosting::setMetrics({30000, 600});
    // 70 items are more than the window shows at its normal height, which is what brings out the
    // arrow.
    QByteArray list = "[Long]\r\n";
    for (int k = 1; k <= 70; ++k)
        list += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    putFile(listFile(), list);
    frmPricePerSqCosting *w = open();
    QCOMPARE(w->LeftGrid->Rows(), 71);
    QVERIFY(w->PicPriceListUpDown->isVisible());
    // The height before any change, the mark for compressing with a short material list; the exact
    // return is checked two steps on.
    const int start = w->height();
    const auto arrow = [w] { QTest::mouseClick(w->PicPriceListUpDown, Qt::LeftButton); };
    arrow();
    QVERIFY(w->height() > start);
    QCOMPARE(w->PicPriceListUpDown->toolTip(), QStringLiteral("Compress Grid"));
    arrow();
    QCOMPARE(w->height(), start);
    QCOMPARE(w->PicPriceListUpDown->toolTip(), QStringLiteral("Expand Grid"));

    // Thirty items into the material list, then the arrow twice.
    for (int k = 0; k < 30; ++k)
        clickListCell(w->LeftGrid, 1, 0);
    // Each move takes row 1 out of view and the next item takes its place, so thirty clicks on the
    // same cell move Item 1 to Item 30. With the heading that needs at least 31 rows.
    QVERIFY(w->RightGrid->Rows() >= 31);
    QVERIFY(w->PicPriceListUpDown->isVisible());
    arrow();
    arrow();
    QCOMPARE(w->PicPriceListUpDown->toolTip(), QStringLiteral("Expand Grid"));
    // The grid's place is worked out in the central widget's own coordinates, because its position
    // alone is relative to its direct parent.
    const QRect list_(w->RightGrid->mapTo(w->centralWidget(), QPoint(0, 0)), w->RightGrid->size());
    // Compressing stops above the start height here: at that height the thirty lines would not fit
    // without a scrollbar.
    QVERIFY(w->height() > start);
    QVERIFY(list_.bottom() < w->centralWidget()->height());
    QVERIFY(!w->RightGrid->HasVerticalScrollbar());
    QCOMPARE(w->RightGrid->TextMatrix(30, 2), QStringLiteral("Item 30"));
}

// The starting list holds 28 lines, so 30 and up force it to grow, and the close steps up to 33
// catch a row cut off at the edge. The 60 items on a low screen can't all fit, so that case needs
// the scrollbar.
void tst_frmPricePerSqCosting::everyLineOfALongListIsInView_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("screen"); // maximised height, twips
    for (int items : {30, 31, 32, 33, 36, 45})
        QTest::addRow("%d items", items) << items << 30000;
    QTest::newRow("60 items, small screen") << 60 << 12000;
}

// Lines moved one by one into the material list: its last row stays above
// the window's bottom edge, and the grid shows every row or scrolls to them.
void tst_frmPricePerSqCosting::everyLineOfALongListIsInView()
{
    QFETCH(int, items);
    QFETCH(int, screen);
    frmPricePerSqCosting::setMetrics({screen, -1});
    // A work area as tall as the maximised window.
    const QRect area(0, 0, 1280, Screen::toPixels(screen));
    const Screen::FakeScreen tall(area, area);
    QByteArray list = "[Long]\r\n";
    for (int k = 1; k <= items; ++k)
        list += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    putFile(listFile(), list);
    frmPricePerSqCosting *w = open();
    // Row 1 is clicked each time because the next item moves up into it. The lines go in one by
    // one, so the window grows in many small steps as it would for a user.
    for (int k = 0; k < items; ++k)
        clickListCell(w->LeftGrid, 1, 0);
    FlexGrid *g = w->RightGrid;
    QCOMPARE(g->TextMatrix(items, 2), QStringLiteral("Item %1").arg(items));
    const QRect grid(g->mapTo(w->centralWidget(), QPoint(0, 0)), g->size());
    QVERIFY2(grid.bottom() < w->centralWidget()->height(),
             qPrintable(QStringLiteral("grid ends at %1 of %2").arg(grid.bottom()).arg(w->centralWidget()->height())));
    // Added up row by row in twips, heading included, and turned into pixels once at the end, so
    // that rounding doesn't pile up over the rows.
    int rows = 0;
    for (int r = 0; r < g->Rows(); ++r)
        rows += g->RowHeight(r);
    // Either the grid scrolls or its inner area holds every row. A grid that is too low and has no
    // scrollbar would leave lines nobody can reach.
    QVERIFY(g->HasVerticalScrollbar() || twipsToPixels(rows) <= g->viewport()->height());
}

// Each screen is tried with both ways of growing, since the arrow and the added lines change the
// height by different paths.
void tst_frmPricePerSqCosting::growingKeepsTheFrameOnTheWorkArea_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("byLines"); // grown by lines moved into the material list, else by the arrow
    const std::pair<const char *, QSize> screens[] = {
        {"1024x768", QSize(1024, 768)}, {"1366x768", QSize(1366, 768)}, {"1280x800 at 120 dpi", QSize(1024, 640)}};
    for (const auto &[name, size] : screens) {
        QTest::addRow("%s, price list arrow", name) << size << false;
        QTest::addRow("%s, material lines", name) << size << true;
    }
}

// Opened by the pricing button with a long price list and put at the work
// area's foot, the window grows by the price list's arrow, or by lines moved
// into the material list: its frame moves up rather than off the work area,
// and the arrow brings it back to the height it opened at.
void tst_frmPricePerSqCosting::growingKeepsTheFrameOnTheWorkArea()
{
    QFETCH(QSize, screen);
    QFETCH(bool, byLines);
    const ScreenFit::FramedScreen framed(screen);
    QByteArray list = "[Long]\r\n";
    for (int k = 1; k <= 70; ++k)
        list += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    putFile(listFile(), list);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QTest::mouseClick(desk->cmdPricingMethod, Qt::LeftButton);
    auto *w = qobject_cast<frmPricePerSqCosting *>(Forms::find("frmPricePerSqCosting"));
    QVERIFY(w && w->isVisible());
    // Gives an empty text when everything lies on the work area, else the step's name and what
    // sticks out, so a failure tells at which step it happened.
    const auto offScreen = [&](const char *when) {
        const QStringList off = ScreenFit::offScreen(w, framed.area);
        return off.isEmpty() ? QString() : QString::fromLatin1(when) + QStringLiteral(": ") + off.join(QLatin1Char('\n'));
    };
    QString off = offScreen("opened");
    QVERIFY2(off.isEmpty(), qPrintable(off));
    // The height without the frame, as the form opened: the arrow has to return to it, and growth
    // is measured against it.
    const int placed = w->height();
    // Only a window that opened shorter than the work area has room to grow.
    const QMargins frame = WindowFrame::margins(w);
    // On a low screen the form may open at nearly full height. With 200 twips or less to spare,
    // the checks on growth below are let off, while those on staying within the work area still
    // hold.
    const bool room = framed.area.height() - (placed + frame.top() + frame.bottom()) > twipsToPixels(200);
    // The user puts it at the work area's foot.
    w->move(w->x(), framed.area.bottom() + 1 - placed - frame.top() - frame.bottom());
    // The same click expands and compresses in turn, so calling it twice brings the price list
    // back to its compressed state.
    const auto arrow = [w] { QTest::mouseClick(w->PicPriceListUpDown, Qt::LeftButton); };
    if (byLines) {
        for (int k = 0; k < 40; ++k)
            clickListCell(w->LeftGrid, 1, 0);
        QVERIFY(w->RightGrid->Rows() > 40);
        QVERIFY(w->height() > placed || !room);
        off = offScreen("lines moved");
        QVERIFY2(off.isEmpty(), qPrintable(off));
        // Back at the foot, the price list expanded and compressed: the
        // window keeps the height the material list needs.
        w->move(w->x(), framed.area.bottom() + 1 - w->height() - frame.top() - frame.bottom());
        arrow();
        arrow();
        QCOMPARE(w->PicPriceListUpDown->toolTip(), QStringLiteral("Expand Grid"));
        off = offScreen("compressed");
        QVERIFY2(off.isEmpty(), qPrintable(off));
        // Ends here because the height needed by 40 lines is above the opening height, so the
        // exact return checked below holds for the arrow alone.
        return;
    }
    QVERIFY(w->PicPriceListUpDown->isVisible());
    arrow();
    QVERIFY(w->height() > placed || !room);
    off = offScreen("expanded");
    QVERIFY2(off.isEmpty(), qPrintable(off));
    arrow();
    QCOMPARE(w->height(), placed);
    off = offScreen("compressed");
    QVERIFY2(off.isEmpty(), qPrintable(off));
}

// The first case leaves space above and below the window, which shows the centring; the second
// fills the work area, where a single added line must not push the frame past it.
void tst_frmPricePerSqCosting::growingCentresOnTheWorkArea_data()
{
    QTest::addColumn<QByteArray>("priceList");
    QTest::addColumn<int>("lines"); // added at the material list's foot
    QByteArray longList = "[Long]\r\n";
    for (int k = 1; k <= 70; ++k)
        longList += QStringLiteral("Row%1=Item %1~%%2.00~%each\r\n").arg(k).toLatin1();
    QTest::newRow("grown within the work area") << kList << 6;
    QTest::newRow("grown to the work area's height") << longList << 1;
}

// A panel across the screen's top: a window that grows by lines added to its
// material list is centred down the work area, below the panel.
void tst_frmPricePerSqCosting::growingCentresOnTheWorkArea()
{
    QFETCH(QByteArray, priceList);
    QFETCH(int, lines);
    const QRect screen(0, 0, 1280, 1024);
    // The panel takes the top 240 pixels and leaves 784. Centring on the whole screen instead
    // would put the window too high, so the two results can be told apart.
    const QRect area(0, 240, 1280, 1024 - 240);
    const Screen::FakeScreen panelAtTop(screen, area);
    const QMargins margins(4, 28, 4, 4);
    const WindowFrame::FakeFrame frame(margins);
    putFile(listFile(), priceList);
    // Opened only after the fake screen and frame exist, so the form's first placement already
    // reckons with the panel and the borders.
    frmPricePerSqCosting *w = open();
    const int placed = w->height();
    FlexGrid *g = w->RightGrid;
    for (int k = 0; k < lines; ++k)
        scrollAndClickCell(g, g->Rows() - 1, 2, false);
    // The position is that of the frame's corner but the size is that of the inside, so the
    // margins are added: 8 pixels in width and 32 in height.
    const QRect outer(w->pos(), w->size().grownBy(margins));
    QVERIFY(w->height() > placed);
    QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("frame at %1, height %2").arg(outer.top()).arg(outer.height())));
    const int above = outer.top() - area.top();
    const int below = area.bottom() - outer.bottom();
    // An odd number of free pixels can't be halved, so one pixel of difference is allowed: 101
    // left over gives 50 and 51.
    QVERIFY2(qAbs(above - below) <= 1, qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
}

TEGWELL_TEST_MAIN(tst_frmPricePerSqCosting)
#include "tst_frmPricePerSqCosting.moc"
