/*
 * Drives the paragraph dialog against a real editor box and checks what it shows, refuses and
 * writes back. The box keeps twips as a first-line indent plus a hanging offset, while the dialog
 * shows a left indent and a first line relative to it, in inches or centimetres. Most tests set a
 * paragraph in the designer's box, open the dialog, work it by keys or mouse, and read the box
 * again. The global editor name tells the dialog which window's box it serves, so it has to be set
 * before the dialog opens. The last tests open the dialog from the writer and the designer, where
 * modal drivers must be armed beforehand.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmParagraph.h"
#include "editor/frmRichText.h"
#include "editor/frmTabs.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "capture/FakeScreen.h"

#include <QAction>
#include <QLabel>
#include <QClipboard>
#include <QToolTip>
#include <QtTest>

class tst_frmParagraph : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheIndentsInTheUnit_data();
    void showsTheIndentsInTheUnit();
    void okWithoutAChangeKeepsTheParagraph_data();
    void okWithoutAChangeKeepsTheParagraph();
    void typedValuesBecomeTwips_data();
    void typedValuesBecomeTwips();
    void valuesOutsideTwentyTwoAreRefused_data();
    void valuesOutsideTwentyTwoAreRefused();
    void okKeyRunsTheLeaveChecksFirst();
    void enterWalksTheBoxesThenActsAsOk();
    void shortcutsTypeNothingAndPastesTypeThrough();
    void secondPointIsRefused();
    void mixedSelectionShowsZeroAndLeft();
    void cancelAndEscapeWriteNothing();
    void writerBoxWhenTheWriterOpensIt();
    void designerPressOnTheFirstLineMarker();
    void writerMenusOpenTheDialogsOnce();

private:
    TempFolder m_dir;
    // The simulated screen outlives the windows made under it: init builds it before the designer
    // is fetched, and cleanup drops it last.
    std::unique_ptr<Screen::FakeScreen> m_screen;
    // Forms hands this window out and unloads it in cleanup, so the pointer is not owned here and
    // is good for one test row. The dialog below is owned by the test.
    frmHeadFoot *designer = nullptr;
    std::unique_ptr<frmParagraph> w;
    RichTextBox *box() const { return designer->rftHeaderFooter; }
    // Sets the paragraph at the caret or the selected ones, in twips. The indent is where the
    // first line starts and the hanging value is how much further in the other lines start, so 360
    // and 720 put the body of the paragraph at 1080.
    void setParagraph(int indent, int hanging, int right, int alignment = 0)
    {
        box()->setSelIndent(indent);
        box()->setSelHangingIndent(hanging);
        box()->setSelRightIndent(right);
        box()->setSelAlignment(alignment);
    }
    // Makes a fresh dialog, replacing the one before, so it reads the paragraph as it stands now.
    // The paragraph must therefore be set first. Waiting for activation matters because the tests
    // check focus and send keys.
    void open()
    {
        w = std::make_unique<frmParagraph>();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    // Empties the box and types letter by letter, so each character passes the box's own key
    // handling, which setText would not show. Focus stays in the box: the check made on leaving it
    // runs later, when Tab, Enter or OK is used. An empty text leaves the box empty.
    static void typeInto(TextBox *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // A failed comparison in here returns from this helper alone. The test is marked failed, but
    // its caller runs on.
    void shown(const char *left, const char *right, const char *first)
    {
        QCOMPARE(w->txtLeft->Text(), QLatin1String(left));
        QCOMPARE(w->txtRight->Text(), QLatin1String(right));
        QCOMPARE(w->txtHanging->Text(), QLatin1String(first));
    }
};

void tst_frmParagraph::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    designer = Forms::get<frmHeadFoot>();
    designer->show();
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    // Names the designer as the editor the dialog works on. Tests that open the dialog from
    // elsewhere change this global, so each row starts by setting it again.
    gEditorFormName = QStringLiteral("frmHeadFoot");
    gMetricUnits = 0;
    box()->setText(QStringLiteral("First paragraph\r\nSecond paragraph"));
    box()->setSelStart(0);
}

void tst_frmParagraph::cleanup()
{
    // The dialog goes before the designer whose box it edits. The No answers the designer's
    // question about unsaved text, and the deferred deletes are run while the simulated screen
    // still stands.
    w.reset();
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
    gMetricUnits = 0;
}

void tst_frmParagraph::showsTheIndentsInTheUnit_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QList<int>>("paragraph"); // indent, hanging, right
    QTest::addColumn<QStringList>("boxes");     // left, right, first line
    // Left is indent plus hanging and the first line is minus hanging: 360 + 720 = 1080 twips, or
    // 0.75 inch, with -0.5 for the first line. The right indent of 480 is a third of an inch and
    // shows as 0.33.
    QTest::newRow("hanging, inches") << 0 << QList<int>{360, 720, 480} << QStringList{"0.75", "0.33", "-0.5"};
    QTest::newRow("first line in, inches") << 0 << QList<int>{720, -720, 0} << QStringList{"0", "0", "0.5"};
    // 500 / 1440 is 0.347, which rounding would show as 0.35. The row below gives 0.3576, which
    // rounding would show as 0.36.
    QTest::newRow("cut, not rounded") << 0 << QList<int>{0, 0, 500} << QStringList{"0", "0.34", "0"};
    QTest::newRow("cut at 515") << 0 << QList<int>{0, 0, 515} << QStringList{"0", "0.35", "0"};
    // 1440 twips are one inch, thus 2.54 cm, and 567 twips come to one centimetre.
    QTest::newRow("centimetres") << 1 << QList<int>{1440, 0, 567} << QStringList{"2.54", "1", "0"};
}

void tst_frmParagraph::showsTheIndentsInTheUnit()
{
    QFETCH(int, units);
    QFETCH(QList<int>, paragraph);
    QFETCH(QStringList, boxes);
    gMetricUnits = qint16(units);
    setParagraph(paragraph[0], paragraph[1], paragraph[2], 2);
    open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Paragraph Alignment"));
    QCOMPARE(w->Frame1->Caption(), units ? QStringLiteral("Indent in Centimeters") : QStringLiteral("Indent in Inches"));
    QCOMPARE(w->txtLeft->Text(), boxes[0]);
    QCOMPARE(w->txtRight->Text(), boxes[1]);
    QCOMPARE(w->txtHanging->Text(), boxes[2]);
    QCOMPARE(w->cboAlignment->ListCount(), 3);
    QCOMPARE(w->cboAlignment->List(2), QStringLiteral("Center"));
    QCOMPARE(w->cboAlignment->ListIndex(), 2);
}

void tst_frmParagraph::okWithoutAChangeKeepsTheParagraph_data()
{
    QTest::addColumn<QList<int>>("paragraph");
    QTest::addColumn<QList<int>>("written");
    // The right indent loses a little on its way through the dialog: 480 twips show as 0.33, and
    // 0.33 * 1440 = 475.2 is written as 475. Left and first line are exact at two decimals and
    // come back unchanged.
    QTest::newRow("hanging") << QList<int>{360, 720, 480} << QList<int>{360, 720, 475};
    QTest::newRow("first line in") << QList<int>{720, -720, 0} << QList<int>{720, -720, 0};
    QTest::newRow("plain") << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
}

void tst_frmParagraph::okWithoutAChangeKeepsTheParagraph()
{
    QFETCH(QList<int>, paragraph);
    QFETCH(QList<int>, written);
    setParagraph(paragraph[0], paragraph[1], paragraph[2], 1);
    open();
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(box()->SelIndent(), written[0]);
    QCOMPARE(box()->SelHangingIndent(), written[1]);
    QCOMPARE(box()->SelRightIndent(), written[2]);
    QCOMPARE(box()->SelAlignment(), 1);
    // The selector still names the editor that opened the window.
    QCOMPARE(gEditorFormName, QStringLiteral("frmHeadFoot"));
}

void tst_frmParagraph::typedValuesBecomeTwips_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QStringList>("typed"); // left, right, first line
    QTest::addColumn<QList<int>>("written"); // indent, hanging, right
    // The way back reverses the sum: indent is left plus first line, 1440 - 720 = 720, and hanging
    // is minus the first line, 720. The next row has 0 + 360 = 360 and a hanging value of -360.
    QTest::newRow("hanging first line") << 0 << QStringList{"1", "0", "-0.5"} << QList<int>{720, 720, 0};
    QTest::newRow("first line in") << 0 << QStringList{"0", "0.5", "0.25"} << QList<int>{360, -360, 720};
    QTest::newRow("2.54 cm") << 1 << QStringList{"2.54", "0", "0"} << QList<int>{1440, 0, 0};
    QTest::newRow("1 cm") << 1 << QStringList{"1", "1", "0"} << QList<int>{567, 0, 567};
    QTest::newRow("empty reads 0") << 0 << QStringList{"", "", ""} << QList<int>{0, 0, 0};
}

void tst_frmParagraph::typedValuesBecomeTwips()
{
    QFETCH(int, units);
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, written);
    gMetricUnits = qint16(units);
    // Starting values that appear in none of the expected results, so a row that expects 0 passes
    // only if the dialog really wrote it.
    setParagraph(100, 200, 300);
    open();
    ScriptedMessageBoxes boxes;
    typeInto(w->txtLeft, typed[0]);
    typeInto(w->txtRight, typed[1]);
    typeInto(w->txtHanging, typed[2]);
    w->cboAlignment->setListIndex(2);
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(box()->SelIndent(), written[0]);
    QCOMPARE(box()->SelHangingIndent(), written[1]);
    QCOMPARE(box()->SelRightIndent(), written[2]);
    QCOMPARE(box()->SelAlignment(), 2);
}

void tst_frmParagraph::valuesOutsideTwentyTwoAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The limits themselves are accepted, and 22.01 is the nearest value above at two decimals.
    QTest::newRow("22") << "22" << true;
    QTest::newRow("-22") << "-22" << true;
    QTest::newRow("22.01") << "22.01" << false;
    QTest::newRow("-30") << "-30" << false;
}

void tst_frmParagraph::valuesOutsideTwentyTwoAreRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    open();
    for (TextBox *t : {w->txtLeft, w->txtRight, w->txtHanging}) {
        // A new script for each box, so the count of one message holds per box. After a refusal
        // the text is 0 and focus is back in the same box; that 0 lets the next round move on
        // without another message.
        ScriptedMessageBoxes boxes;
        typeInto(t, typed);
        QTest::keyClick(t, Qt::Key_Tab);
        if (accepted) {
            QVERIFY(boxes.asked().isEmpty());
            QCOMPARE(t->Text(), typed);
        } else {
            QCOMPARE(boxes.asked().size(), 1);
            QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Number must be between -22 and 22"));
            QCOMPARE(boxes.asked()[0].title, QStringLiteral("Paragraph Error"));
            QCOMPARE(t->Text(), QStringLiteral("0"));
            QCOMPARE(w->focusWidget(), t);
        }
    }
}

void tst_frmParagraph::okKeyRunsTheLeaveChecksFirst()
{
    setParagraph(720, 0, 0);
    open();
    ScriptedMessageBoxes boxes;
    // OK by key does not move the focus by itself, so the check on leaving the box has to be run
    // by the OK path. The 40 is refused, reset to 0 and nothing is written. The second Ctrl+O
    // finds a valid 0 and closes.
    typeInto(w->txtHanging, QStringLiteral("40"));
    QTest::keyClick(w->txtHanging, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Number must be between -22 and 22"));
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtHanging->Text(), QStringLiteral("0"));
    QCOMPARE(box()->SelIndent(), 720);
    QTest::keyClick(w->txtHanging, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QCOMPARE(box()->SelIndent(), 720);
    QCOMPARE(boxes.asked().size(), 1);
}

void tst_frmParagraph::enterWalksTheBoxesThenActsAsOk()
{
    open();
    ScriptedMessageBoxes boxes;
    typeInto(w->txtLeft, QStringLiteral("1"));
    QTest::keyClick(w->txtLeft, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), w->txtRight);
    // Enter selects the next box's content, so what is typed there replaces the 0. The "x" raises
    // the message and types nothing, leaving ".5", which is written as 720 twips.
    QCOMPARE(w->txtRight->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(w->txtRight, QStringLiteral("x.5"));
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Numbers only!"));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Enter a number"));
    QCOMPARE(w->txtRight->Text(), QStringLiteral(".5"));
    QTest::keyClick(w->txtRight, Qt::Key_Return);
    QCOMPARE(w->focusWidget(), w->txtHanging);
    QVERIFY(w->isVisible());
    // Enter in the last of the three boxes acts as OK: 1 inch on the left becomes 1440, and the
    // first line left at 0 adds nothing to it.
    QTest::keyClick(w->txtHanging, Qt::Key_Return);
    QVERIFY(!w->isVisible());
    QCOMPARE(box()->SelIndent(), 1440);
    QCOMPARE(box()->SelRightIndent(), 720);
}

// Ctrl+A selects without a word and the digits typed next are kept; a
// paste is typed through the box's rule, or refused whole with a tip
// naming the refused character.
void tst_frmParagraph::shortcutsTypeNothingAndPastesTypeThrough()
{
    setParagraph(0, 0, 0);
    open();
    ScriptedMessageBoxes boxes;
    TextBox *right = w->txtRight;
    right->setFocus();
    QTest::keyClick(right, Qt::Key_End);
    QTest::keyClick(right, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(right->selectedText(), right->text());
    QTest::keyClicks(right, QStringLiteral("2"));
    QCOMPARE(right->Text(), QStringLiteral("2"));
    QGuiApplication::clipboard()->setText(QStringLiteral("$1"));
    QTest::keyClick(right, Qt::Key_A, Qt::ControlModifier);
    // Any older tip is told to hide first, since the check below is meant for the tip that the
    // refused paste raises.
    QToolTip::hideText();
    QTest::keyClick(right, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(right->Text(), QStringLiteral("2"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), TextBox::refusedTip(u'$'));
    QGuiApplication::clipboard()->setText(QStringLiteral("0.5"));
    QTest::keyClick(right, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(right, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(right->Text(), QStringLiteral("0.5"));
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QCOMPARE(box()->SelRightIndent(), 720);
    // The one word is the box's own, for the "$" it was given.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Numbers only!"));
}

// "1.5.3": typed, the second point is swallowed; pasted, the whole text is
// refused with a tip naming the point. OK applies what the box shows.
void tst_frmParagraph::secondPointIsRefused()
{
    gMetricUnits = 0;
    setParagraph(0, 0, 0);
    open();
    ScriptedMessageBoxes boxes;
    TextBox *left = w->txtLeft;
    // Typing and pasting differ on purpose: typed, the letters after the swallowed point still go
    // in and give 1.53, while the pasted text is refused as a whole and leaves that 1.53 standing.
    // OK then writes 1.53 * 1440 = 2203.2 as 2203.
    typeInto(left, QStringLiteral("1.5.3"));
    QCOMPARE(left->Text(), QStringLiteral("1.53"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1.5.3"));
    left->selectAll();
    QToolTip::hideText();
    QTest::keyClick(left, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(left->Text(), QStringLiteral("1.53"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), TextBox::refusedTip(u'.'));
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(box()->SelIndent(), 2203); // 1.53 inches
}

void tst_frmParagraph::mixedSelectionShowsZeroAndLeft()
{
    // The two paragraphs get different indents and alignments, and then both are selected. With no
    // value in common, the dialog shows 0 in each box and Left.
    setParagraph(1440, 360, 720, 2);
    box()->setSelStart(int(box()->Text().indexOf(QLatin1String("Second"))));
    setParagraph(720, 0, 0, 1);
    box()->setSelStart(0);
    box()->setSelLength(int(box()->Text().size()));
    QVERIFY(!box()->SelIndent());
    open();
    shown("0", "0", "0");
    QCOMPARE(w->cboAlignment->Text(), QStringLiteral("Left"));
    // OK writes what is shown even though nothing was typed, so both paragraphs lose their own
    // values. Each is visited with the caret, because a selection over both would not tell which
    // one was changed.
    QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    for (int start : {0, int(box()->Text().indexOf(QLatin1String("Second")))}) {
        box()->setSelStart(start);
        QCOMPARE(box()->SelIndent(), 0);
        QCOMPARE(box()->SelHangingIndent(), 0);
        QCOMPARE(box()->SelAlignment(), 0);
    }
}

void tst_frmParagraph::cancelAndEscapeWriteNothing()
{
    setParagraph(360, 720, 480);
    open();
    typeInto(w->txtLeft, QStringLiteral("3"));
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    open();
    typeInto(w->txtLeft, QStringLiteral("3"));
    // In this dialog Ctrl+C is the key for Cancel, even with the focus in a text box. Each of the
    // three ways out gets a newly opened dialog with a 3 typed in, and the paragraph is compared
    // once at the end.
    QTest::keyClick(w->txtLeft, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    open();
    typeInto(w->txtLeft, QStringLiteral("3"));
    QTest::keyClick(w->txtLeft, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(box()->SelIndent(), 360);
    QCOMPARE(box()->SelHangingIndent(), 720);
    QCOMPARE(box()->SelRightIndent(), 480);
}

void tst_frmParagraph::writerBoxWhenTheWriterOpensIt()
{
    auto *writer = Forms::get<frmRichText>();
    writer->myrtf1->setText(QStringLiteral("Writer text"));
    writer->myrtf1->setSelIndent(1440);
    setParagraph(0, 0, 0);
    // The driver has to be armed before the menu handler is called, because that call does not
    // return until the dialog is closed. The writer's 1440 twips show as 1, which proves that its
    // box was read and not the designer's, whose indent is 0.
    whenModalOpens<frmParagraph>([](frmParagraph *d) {
        QCOMPARE(d->txtLeft->Text(), QStringLiteral("1"));
        d->txtRight->setText(QStringLiteral("0.5"));
        d->cmdOkay_Click();
    });
    writer->xxxmnuParagraph_Click();
    QCOMPARE(gEditorFormName, QStringLiteral("frmRichText"));
    QCOMPARE(writer->myrtf1->SelRightIndent(), 720);
    QCOMPARE(box()->SelRightIndent(), 0);
}

void tst_frmParagraph::designerPressOnTheFirstLineMarker()
{
    {
        ScriptedMessageBoxes boxes;
        QTest::mouseClick(designer->imgHang, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("You must select a document from the drop down list"));
    }
    designer->cboHeader->AddItem(QStringLiteral("Proposal"));
    {
        // The text typed before any section was picked is unsaved: let it go.
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        designer->cboHeader->setListIndex(0);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Do you want to save changes?"));
    }
    box()->setText(QStringLiteral("Roof"));
    // The name is set to the other editor on purpose: the press on the marker must put the
    // designer's name back before the dialog opens, or the indent would go to the wrong box.
    gEditorFormName = QStringLiteral("frmRichText");
    whenModalOpens<frmParagraph>([](frmParagraph *d) {
        d->txtLeft->setText(QStringLiteral("1"));
        d->cmdOkay_Click();
    });
    QTest::mouseClick(designer->imgHang, Qt::RightButton);
    QCOMPARE(gEditorFormName, QStringLiteral("frmHeadFoot"));
    QCOMPARE(box()->SelIndent(), 1440);
    // The ruler follows at once.
    QCOMPARE(EditorFrame::markerLeft(designer->imgLeft), 1440 + 90);
    QCOMPARE(EditorFrame::markerLeft(designer->imgHang), 1440 + 90);
}

void tst_frmParagraph::writerMenusOpenTheDialogsOnce()
{
    auto *writer = Forms::get<frmRichText>();
    writer->show();
    QVERIFY(QTest::qWaitForWindowExposed(writer));
    writer->myrtf1->setText(QStringLiteral("Writer text"));
    writer->myrtf1->setSelStart(0);
    gEditorFormName = QStringLiteral("frmHeadFoot");

    // A second driver stands by: a menu that ran its dialog twice would be
    // answered and counted instead of hanging.
    int paragraphs = 0;
    // Each driver answers one dialog, so two are armed for one expected opening. The rounds of
    // event handling after the trigger give a second dialog time to appear and be counted.
    for (int i = 0; i < 2; ++i)
        whenModalOpens<frmParagraph>([&paragraphs](frmParagraph *d) {
            ++paragraphs;
            d->txtLeft->setText(QStringLiteral("1"));
            d->cmdOkay_Click();
        });
    writer->findChild<QAction *>(QStringLiteral("xxxmnuParagraph"))->trigger();
    for (int i = 0; i < 250; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(paragraphs, 1);
    QCOMPARE(gEditorFormName, QStringLiteral("frmRichText"));
    QCOMPARE(writer->myrtf1->SelIndent(), 1440);
    QCOMPARE(box()->SelIndent(), 0);

    int tabs = 0;
    for (int i = 0; i < 2; ++i)
        whenModalOpens<frmTabs>([&tabs](frmTabs *d) {
            ++tabs;
            d->cmdOk_Click();
        });
    writer->findChild<QAction *>(QStringLiteral("xxxmnuTabs"))->trigger();
    for (int i = 0; i < 250; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(tabs, 1);

    // The writer's first-line marker is no command.
    int opened = 0;
    // Armed for any dialog class, so whatever the press opened would be counted and rejected. The
    // count stays 0, no message box comes, and the indent keeps the value set through the menu.
    whenModalOpens<QDialog>([&opened](QDialog *d) {
        ++opened;
        d->reject();
    });
    {
        ScriptedMessageBoxes boxes;
        QTest::mouseClick(writer->imgHang, Qt::LeftButton);
        for (int i = 0; i < 250; ++i)
            QCoreApplication::processEvents();
        QVERIFY(boxes.asked().isEmpty());
    }
    QCOMPARE(opened, 0);
    QCOMPARE(writer->myrtf1->SelIndent(), 1440);
}

TEGWELL_TEST_MAIN(tst_frmParagraph)
#include "tst_frmParagraph.moc"
