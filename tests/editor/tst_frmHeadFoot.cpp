/*
 * Runs the header and footer designer through simulated key, mouse and menu events and checks its
 * text box, bars, ruler, printing, mail and saving. Tests that edit first call chooseSection,
 * because the window refuses a user's edits until a document is chosen; they then select text,
 * act, and read the result back through the Sel properties. A Sel property gives no value when the
 * selection is mixed. Message boxes and file, colour and font dialogs are answered from scripts,
 * which must exist before the action that asks. Several settings live in globals that outlast a
 * window, so some tests clear them at their end.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/msgbox.h"
#include "support/LocalEmailKey.h"
#include "support/TempFiles.h"
#include "support/GridClicks.h"
#include "support/UnloadAll.h"
#include "capture/FakeScreen.h"
#include "capture/frmCaptureManual.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/help/helpviewer.h"
#include "platform/system/dialogs.h"
#include "platform/system/shell.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QElapsedTimer>
#include <QtTest>

// A length in twips as a window can take it: whole pixels.
static int tw(int twips)
{
    // At 15 twips to a pixel, the scale rulerDragWithTheMouse counts with, 560 twips are 37 whole
    // pixels, which come back as 555.
    return pixelsToTwips(twipsToPixels(twips));
}

class tst_frmHeadFoot : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fontListHasEachFamilyOnce();
    void layoutFollowsTheBars();
    void barsShowPictures();
    void typingNeedsASection();
    void everyEditNeedsASection_data();
    void everyEditNeedsASection();
    void formatBarFollowsTheSelection();
    void fontBoxAndTypedCharacters();
    void attributesAndHighlight();
    void painterCopiesTheLastMouseSelection();
    void pasteRedoInsertsOnce();
    void clearFormattingKeepsPlainText();
    void rulerMarkersFollowAndSetTheParagraph();
    void rulerDragWithTheMouse();
    void toolbarNeedsASection();
    void toolbarFormatsTheSelection();
    void colourAndHighlight();
    void insertPictureInsertsTheChosenFile();
    void captureIntoTheDocument();
    void protectedTextIsReported();
    void menusAsDesigned();
    void pasteByClipboardFormat();
    void clearFormattingAsksFirst();
    void boxesAndBaseline();
    void fontDialogWritesOnlyWhatChanged();
    void wordWrapSetsTheRightMargin();
    void printingAndMail();
    void typingIntoTwentyPages();
    void localEmailWithoutMailProgramSaysSo();
    void closeQuestion();
    void escapeClosesThroughTheQuestion();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    // Not owned here. Closing destroys the window, so a test that goes on after a close has to
    // fetch it again.
    frmHeadFoot *w = nullptr;
    RichTextBox *box() const { return w->rftHeaderFooter; }
    // The shipped Proposal, emptied: the frame's rules on a blank page.
    void chooseSection()
    {
        w->cboHeader->setListIndex(0);
        box()->setText(QString());
        // Cleared last, so that neither loading the document nor emptying the box counts as a
        // change the close question would ask about.
        w->mTextChanged = false;
    }
    static void mouseUp(RichTextBox *b, Qt::MouseButton button = Qt::LeftButton)
    {
        // A release without a press runs the window's mouse-up code while the selection set by the
        // test stays as it is.
        QTest::mouseRelease(b->viewport(), button, {}, QPoint(5, 5));
    }
};

void tst_frmHeadFoot::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gPastePending = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_frmHeadFoot::cleanup()
{
    unloadAllAnsweringNo();
    m_screen.reset();
}

void tst_frmHeadFoot::fontListHasEachFamilyOnce()
{
    QStringList listed;
    for (int i = 0; i < w->cboFont->ListCount(); ++i)
        listed << w->cboFont->List(i);
    QVERIFY(listed.size() > 5);
    QStringList lower;
    for (const QString &f : listed) {
        // Qt adds the foundry in square brackets when several foundries offer one family; the list
        // must show the bare family name.
        QVERIFY2(!f.contains(QLatin1Char('[')), qPrintable(f));
        lower << f.toLower();
    }
    QStringList sorted = lower;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(lower, sorted);
    // Compared in lower case, a set of the names is as large as the list, so two names that differ
    // in case alone would fail too.
    QCOMPARE(QSet<QString>(lower.begin(), lower.end()).size(), lower.size());
    for (const char *windowsName : {"Arial", "Times New Roman", "Tahoma", "MS Sans Serif"})
        QVERIFY2(listed.contains(QLatin1String(windowsName)), windowsName);
}

void tst_frmHeadFoot::layoutFollowsTheBars()
{
    // The window is 11460 twips wide and the box 450 less, 11010. With the bars shown the tops are
    // 560 for the format bar, 1010 for the ruler and 1425 for the box.
    w->resize(twipsToPixels(11460), twipsToPixels(7095));
    QCOMPARE(Width(box()), 11010);
    QCOMPARE(Top(w->picFormatbar), tw(560));
    QCOMPARE(Top(w->RulerBar), tw(1010));
    QCOMPARE(Top(box()), 1425);
    QCOMPARE(Height(box()), tw(4850));
    // Ruler only.
    w->xxxmnuTool->trigger();
    w->xxxmnuFormatBar->trigger();
    QVERIFY(!w->picToolbar->isVisible() && !w->picFormatbar->isVisible());
    // Without the two upper bars the ruler and the box both move up by 1020, from 1010 to -10 and
    // from 1425 to 405. The box grows by the same 1020, so its lower edge stays at 6275 before
    // rounding in all three layouts: 1425 + 4850, 405 + 5870 and 0 + 6275.
    QCOMPARE(Top(w->RulerBar), tw(-10));
    QCOMPARE(Top(box()), 405);
    QCOMPARE(Height(box()), tw(5870));
    QCOMPARE(Top(w->picSideRuler), tw(405 - 40));
    // None.
    w->xxxmnuRuler->trigger();
    QCOMPARE(Top(box()), 0);
    QCOMPARE(Height(box()), tw(6275));
    QVERIFY(!gShowToolBar && !gShowFormatBar && !gShowRuler);
    // The least size.
    w->resize(50, 50);
    // A resize below the limit is corrected on both sides: 50 pixels are 750 twips, and the window
    // comes out at 3000.
    QCOMPARE(Width(w), tw(3000));
    QCOMPARE(Height(w), tw(3000));
}

void tst_frmHeadFoot::barsShowPictures()
{
    QList<ClikpadButton *> buttons{w->cmdSave};
    // The array has gaps where a number has no button, hence the test for null.
    for (ClikpadButton *b : w->cmdToolButton)
        if (b)
            buttons << b;
    QVERIFY(buttons.size() > 20);
    for (ClikpadButton *b : buttons) {
        QVERIFY2(!b->Picture().isNull(), qPrintable(b->objectName()));
        QVERIFY2(b->Caption().isEmpty(), qPrintable(b->objectName() + QStringLiteral(": ") + b->Caption()));
    }
    QCOMPARE(w->cmdSave->ToolTipText(), QStringLiteral("Save your document"));
    // The document list's prompt shows whole, clear of the bar's end.
    const QString prompt = w->cboHeader->placeholderText();
    QCOMPARE(prompt, QStringLiteral("Open/Create Documents"));
    // More than 20 pixels have to stay free beside the prompt, or its end could be cut off.
    QVERIFY(w->cboHeader->fontMetrics().horizontalAdvance(prompt) < w->cboHeader->width() - 20);
    QVERIFY(w->cboHeader->geometry().right() < twipsToPixels(11145));
}

void tst_frmHeadFoot::typingNeedsASection()
{
    ScriptedMessageBoxes boxes;
    // Each refused key asks once, so two letters give two messages and no text.
    QTest::keyClicks(box(), "ab");
    QCOMPARE(box()->Text(), QString());
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    chooseSection();
    QTest::keyClicks(box(), "Roof");
    QCOMPARE(box()->Text(), QStringLiteral("Roof"));
    QVERIFY(w->mTextChanged);
}

void tst_frmHeadFoot::everyEditNeedsASection_data()
{
    QTest::addColumn<QString>("route");
    // everyEditNeedsASection has a branch for each name except the last, which takes the final
    // else; a new name without its own branch would click the marker row as well.
    for (const char *route : {"Ctrl+V", "Shift+Insert", "middle click", "drop", "F5", "Delete", "marker row"})
        QTest::newRow(route) << QString::fromLatin1(route);
}

// Without a document chosen, text put in by any route is refused with the
// message typing gets, once; nothing is left to save, and closing asks
// nothing.
void tst_frmHeadFoot::everyEditNeedsASection()
{
    QFETCH(QString, route);
    QGuiApplication::clipboard()->setText(QStringLiteral("Roof"));
    // A middle click pastes the mouse selection, not the ordinary clipboard, so both are given the
    // text. Without this line that route could pass with nothing to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("Roof"), QClipboard::Selection);
    ScriptedMessageBoxes boxes;
    box()->setFocus();
    if (route == "Ctrl+V") {
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    } else if (route == "Shift+Insert") {
        QTest::keyClick(box(), Qt::Key_Insert, Qt::ShiftModifier);
    } else if (route == "middle click") {
        QTest::mouseClick(box()->viewport(), Qt::MiddleButton, {}, QPoint(20, 20));
    } else if (route == "drop") {
        QMimeData data;
        data.setText(QStringLiteral("Roof"));
        const QPoint at(20, 20);
        // The drop is sent as a user's would arrive, enter, move, drop, and to the viewport, which
        // is the widget that receives them. The events do not own the data, so it can live on the
        // stack.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box()->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box()->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(box()->viewport(), &drop);
    } else if (route == "F5") {
        QTest::keyClick(box(), Qt::Key_F5);
    } else if (route == "Delete") {
        // The box is empty, so there is nothing to delete, and the key is still refused with the
        // message.
        QTest::keyClick(box(), Qt::Key_Delete);
    } else {
        w->PicMarkers->show();
        w->PicMarkers->raise();
        clickCell(w->GridMarkers, 2, 0);
    }
    QCOMPARE(box()->Text(), QString());
    QVERIFY(!w->mTextChanged);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    w->close();
    // With the window closed the count of messages is still 1, so closing asked nothing; the
    // absent log shows that the refusal is not recorded as an error.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(!QFile::exists(gMyPath + QStringLiteral("/error.log")));
}

void tst_frmHeadFoot::formatBarFollowsTheSelection()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge cap"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    box()->setSelFontName(QStringLiteral("Arial"));
    box()->setSelFontSize(10.5);
    box()->setSelStart(0);
    box()->setSelLength(5);
    QCOMPARE(w->cboFont->Text(), QStringLiteral("Arial"));
    QCOMPARE(w->cboSize->Text(), QStringLiteral("10.5"));
    // Two fonts and two sizes: both boxes keep their text.
    box()->setSelStart(6);
    box()->setSelLength(3);
    box()->setSelFontName(QStringLiteral("Tahoma"));
    box()->setSelFontSize(14);
    // This short selection lies wholly in the Arial part and brings the bar back to Arial 10.5.
    // The next one spans both fonts, so what the bar shows afterwards is what it kept.
    box()->setSelStart(0);
    box()->setSelLength(2);
    box()->setSelStart(0);
    box()->setSelLength(9);
    QCOMPARE(w->cboFont->Text(), QStringLiteral("Arial"));
    QCOMPARE(w->cboSize->Text(), QStringLiteral("10.5"));
    // Setting the bar did not touch the text.
    box()->setSelStart(0);
    box()->setSelLength(5);
    QCOMPARE(box()->SelFontSize(), std::optional<double>(10.5));
}

void tst_frmHeadFoot::fontBoxAndTypedCharacters()
{
    chooseSection();
    box()->setText(QStringLiteral("Roof"));
    box()->setSelStart(0);
    box()->setSelLength(4);
    w->cboFont->setListIndex(w->cboFont->findText(QStringLiteral("Tahoma")));
    QCOMPARE(box()->SelFontName(), std::optional<QString>(QStringLiteral("Tahoma")));
    w->cboSize->setListIndex(w->cboSize->findText(QStringLiteral("18")));
    QCOMPARE(box()->SelFontSize(), std::optional<double>(18));
    // A click remembers the font at the caret; typed text takes it.
    box()->setSelStart(2);
    box()->setSelLength(0);
    mouseUp(box());
    QCOMPARE(w->mClickFontName, QStringLiteral("Tahoma"));
    // The caret moves by code, without a mouse release, so the remembered font stays Tahoma.
    // Choosing Arial in the list does not change it either, and the typed letter comes out in
    // Tahoma.
    box()->setSelStart(4);
    w->cboFont->setListIndex(w->cboFont->findText(QStringLiteral("Arial")));
    QTest::keyClicks(box(), "s");
    box()->setSelStart(4);
    box()->setSelLength(1);
    QCOMPARE(box()->SelFontName(), std::optional<QString>(QStringLiteral("Tahoma")));
    // Underlined blanks take the fixed-width font once one is chosen; the
    // next other character goes back to the clicked font.
    gFixedWidthFontName = QStringLiteral("Courier New");
    gFixedWidthFontSize = 10;
    // The text is now "Roofs", so the blank goes in at 5 and the x at 6. Underline set with
    // nothing selected applies to what is typed next.
    box()->setSelStart(5);
    box()->setSelLength(0);
    box()->setSelUnderline(true);
    QTest::keyClicks(box(), " x");
    box()->setSelStart(5);
    box()->setSelLength(1);
    QCOMPARE(box()->SelFontName(), std::optional<QString>(QStringLiteral("Courier New")));
    QCOMPARE(box()->SelFontSize(), std::optional<double>(10));
    box()->setSelStart(6);
    box()->setSelLength(1);
    QCOMPARE(box()->SelText(), QStringLiteral("x"));
    QCOMPARE(box()->SelFontName(), std::optional<QString>(QStringLiteral("Tahoma")));
    // Both globals outlive the window and init does not reset them.
    gFixedWidthFontName.clear();
    gFixedWidthFontSize = 0;
    // Only files may be dragged over the box.
    QMimeData plainText;
    plainText.setText(QStringLiteral("drag"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(m_dir.filePath("a.png"))});
    int effect = 1;
    // The handler gets effect by reference: 0 refuses the drag, while a drag of files leaves the 1
    // as it was.
    emit box()->OLEDragOver(&plainText, effect, 1, 0, 0, 0, 2);
    QCOMPARE(effect, 0);
    effect = 1;
    emit box()->OLEDragOver(&files, effect, 1, 0, 0, 0, 2);
    QCOMPARE(effect, 1);
}

void tst_frmHeadFoot::attributesAndHighlight()
{
    ScriptedMessageBoxes boxes;
    chooseSection();
    box()->setText(QStringLiteral("Valley flashing"));
    // The box has text but nothing is selected, so the fill colour label asks for a selection
    // instead of colouring.
    w->lblFillColor_Click();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Select text to highlight"));
    box()->setSelStart(0);
    box()->setSelLength(6);
    // Bold covers the first 6 of 15 characters, so widening the selection to 15 makes it mixed.
    box()->setSelBold(true);
    // A mixed selection takes the attribute; a second toggle takes it away.
    box()->setSelLength(15);
    w->mnuAttributes[2]->trigger();
    QCOMPARE(box()->SelBold(), std::optional<bool>(true));
    w->mnuAttributes[2]->trigger();
    QCOMPARE(box()->SelBold(), std::optional<bool>(false));
    w->mnuAttributes[5]->trigger();
    QCOMPARE(box()->SelStrikeThru(), std::optional<bool>(true));
    QPalette pal = w->lblFillColor->palette();
    pal.setColor(QPalette::Window, Qt::yellow);
    w->lblFillColor->setPalette(pal);
    QTest::mouseClick(w->lblFillColor, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(box()->SelRTF().contains("\\highlight") || box()->SelRTF().contains("\\chcbpat"));
}

void tst_frmHeadFoot::painterCopiesTheLastMouseSelection()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge Valley"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    box()->setSelBold(true);
    box()->setSelItalic(true);
    // This release has a selection and stores its bold and italic as the formatting the painter
    // will copy.
    mouseUp(box());
    w->mPainterOn = true;
    // A release with nothing selected keeps the painter on.
    box()->setSelStart(8);
    box()->setSelLength(0);
    mouseUp(box());
    QVERIFY(w->mPainterOn);
    box()->setSelStart(6);
    box()->setSelLength(6);
    QTest::mouseMove(box()->viewport(), QPoint(8, 8));
    // A right-button release opens the edit menu and does not paint. The menu is hidden again and
    // the selection set anew before the left release that uses up the painter.
    mouseUp(box(), Qt::RightButton);
    QVERIFY(w->mPainterOn);
    QVERIFY(w->xxxmnuEdit->isVisible());
    w->xxxmnuEdit->hide();
    box()->setSelStart(6);
    box()->setSelLength(6);
    mouseUp(box());
    QVERIFY(!w->mPainterOn);
    QCOMPARE(box()->SelBold(), std::optional<bool>(true));
    QCOMPARE(box()->SelItalic(), std::optional<bool>(true));
    QCOMPARE(box()->MousePointer(), 0);
}

void tst_frmHeadFoot::pasteRedoInsertsOnce()
{
    chooseSection();
    box()->setText(QStringLiteral("Roof old"));
    box()->setSelStart(5);
    box()->setSelLength(3);
    // The clipboard holds the text in both forms. One paste must put in a single "new", and the
    // bold read back below shows that it was the rich form.
    Clipboard::SetRichText(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b new\\b0}"), QStringLiteral("new"));
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box()->Text(), QStringLiteral("Roof new"));
    QVERIFY(!gPastePending);
    box()->setSelStart(5);
    box()->setSelLength(3);
    QCOMPARE(box()->SelBold(), std::optional<bool>(true));
    // Plain text on the clipboard: pasted as it is, and the flag clears.
    QApplication::clipboard()->setText(QStringLiteral("tar"));
    box()->setSelStart(8);
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box()->Text(), QStringLiteral("Roof newtar"));
    QVERIFY(!gPastePending);
}

void tst_frmHeadFoot::clearFormattingKeepsPlainText()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge cap"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    box()->setSelItalic(true);
    box()->setSelColor(Qt::red);
    // With nothing selected the call works on more than the selection: "Ridge" loses its italic
    // and red although the caret merely stands in front of it.
    box()->setSelStart(0);
    box()->setSelLength(0);
    w->ClearSelectionFormat();
    QCOMPARE(box()->Text(), QStringLiteral("Ridge cap"));
    QCOMPARE(box()->SelStart(), 0);
    box()->setSelStart(0);
    box()->setSelLength(9);
    QCOMPARE(box()->SelItalic(), std::optional<bool>(false));
    QCOMPARE(box()->SelColor(), std::optional<QColor>(QColor(Qt::black)));
    QVERIFY(w->txtInsert->Text().isEmpty());
}

void tst_frmHeadFoot::rulerMarkersFollowAndSetTheParagraph()
{
    chooseSection();
    // Letter with 0.75-inch side margins.
    gPrintableWidth = 12240 - 1080 - 1080;
    w->PlaceMarginMarkers();
    QCOMPARE(EditorFrame::markerLeft(w->imgMargin), 10230);
    box()->setText(QStringLiteral("Ridge cap\r\nValley"));
    box()->setSelStart(0);
    box()->setSelIndent(720);
    box()->setSelHangingIndent(360);
    box()->setSelRightIndent(180);
    box()->setSelStart(1);
    // The indents become marker places by fixed offsets. The hang marker is at 720 + 90 = 810, the
    // left marker at 720 + 360 + 90 = 1170, and the right marker at 10080 - 180 + 120 = 10020.
    QCOMPARE(EditorFrame::markerLeft(w->imgHang), 810);
    QCOMPARE(EditorFrame::markerLeft(w->imgLeft), 1170);
    QCOMPARE(EditorFrame::markerLeft(w->imgRight), 10020);
    QCOMPARE(Left(w->imgLeft), tw(1170));

    // Presses a marker at 60, moves by the distance still missing to the target and releases. The
    // 60 cancels out, so to is the place the marker is asked to reach, in twips.
    const auto drag = [&](auto down, auto move, auto up, QWidget *marker, int to) {
        (w->*down)(1, 0, 60, 0);
        (w->*move)(1, 0, 60 + (to - EditorFrame::markerLeft(marker)), 0);
        (w->*up)(1, 0, 0, 0);
    };
    drag(&EditorFrame::imgRight_MouseDown, &EditorFrame::imgRight_MouseMove, &EditorFrame::imgRight_MouseUp,
         w->imgRight, 9500);
    // Releasing computes the indent as 10080 + 100 - 9500 = 680. The redraw uses 120 in place of
    // 100, so the marker then settles at 10080 - 680 + 120 = 9520.
    QCOMPARE(box()->SelRightIndent(), std::optional<int>(680));
    w->UpdateRulerMarkers();
    QCOMPARE(EditorFrame::markerLeft(w->imgRight), 9520);
    drag(&EditorFrame::imgRight_MouseDown, &EditorFrame::imgRight_MouseMove, &EditorFrame::imgRight_MouseUp,
         w->imgRight, 12000);
    // A drag beyond the margin marker is held at 10230, which gives the negative indent 10180 -
    // 10230 = -50.
    QCOMPARE(EditorFrame::markerLeft(w->imgRight), 10230);
    QCOMPARE(box()->SelRightIndent(), std::optional<int>(-50));

    // A press and release without a move changes nothing; a drag moves the
    // first line with the others.
    drag(&EditorFrame::imgLeft_MouseDown, &EditorFrame::imgLeft_MouseMove, &EditorFrame::imgLeft_MouseUp,
         w->imgLeft, 1170);
    QCOMPARE(box()->SelIndent(), std::optional<int>(720));
    drag(&EditorFrame::imgLeft_MouseDown, &EditorFrame::imgLeft_MouseMove, &EditorFrame::imgLeft_MouseUp,
         w->imgLeft, 1530);
    QCOMPARE(EditorFrame::markerLeft(w->imgHang), 1530);
    // The marker moved by 1530 - 1170 = 360, and the indent grows by the same amount, 720 + 360 =
    // 1080.
    QCOMPARE(box()->SelIndent(), std::optional<int>(1080));
    drag(&EditorFrame::imgLeft_MouseDown, &EditorFrame::imgLeft_MouseMove, &EditorFrame::imgLeft_MouseUp,
         w->imgLeft, -400);
    // 90 is the lowest place, where an indent of 0 stands; a drag to -400 stops there.
    QCOMPARE(EditorFrame::markerLeft(w->imgLeft), 90);

    // Clicks on the scale append stops in click order.
    w->picRuler_MouseUp(1, 0, 2310, 0);
    w->picRuler_MouseUp(1, 0, 600, 0);
    QCOMPARE(box()->SelTabCount(), std::optional<int>(2));
    QCOMPARE(box()->SelTabs(0), std::optional<int>(2160));
    QCOMPARE(box()->SelTabs(1), std::optional<int>(450));
    QCOMPARE(w->mTabMarkerCount, 2);
    QCOMPARE(EditorFrame::markerLeft(w->imgTab[2]), 600);
    drag(&EditorFrame::imgLeft_MouseDown, &EditorFrame::imgLeft_MouseMove, &EditorFrame::imgLeft_MouseUp,
         w->imgLeft, 1000);
    w->imgTab_MouseDown(2, 1, 0, 30, 0);
    // Moving the second marker left by 1000 from 600 would place it at -400; the stop is held at 0
    // instead of going negative.
    w->imgTab_MouseMove(2, 1, 0, 30 - 1000, 0);
    w->imgTab_MouseUp(2, 1, 0, 0, 0);
    QCOMPARE(box()->SelTabs(1), std::optional<int>(0));
    // Paragraphs that differ in their stops show none; a click gives both one.
    box()->setSelStart(box()->Text().size());
    box()->setSelLength(0);
    QCOMPARE(w->mTabMarkerCount, 0);
    box()->setSelStart(0);
    box()->setSelLength(box()->Text().size());
    QCOMPARE(box()->SelTabCount(), std::nullopt);
    QCOMPARE(w->mTabMarkerCount, 0);
    w->picRuler_MouseUp(1, 0, 870, 0);
    QCOMPARE(box()->SelTabCount(), std::optional<int>(1));
    QCOMPARE(box()->SelTabs(0), std::optional<int>(720));
    // The Cut, Copy and Delete items follow the selection.
    QVERIFY(w->editSelectionItems[1]->isEnabled());
    box()->setSelLength(0);
    QVERIFY(!w->editSelectionItems[1]->isEnabled());
}

void tst_frmHeadFoot::rulerDragWithTheMouse()
{
    chooseSection();
    box()->setText(QStringLiteral("Roof"));
    box()->setSelStart(0);
    QCOMPARE(box()->SelIndent(), std::optional<int>(0));
    QTest::mousePress(w->imgLeft, Qt::LeftButton, {}, QPoint(4, 4));
    // The move is built by hand so that it carries the left button as held down. 24 pixels at 15
    // twips each give the indent of 360.
    QMouseEvent move(QEvent::MouseMove, QPointF(4 + 24, 4), w->imgLeft->mapToGlobal(QPointF(28, 4)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->imgLeft, &move);
    QTest::mouseRelease(w->imgLeft, Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(box()->SelIndent(), std::optional<int>(360));
    QTest::mouseRelease(w->picRuler, Qt::LeftButton, {}, QPoint(58, 20));
    QCOMPARE(box()->SelTabs(0), std::optional<int>(58 * 15 - 150));
}

void tst_frmHeadFoot::toolbarNeedsASection()
{
    ScriptedMessageBoxes boxes;
    RecordingHelpViewer help;
    QCOMPARE(w->cmdToolButton[19]->ToolTipText(), QStringLiteral("Bold text"));
    QCOMPARE(w->cmdToolButton[27]->ToolTipText(), QStringLiteral("Higlight selected text"));
    QCOMPARE(w->cmdToolButton[4]->ToolTipText(), QStringLiteral("Delete selected "));
    // Text set by code is not refused; it is the click on the Bold button that meets the missing
    // document.
    box()->setText(QStringLiteral("Roof"));
    box()->setSelStart(0);
    box()->setSelLength(4);
    QTest::mouseClick(w->cmdToolButton[19], Qt::LeftButton);
    QCOMPARE(box()->SelBold(), std::optional<bool>(false));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    QVERIFY(boxes.asked()[0].style & MsgBoxStyle::vbMsgBoxHelpButton);
    QCOMPARE(boxes.asked()[0].context, 110);
    // Help works without a section.
    QTest::mouseClick(w->cmdToolButton[7], Qt::LeftButton);
    QCOMPARE(help.calls().size(), 1);
    QCOMPARE(help.calls()[0].command, int(HelpCommand::HelpContext));
    QCOMPARE(std::get<quint32>(help.calls()[0].data), 85u);
    QCOMPARE(boxes.asked().size(), 1);
    // Spell check with too little text.
    chooseSection();
    box()->setText(QStringLiteral("a"));
    QTest::mouseClick(w->cmdToolButton[11], Qt::LeftButton);
    QCOMPARE(boxes.asked().last().prompt, QStringLiteral("Nothing to spellcheck"));
}

void tst_frmHeadFoot::toolbarFormatsTheSelection()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge\r\nValley"));
    box()->setSelStart(0);
    box()->setSelLength(3);
    QTest::mouseClick(w->cmdToolButton[20], Qt::LeftButton);
    QCOMPARE(box()->SelItalic(), std::optional<bool>(true));
    // Each pair is a button and the alignment it must set. The values do not follow the button
    // order: 23 gives 2 and 24 gives 1.
    for (auto [button, alignment] : {std::pair{22, 0}, {23, 2}, {24, 1}}) {
        QTest::mouseClick(w->cmdToolButton[button], Qt::LeftButton);
        QCOMPARE(box()->SelAlignment(), std::optional<int>(alignment));
    }
    // Bullets: a mixed selection turns them on for all, then off again.
    QTest::mouseClick(w->cmdToolButton[25], Qt::LeftButton);
    box()->setSelStart(0);
    box()->setSelLength(box()->Text().size());
    QCOMPARE(box()->SelBullet(), std::nullopt);
    QTest::mouseClick(w->cmdToolButton[25], Qt::LeftButton);
    QCOMPARE(box()->SelBullet(), std::optional<bool>(true));
    QCOMPARE(box()->SelHangingIndent(), std::optional<int>(2));
    QTest::mouseClick(w->cmdToolButton[25], Qt::LeftButton);
    QCOMPARE(box()->SelBullet(), std::optional<bool>(false));
    // Turning bullets off also takes away the hanging indent of 2 that turning them on had set.
    QCOMPARE(box()->SelHangingIndent(), std::optional<int>(0));
    QTest::mouseClick(w->cmdToolButton[26], Qt::LeftButton);
    QVERIFY(w->mPainterOn);
}

void tst_frmHeadFoot::colourAndHighlight()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge cap"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    box()->setSelColor(Qt::blue);
    // Widening to nine characters takes in " cap", which is not blue, so the selection has two
    // colours when the colour button is clicked.
    box()->setSelLength(9);
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::colour(Qt::yellow), Dialogs::Answer::colour(Qt::red),
                                      Dialogs::Answer::cancel()});
    QTest::mouseClick(w->cmdToolButton[27], Qt::LeftButton);
    QVERIFY(gHighlightMode && w->mHighlightPick);
    QCOMPARE(w->lblFillColor->palette().color(QPalette::Window), QColor(Qt::yellow));
    // Picking a text colour ends the highlight mode that button 27 switched on, and clears both
    // flags.
    QTest::mouseClick(w->cmdToolButton[5], Qt::LeftButton);
    QVERIFY(!gHighlightMode && !w->mHighlightPick);
    // Two colours selected: the dialog starts on black.
    QCOMPARE(dialogs.asked()[1].color.color, QColor(Qt::black));
    QCOMPARE(box()->SelColor(), std::optional<QColor>(QColor(Qt::red)));
    // The selection is all red by now, so the dialog starts on red; its cancel leaves the text as
    // it is.
    QTest::mouseClick(w->cmdToolButton[5], Qt::LeftButton);
    QCOMPARE(dialogs.asked()[2].color.color, QColor(Qt::red));
    QCOMPARE(box()->SelColor(), std::optional<QColor>(QColor(Qt::red)));
}

void tst_frmHeadFoot::insertPictureInsertsTheChosenFile()
{
    chooseSection();
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(m_dir.filePath("ridge.png")));
    putFile(m_dir.filePath("broken.jpg"), "not a picture");
    box()->setText(QStringLiteral("ab"));
    box()->setSelStart(1);
    // Old text on the clipboard would turn up in the box if the insert pasted whatever was there.
    QApplication::clipboard()->setText(QStringLiteral("stale"));
    ScriptedMessageBoxes boxes;
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(m_dir.filePath("ridge.png")),
                                      Dialogs::Answer::file(m_dir.filePath("broken.jpg")),
                                      Dialogs::Answer::cancel()});
    QTest::mouseClick(w->cmdToolButton[12], Qt::LeftButton);
    QCOMPARE(box()->Text().size(), 3);
    QVERIFY(!box()->Text().contains(QLatin1String("stale")));
    QVERIFY(box()->TextRTF().contains(QLatin1String("\\pict")));
    QCOMPARE(w->rtbPrintPreview.size(), 1);
    QTest::mouseClick(w->cmdToolButton[12], Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    // named as no picture, under the box's own title
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Picture Error!"));
    QVERIFY2(boxes.asked()[0].prompt.startsWith(QStringLiteral("The file \"%1\" is no picture")
                                                    .arg(QDir::toNativeSeparators(m_dir.filePath("broken.jpg")))),
             qPrintable(boxes.asked()[0].prompt));
    QTest::mouseClick(w->cmdToolButton[12], Qt::LeftButton);
    // Neither the broken file nor the cancelled dialog adds anything: still two letters and one
    // picture.
    QCOMPARE(box()->Text().size(), 3);
}

void tst_frmHeadFoot::captureIntoTheDocument()
{
    FakeScreen screen;
    chooseSection();
    box()->setText(QStringLiteral("abc"));
    box()->setSelStart(1);
    box()->setSelLength(1);
    w->xxMnuCaptionToDocument->setChecked(true);
    // The timer is set before the click because the click does not return until the capture window
    // closes. The zero timer fires in that window's event loop, where the window is the active
    // modal one.
    QTimer::singleShot(0, [] {
        auto *c = qobject_cast<frmCaptureManual *>(QApplication::activeModalWidget());
        QVERIFY(c);
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(c, QPoint(40, 30));
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(40, 30));
    });
    QTest::mouseClick(w->cmdToolButton[29], Qt::LeftButton);
    // The picture replaces the selected b, so a, picture and c make three. The drag from (10, 10)
    // to (40, 30) gives 30 by 20 pixels.
    QCOMPARE(box()->Text().size(), 3);
    QVERIFY(!box()->Text().contains(QLatin1Char('b')));
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(30, 20));
    // Cancelled: nothing inserted, nothing said.
    ScriptedMessageBoxes boxes;
    QTimer::singleShot(0, [] {
        auto *c = qobject_cast<frmCaptureManual *>(QApplication::activeModalWidget());
        QVERIFY(c);
        QTest::keyClick(c, Qt::Key_Escape);
    });
    QTest::mouseClick(w->cmdToolButton[29], Qt::LeftButton);
    QCOMPARE(box()->Text().size(), 3);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_frmHeadFoot::protectedTextIsReported()
{
    chooseSection();
    box()->setText(QStringLiteral("#name here"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    box()->setSelProtected(true);
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdToolButton[19], Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(boxes.asked()[0].prompt.startsWith(QStringLiteral("You cannot make changes to placemet markers")));
    QCOMPARE(boxes.asked()[0].context, 110);
}

static QAction *action(QWidget *w, const char *name)
{
    // Looks among all descendants by object name, which must match exactly; the result is null
    // when none does.
    return w->findChild<QAction *>(QLatin1String(name));
}

void tst_frmHeadFoot::menusAsDesigned()
{
    QCOMPARE(action(w, "xxxmnuExit")->text(),
             QStringLiteral("Exit                                                   Esc"));
    QCOMPARE(action(w, "xxxmnuUndo")->text(), QStringLiteral("Undo-Redo            Ctrl+Z      "));
    QCOMPARE(action(w, "xxxmnuSend")->text(), QStringLiteral("Local Emai"));
    QCOMPARE(action(w, "xxxmnuPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(action(w, "xxxmnuSpellCheck")->shortcut(), QKeySequence(Qt::Key_F7));
    QCOMPARE(action(w, "xxxmnuSuperScript")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F7));
    QVERIFY(action(w, "xxxmnuPaste")->shortcut().isEmpty());
    QVERIFY(w->xxMnuSideRuler->isChecked());
    w->xxMnuSideRuler->trigger();
    QVERIFY(!w->picSideRuler->isVisible() && !w->xxMnuSideRuler->isChecked());
    action(w, "xxmnuInsertMarkers")->trigger();
    QVERIFY(w->PicMarkers->isVisible());
    box()->setText(QStringLiteral("Roof\r\nRidge"));
    action(w, "xxxmnuSelectAll")->trigger();
    // The line break counts as two characters: 4 + 2 + 5 = 11.
    QCOMPARE(box()->SelLength(), 11);
    // The units change the scale picture only.
    const int right = EditorFrame::markerLeft(w->imgRight);
    w->xxxmnuRulerOption[1]->trigger();
    QCOMPARE(gMetricUnits, qint16(1));
    QCOMPARE(EditorFrame::markerLeft(w->imgRight), right);
    QCOMPARE(w->picRuler->pixmap().width(), 1004);
}

void tst_frmHeadFoot::pasteByClipboardFormat()
{
    ScriptedMessageBoxes boxes;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // This clipboard offers rich text and a picture together, and the rich text is the one pasted.
    // The clipboard takes ownership of the data, so nothing is deleted here.
    auto *both = Clipboard::richTextMime(QByteArray("{\\rtf1\\ansi rich}"), QStringLiteral("plain"));
    both->setImageData(picture);
    QApplication::clipboard()->setMimeData(both);
    action(w, "xxxmnuPaste")->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(box()->Text(), QString());
    chooseSection();
    action(w, "xxxmnuPaste")->trigger();
    QCOMPARE(box()->Text(), QStringLiteral("rich"));
    auto *image = new QMimeData;
    image->setImageData(picture);
    image->setText(QStringLiteral("ignored"));
    QApplication::clipboard()->setMimeData(image);
    action(w, "xxxmnuPaste")->trigger();
    // Four letters and one picture: a picture goes before plain text when both are offered.
    QCOMPARE(box()->Text().size(), 5);
    QApplication::clipboard()->setText(QStringLiteral(" tar"));
    action(w, "xxxmnuPaste")->trigger();
    QCOMPARE(box()->Text().size(), 9);
    QVERIFY(box()->Text().endsWith(QLatin1String(" tar")));
    QApplication::clipboard()->clear();
    action(w, "xxxmnuPaste")->trigger();
    // An empty clipboard adds nothing and the size stays 5 + 4 = 9.
    QCOMPARE(box()->Text().size(), 9);
}

void tst_frmHeadFoot::clearFormattingAsksFirst()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge cap"));
    box()->setSelStart(0);
    box()->setSelLength(9);
    box()->setSelItalic(true);
    box()->setSelLength(0);
    // The first question is answered with No, and the italic must survive it; the second, with
    // "cap" selected, is answered with Yes.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::Yes});
    action(w, "xxxmnuClearFormat")->trigger();
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Notepad Query"));
    QCOMPARE(boxes.asked()[0].style, 35);
    box()->setSelLength(9);
    QCOMPARE(box()->SelItalic(), std::optional<bool>(true));
    // Only the selection is cleared.
    box()->setSelStart(6);
    box()->setSelLength(3);
    action(w, "xxxmnuClearFormat")->trigger();
    box()->setSelStart(0);
    box()->setSelLength(5);
    QCOMPARE(box()->SelItalic(), std::optional<bool>(true));
    box()->setSelStart(6);
    box()->setSelLength(3);
    QCOMPARE(box()->SelItalic(), std::optional<bool>(false));
}

void tst_frmHeadFoot::boxesAndBaseline()
{
    chooseSection();
    box()->setText(QStringLiteral("[x] roof"));
    box()->setSelStart(0);
    box()->setSelLength(3);
    action(w, "xxmnuCheckBox")->trigger();
    // The three characters "[x]" give way to one picture, 8 - 3 + 1 = 6. The word "roof" now
    // starts at 2, behind the picture and the blank.
    QCOMPARE(box()->Text().size(), 6);
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(18, 18));
    box()->setSelStart(2);
    box()->setSelLength(4);
    action(w, "xxxmnuSuperScript")->trigger();
    action(w, "xxxmnuSuperScript")->trigger();
    // Each superscript raises the text by 55, so two give 110, and one subscript takes 55 away
    // again.
    QCOMPARE(box()->SelCharOffset(), std::optional<int>(110));
    action(w, "xxxmnuSubScript")->trigger();
    QCOMPARE(box()->SelCharOffset(), std::optional<int>(55));
    action(w, "xxxmnuBullet")->trigger();
    QCOMPARE(box()->SelBullet(), std::optional<bool>(true));
    // The menu's bullet sets a hanging indent of -2, whereas the toolbar's button 25 sets 2.
    QCOMPARE(box()->SelHangingIndent(), std::optional<int>(-2));
}

void tst_frmHeadFoot::fontDialogWritesOnlyWhatChanged()
{
    chooseSection();
    box()->setText(QStringLiteral("Ridge cap"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    box()->setSelFontName(QStringLiteral("Arial"));
    box()->setSelFontSize(12);
    box()->setSelStart(6);
    box()->setSelLength(3);
    box()->setSelFontName(QStringLiteral("Arial"));
    box()->setSelFontSize(18);
    box()->setSelStart(0);
    box()->setSelLength(9);
    Dialogs::FontChoice bold;
    bold.name = QStringLiteral("Arial");
    bold.bold = true; // the size left as the dialog showed it
    Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel(), Dialogs::Answer::fontChoice(bold)});
    action(w, "xxxmnuFont")->trigger();
    // The selection has one font name but two sizes, so the dialog opens with the name filled in.
    QCOMPARE(dialogs.asked()[0].font.font.name, QStringLiteral("Arial"));
    QCOMPARE(box()->SelBold(), std::optional<bool>(false));
    // Two sizes: only what the user changed is written.
    action(w, "xxxmnuFont")->trigger();
    QCOMPARE(box()->SelBold(), std::optional<bool>(true));
    // No value here means that the 12 and the 18 are both still there, though bold was written to
    // all nine characters.
    QCOMPARE(box()->SelFontSize(), std::nullopt);
}

void tst_frmHeadFoot::wordWrapSetsTheRightMargin()
{
    gPrintableWidth = 9360;
    // Mode 2 sets a margin far wider than the printable width, mode 1 the printable width plus 90,
    // 9360 + 90 = 9450, and mode 0 sets 0.
    for (auto [index, margin] : {std::pair{2, 200000}, {1, 9450}, {0, 0}}) {
        w->xxxmnuWordwrap[index]->trigger();
        QCOMPARE(box()->RightMargin(), margin);
        QCOMPARE(gWordWrapMode, qint16(index));
    }
}

void tst_frmHeadFoot::printingAndMail()
{
    // A device without printers: the print button has to report it and start no job.
    auto none = std::make_shared<RecordingPrinterDevice>();
    Printers::setDevice(none);
    chooseSection();
    box()->setText(QStringLiteral("Valley flashing"));
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdToolButton[8], Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("No printer detected"));
    QCOMPARE(none->jobCount(), 0);

    auto laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(laser);
    // Set so that its absence from the transcript proves something: this print holds the box's
    // text without the header.
    gHeaderText = QStringLiteral("HEADER");
    action(w, "xxxmnuPrint")->trigger();
    QCOMPARE(laser->jobCount(), 1);
    QVERIFY(laser->transcript().contains(QLatin1String("RICH rich text from 0")));
    QVERIFY(!laser->transcript().contains(QLatin1String("HEADER")));
    QVERIFY(laser->transcript().trimmed().endsWith(QLatin1String("END")));

    // The preview and page setup go to the printing windows.
    int previews = 0, setups = 0;
    // These commands are set on the class, not on one window, and they hold local variables by
    // reference. They are therefore cleared before the test ends. The counts rise only when this
    // very window is passed.
    EditorFrame::setPrintPreviewCommand([&](EditorFrame &f) { previews += &f == w; });
    EditorFrame::setPageSetupCommand([&](EditorFrame &f) {
        setups += &f == w;
        // Changes the width as a page setup would. With a right indent of 0 the right marker then
        // stands at 8000 + 120.
        gPrintableWidth = 8000;
        w->PlaceMarginMarkers();
    });
    QTest::mouseClick(w->cmdToolButton[6], Qt::LeftButton);
    action(w, "xxxmnuPageSetup")->trigger();
    EditorFrame::setPrintPreviewCommand({});
    EditorFrame::setPageSetupCommand({});
    QCOMPARE(previews, 1);
    QCOMPARE(setups, 1);
    QCOMPARE(EditorFrame::markerLeft(w->imgRight), 8000 + 120);
    QCOMPARE(gEditorFormName, QStringLiteral("frmHeadFoot"));

    Shell::RecordingShell shell;
    action(w, "xxxmnuSend")->trigger();
    QCOMPARE(shell.opened().size(), 1);
    QCOMPARE(shell.opened()[0], QUrl(QStringLiteral("mailto:")));
    gHeaderText.clear();
}

void tst_frmHeadFoot::typingIntoTwentyPages()
{
    chooseSection();
    QString text;
    // Twelve words make a line of 11 * 8 + 6 = 94 characters, and the 10000 words come to 78334,
    // so the caret at 40000 stands near the middle.
    for (int i = 0; i < 10000; ++i)
        text += (i % 12 == 11 ? QStringLiteral("roof\r\n") : QStringLiteral("shingle "));
    // Returns milliseconds per key. The divisor 26 is the length of the typed string and has to
    // change with it.
    const auto perKey = [&](RichTextBox *b) {
        b->setText(text);
        b->setSelStart(40000);
        b->setFocus();
        QElapsedTimer t;
        t.start();
        QTest::keyClicks(b, QStringLiteral("valley flashing ridge cap "));
        return double(t.nsecsElapsed()) / 26 / 1e6;
    };
    // The same kind of box without the designer around it, at the same size, gives the time to
    // compare with.
    QWidget bare;
    auto *plain = new RichTextBox(&bare);
    plain->resize(box()->size());
    bare.show();
    const double baseline = perKey(plain);
    const double designer = perKey(box());
    // The times are reported and not checked, since they depend on the machine; the check is that
    // the typed text arrived.
    qInfo("typing: bare box %.2f ms a key, designer %.2f ms a key (%.1fx)", baseline, designer, designer / baseline);
    QVERIFY(box()->Text().contains(QLatin1String("valley flashing ridge cap")));
}

void tst_frmHeadFoot::closeQuestion()
{
    chooseSection();
    QTest::keyClicks(box(), "Roof");
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        QVERIFY(!w->close());
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("File has changed. Do you wish to save Proposal ?"));
        QCOMPARE(boxes.asked()[0].style, 35);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell - Save?"));
        QCOMPARE(box()->Text(), QStringLiteral("Roof"));
    }
    {
        // A refused save did not clear the change: the window and its text stay.
        QTest::keyClicks(box(), " xxEnd");
        // The file marks the end of a document with words that begin xxEnd, and the same letters
        // in the text make the save refuse. Yes answers the save question and OK the refusal.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::OK});
        QVERIFY(!w->close());
        QCOMPARE(boxes.asked().size(), 2);
        QCOMPARE(box()->Text(), QStringLiteral("Roof xxEnd"));
        // Six presses remove " xxEnd" and leave "Roof", which can be saved.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(box(), Qt::Key_Backspace);
    }
    // Read after the refused save, so the difference found later comes from the accepted one.
    const QByteArray before = fileBytes(m_dir.filePath("Headings.rtf"));
    QPointer<frmHeadFoot> guard(w);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    QVERIFY(w->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QCOMPARE(boxes.asked().size(), 1);
    const QByteArray after = fileBytes(m_dir.filePath("Headings.rtf"));
    QVERIFY(after != before);
    RichTextBox saved;
    saved.setTextRTFBytes(after);
    // The text had no final break, so the marker follows it on its line.
    QVERIFY2(saved.Text().startsWith(QStringLiteral("RoofxxEnd of Proposal \r\n")), qPrintable(saved.Text().left(40)));
    QVERIFY(fileBytes(m_dir.filePath("Appsettings.ini")).contains("[frmHeadFoot]"));
}

void tst_frmHeadFoot::escapeClosesThroughTheQuestion()
{
    chooseSection();
    // Nothing changed: no question.
    ScriptedMessageBoxes boxes;
    QPointer<frmHeadFoot> guard(w);
    // chooseSection left the change flag clear, so Escape closes without asking.
    QTest::keyClick(box(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QVERIFY(boxes.asked().isEmpty());
    // Also from another control of the window.
    w = Forms::get<frmHeadFoot>();
    w->show();
    guard = w;
    QTest::keyClick(w->cboSize, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

// Ctrl+L with no mail program set up says so in the program's one box, and
// opens the mail program once there is one.
void tst_frmHeadFoot::localEmailWithoutMailProgramSaysSo()
{
    // Keyboard shortcuts reach a window when it is active, so the window is made active before
    // Ctrl+L is tried.
    QApplication::setActiveWindow(w);
    w->box()->setFocus();
    ctrlLTellsOfNoMailProgram(w);
}

TEGWELL_TEST_MAIN(tst_frmHeadFoot)
#include "tst_frmHeadFoot.moc"
