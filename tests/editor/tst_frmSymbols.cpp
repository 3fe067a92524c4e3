/*
 * Drives the symbol dialog through the menu, mouse and keys, and checks its grid of code page
 * characters, its key stroke label and what it types into the editor that opened it. Each test
 * starts with a fresh header and footer designer on a screen of fixed size, and most choose a
 * section before they open the dialog. The dialog is modal, so a test hands its steps to runDialog
 * as a function, which runs while the menu command is still waiting. What reached the text box is
 * mostly checked after that call has returned.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "editor/frmSymbols.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QAction>
#include <QGuiApplication>
#include <QTextBlock>
#include <QtTest>

namespace {
// The centre of a cell in the grid's viewport, scrolled into view first.
QPoint cellCentre(FlexGrid *grid, int row, int col)
{
    // The cell measurements below are those of the current cell, so the row and column must be set
    // before they are read.
    grid->setRow(row);
    grid->setCol(col);
    // CellLeft and CellTop count in twips from the grid's outer edge, while mouse events count in
    // pixels from the viewport, which starts inside the frame. The frame's width is therefore
    // taken off before the conversion.
    const int border = pixelsToTwips(grid->frameWidth());
    return QPoint(twipsToPixels(grid->CellLeft() - border + grid->CellWidth() / 2),
                  twipsToPixels(grid->CellTop() - border + grid->CellHeight() / 2));
}

void clickCell(FlexGrid *grid, int row, int col)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
}

// The font family of the character at position p of the box's only paragraph.
QString familyAt(RichTextBox *box, int p)
{
    QTextCursor c(box->document());
    // A cursor without a selection reports the format of the character before it, so the character
    // at p is read from position p + 1.
    c.setPosition(p + 1);
    // The family list is empty where the text carries no explicit family; the family of the
    // format's font then stands in.
    return c.charFormat().fontFamilies().toStringList().value(0, c.charFormat().font().family());
}
} // namespace

class tst_frmSymbols : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadingFillsTheCodePage();
    void keyStrokes_data();
    void keyStrokes();
    void insertTypesInTheChosenFont();
    void mixedFontsOpenOnTheBoxFont();
    void keysInsertAndClose();
    void designerAsksForASection();
    void writerMenuInsertsIntoTheWriter();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    frmHeadFoot *w = nullptr;
    RichTextBox *box() const { return w->rftHeaderFooter; }
    // The designer's Symbols command answers with a message box until a section is chosen, so this
    // comes before runDialog on the designer.
    void chooseSection()
    {
        w->cboHeader->AddItem(QStringLiteral("Proposal"));
        w->cboHeader->setListIndex(0);
    }
    // Runs the designer's Symbols menu with act on the dialog.
    void runDialog(QWidget *editor, const std::function<void(frmSymbols *)> &act)
    {
        bool ran = false;
        // The hook must be set before the menu is triggered, because trigger() does not return
        // until the dialog has closed.
        whenModalOpens<frmSymbols>([&](frmSymbols *d) {
            act(d);
            ran = true;
            // A step may have closed the dialog itself. A failed check inside act leaves only that
            // function, so the dialog is still closed here and the test cannot hang in the modal
            // loop.
            if (d->isVisible())
                QTest::mouseClick(d->cmdClose, Qt::LeftButton);
        });
        editor->findChild<QAction *>(QStringLiteral("xxxmnuCharMap"))->trigger();
        QVERIFY(ran);
        // Deferred deletions otherwise wait for the event loop. Delivering them here lets a caller
        // ask straight away whether the form is still loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void tst_frmSymbols::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_frmSymbols::cleanup()
{
    // The forms go first, while the fake screen they were opened on still exists.
    unloadAllAnsweringNo();
    m_screen.reset();
}

void tst_frmSymbols::loadingFillsTheCodePage()
{
    chooseSection();
    w->move(300, 200);
    QFont times(QStringLiteral("Times New Roman"));
    box()->setFont(times);
    box()->setText(QStringLiteral("x"));
    runDialog(w, [&](frmSymbols *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Insert Symbols and Characters"));
        // The opening command's hourglass is gone once the window is up.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The dialog opens 120 pixels right of and 20 below its owner, here at (420, 220).
        QCOMPARE(d->pos(), QPoint(300 + 120, 200 + 20));
        QCOMPARE(d->parentWidget(), w);
        QVERIFY(!d->cmdInsert->isEnabled());
        QCOMPARE(d->lblKeyStroke->text(), QString());
        QCOMPARE(d->cboFont->Text(), QStringLiteral("Times New Roman"));
        QCOMPARE(d->Grid1->FontName(), QStringLiteral("Times New Roman"));
        QVERIFY(d->cboFont->ListCount() > 3);
        // The list starts with the second entry of FontFamilies(); the entry at index 0 is not
        // offered first.
        QCOMPARE(d->cboFont->List(0), EditorFrame::FontFamilies().value(1));
        // A cell holds code 32 + row * 10 + column. Codes 32 to 255 are 224 characters: 22 full
        // rows and four cells of a 23rd, so row 22 ends at column 3 with 255.
        QCOMPARE(d->Grid1->Rows(), 23);
        QCOMPARE(d->Grid1->Cols(), 10);
        QCOMPARE(d->Grid1->ColWidth(9), 720);
        QCOMPARE(d->Grid1->TextMatrix(0, 0), QStringLiteral(" "));
        QCOMPARE(d->Grid1->TextMatrix(3, 3), QStringLiteral("A"));
        QCOMPARE(d->Grid1->TextMatrix(9, 6), QString(QChar(0x20AC)));   // 128, the euro sign
        QCOMPARE(d->Grid1->TextMatrix(22, 3), QString(QChar(0xFF)));
        for (int c = 4; c < 10; ++c)
            QCOMPARE(d->Grid1->TextMatrix(22, c), QString());
        // Only characters a font can draw: no empty boxes for the code
        // page's undefined codes or the soft hyphen.
        for (const int code : {127, 129, 141, 143, 144, 157, 173})
            QCOMPARE(d->Grid1->TextMatrix((code - 32) / 10, (code - 32) % 10), QString());
        QCOMPARE(d->Grid1->TextMatrix(12, 8), QString(QChar(0xA0)));   // 160, the fixed blank
    });
    QVERIFY(!IsFormLoaded(QStringLiteral("frmSymbols")));
}

void tst_frmSymbols::keyStrokes_data()
{
    // Codes up to 126 are labelled without a leading zero, those from 128 on with one: row 9,
    // column 4 gives 126 and " Alt+126 ", column 6 gives 128 and " Alt+0128 ".
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("insertEnabled");
    QTest::newRow("blank, 32") << 0 << 0 << " Alt+32 " << true;
    QTest::newRow("A, 65") << 3 << 3 << " Alt+65 " << true;
    QTest::newRow("tilde, 126") << 9 << 4 << " Alt+126 " << true;
    QTest::newRow("euro, 128") << 9 << 6 << " Alt+0128 " << true;
    QTest::newRow("registered, 174") << 14 << 2 << " Alt+0174 " << true;
    QTest::newRow("255") << 22 << 3 << " Alt+0255 " << true;
    QTest::newRow("empty cell") << 22 << 4 << QString() << false;
    QTest::newRow("127 has no glyph") << 9 << 5 << QString() << false;
}

void tst_frmSymbols::keyStrokes()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, label);
    QFETCH(bool, insertEnabled);
    chooseSection();
    runDialog(w, [&](frmSymbols *d) {
        clickCell(d->Grid1, row, col);
        QCOMPARE(d->lblKeyStroke->text(), label);
        QCOMPARE(d->cmdInsert->isEnabled(), insertEnabled);
        // Insert on the empty cell stays off after a filled one, too.
        clickCell(d->Grid1, 3, 3);
        clickCell(d->Grid1, row, col);
        QCOMPARE(d->cmdInsert->isEnabled(), insertEnabled);
        // An empty cell turns Insert off but leaves the label alone, so the label still shows the
        // "A" clicked just before. On the first click above there was no earlier label, hence the
        // empty string.
        QCOMPARE(d->lblKeyStroke->text(), insertEnabled ? label : QStringLiteral(" Alt+65 "));
    });
}

void tst_frmSymbols::insertTypesInTheChosenFont()
{
    chooseSection();
    box()->setText(QStringLiteral("ab"));
    box()->setSelStart(1);
    const QString courier = QStringLiteral("Courier New");
    runDialog(w, [&](frmSymbols *d) {
        const int at = d->cboFont->findText(courier);
        QVERIFY(at >= 0);
        d->cboFont->setListIndex(at);
        QCOMPARE(d->Grid1->FontName(), courier);
        clickCell(d->Grid1, 13, 7);   // 169, the copyright sign
        QTest::mouseClick(d->cmdInsert, Qt::LeftButton);
        QVERIFY(d->isVisible());
        // A double click on a cell inserts it as well.
        QTest::mouseDClick(d->Grid1->viewport(), Qt::LeftButton, {}, cellCentre(d->Grid1, 3, 4));
    });
    QCOMPARE(box()->Text(), QStringLiteral("a\u00A9Bb"));
    QCOMPARE(familyAt(box(), 1), courier);
    QCOMPARE(familyAt(box(), 2), courier);
    QVERIFY(familyAt(box(), 0) != courier);
}

void tst_frmSymbols::mixedFontsOpenOnTheBoxFont()
{
    chooseSection();
    box()->setFont(QFont(QStringLiteral("Arial")));
    box()->setText(QStringLiteral("ab"));
    box()->setSelStart(1);
    box()->setSelLength(1);
    box()->setSelFontName(QStringLiteral("Courier New"));
    box()->setSelStart(0);
    box()->setSelLength(2);
    // A selection over two fonts has no single font name to offer; this makes sure the dialog
    // really opens on that case and must fall back to the box's own font.
    QVERIFY(!box()->SelFontName());
    ScriptedMessageBoxes boxes;
    runDialog(w, [&](frmSymbols *d) {
        QCOMPARE(d->cboFont->Text(), QStringLiteral("Arial"));
        QCOMPARE(d->Grid1->TextMatrix(3, 3), QStringLiteral("A"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    });
    QVERIFY(boxes.asked().isEmpty());
}

void tst_frmSymbols::keysInsertAndClose()
{
    chooseSection();
    box()->setText(QString());
    runDialog(w, [&](frmSymbols *d) {
        clickCell(d->Grid1, 3, 3);
        d->Grid1->setFocus();
        QTest::keyClick(d->Grid1, Qt::Key_I, Qt::ControlModifier);
        QTest::keyClick(d->Grid1, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(d->isVisible());
        QTest::keyClick(d->Grid1, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(box()->Text(), QStringLiteral("AA"));
    runDialog(w, [&](frmSymbols *d) {
        QTest::keyClick(d->Grid1, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(!IsFormLoaded(QStringLiteral("frmSymbols")));
}

void tst_frmSymbols::designerAsksForASection()
{
    ScriptedMessageBoxes boxes;
    // Closes the dialog should it open; gone with the test when it does not.
    bool opened = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    connect(&rescue, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<frmSymbols *>(QApplication::activeModalWidget())) {
            opened = true;
            d->close();
        }
    });
    // A zero timer fires as soon as events are processed, which would be inside the dialog's own
    // modal loop if trigger() opened it.
    rescue.start(0);
    w->findChild<QAction *>(QStringLiteral("xxxmnuCharMap"))->trigger();
    QVERIFY(!opened);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
}

void tst_frmSymbols::writerMenuInsertsIntoTheWriter()
{
    auto *writer = Forms::get<frmRichText>();
    writer->show();
    writer->myrtf1->setText(QStringLiteral("x"));
    writer->myrtf1->setSelStart(1);
    chooseSection();
    box()->setText(QStringLiteral("y"));
    // The designer named itself last; the writer's own menu still types into the writer.
    gEditorFormName = QStringLiteral("frmHeadFoot");
    runDialog(writer, [&](frmSymbols *d) {
        clickCell(d->Grid1, 3, 4);
        QTest::mouseClick(d->cmdInsert, Qt::LeftButton);
    });
    QCOMPARE(writer->myrtf1->Text(), QStringLiteral("xB"));
    QCOMPARE(box()->Text(), QStringLiteral("y"));
    // Opening the dialog from the writer's menu renames the current editor, which is why the
    // designer's text stays "y".
    QCOMPARE(gEditorFormName, QStringLiteral("frmRichText"));
}

TEGWELL_TEST_MAIN(tst_frmSymbols)
#include "tst_frmSymbols.moc"
