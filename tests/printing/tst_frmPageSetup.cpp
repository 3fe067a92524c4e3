/*
 * Drives the page setup form with real key presses and clicks and checks what it leaves in the
 * program's globals, in Appsettings.ini, on the designer's ruler and on a recording printer. Each
 * test starts from the same Letter page with one-inch margins, then opens the form on its own or
 * from the designer. Globals hold margins in twips, while the boxes show inches or millimetres, so
 * many expected values are conversions between the two. Answers to modal forms are set up before
 * the action that opens them, since that action does not return until the form has closed.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/help/helpviewer.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "printing/PrintCommands.h"
#include "printing/frmPageSetup.h"
#include "printing/frmPrnSet.h"
#include "support/ModalDriver.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "platform/runtime/codepage.h"

#include <QAction>
#include <QtTest>

// The page setup as its user meets it: margins in inches and millimetres,
// their bounds, paper and orientation, OK into [Print Options], and Print.
class tst_frmPageSetup : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this before each test function and each data row, so a test may change the globals
    // freely.
    void init();
    void cleanup();
    void marginsShowAsTyped_data();
    void marginsShowAsTyped();
    void leavingAMarginBoxKeepsItInBounds_data();
    void leavingAMarginBoxKeepsItInBounds();
    void okFromTheDesignerStoresAndMovesTheRuler();
    void shortcutsSkipNoBound();
    void millimetresRoundTwice();
    void marginsTooLargeAreRefused();
    void aRefusedPaperKeepsThePrintersSizes();
    void printAsksAboutTheSelection();
    void printRecomputesTheTextWidth();
    void headerStopsAtSixtyCharacters();
    void headerAndFooterRefuseLettersTheFileCannotHold();
    void setPrinterAndHelp();

private:
    // gMyPath points here, so Appsettings.ini is written into this folder. Emptying it before each
    // test lets a test take the file's absence as proof that nothing was stored.
    TempFolder m_dir;
    // Shared with Printers, so a test can read the jobs of the printer the form uses. Tests that
    // install a device of their own leave this one idle.
    std::shared_ptr<RecordingPrinterDevice> m_laser;
};

namespace {

// Types over the old text with key events, so the box's own key handling runs, which setText()
// would bypass. Taking the focus also makes the box used before it lose the focus, and that is
// when a margin is put in bounds.
void setBox(TextBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);   // emptying a box is a key of its own
    QTest::keyClicks(box, text);
}

} // namespace

void tst_frmPageSetup::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    m_laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(m_laser);
    gLeftMargin = gTopMargin = gRightMargin = gBottomMargin = 1440;
    gPaperSize = 1;
    gPaperWidth = 8.5;
    gPaperHeight = 11;
    gPageOrientation = 1;
    gHeaderText.clear();
    gFooterText.clear();
    gMetricUnits = 0;
    gWordWrapMode = 0;
}

void tst_frmPageSetup::cleanup()
{
    // Answers No should a form ask something while it unloads; otherwise a test that left a
    // changed document could hang here.
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    // InstallPrintCommands() sets these commands for the whole program, so they are taken out
    // again before the next test.
    EditorFrame::setPageSetupCommand({});
    EditorFrame::setPrintPreviewCommand({});
    Forms::unloadAll();
    // Objects given to deleteLater() go only when this event is delivered. Forcing it here keeps
    // one test's forms from living on into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes after the forms are unloaded, so they keep their printer up to the end.
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>());
}

void tst_frmPageSetup::marginsShowAsTyped_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("metric");
    QTest::addColumn<QString>("shown");
    // A value filled in by the form has a blank before it, while a corrected one, such as "0.25"
    // in the bounds test, has none.
    QTest::newRow("an inch") << 1440 << 0 << " 1";
    QTest::newRow("an inch and a quarter") << 1800 << 0 << " 1.25";
    QTest::newRow("an inch in millimetres") << 1440 << 1 << " 25.4";
    // The conversion is shown unrounded: 1134 / 1440 x 25.4 = 20.0025. A margin typed as 20
    // therefore does not read back as 20.
    QTest::newRow("1134 twips in millimetres") << 1134 << 1 << " 20.0025";
}

void tst_frmPageSetup::marginsShowAsTyped()
{
    QFETCH(int, twips);
    QFETCH(int, metric);
    QFETCH(QString, shown);
    gLeftMargin = twips;
    gMetricUnits = qint16(metric);
    frmPageSetup w(nullptr);
    QCOMPARE(w.txtLeft->text(), shown);
    QCOMPARE(w.fraMargins->title(), metric ? QStringLiteral("Margins (millimeters)") : QStringLiteral("Margins (inches)"));
    QCOMPARE(w.lblPrintername->text(), QStringLiteral("Office Laser"));
    QCOMPARE(w.cboPaperSize->Text(), QStringLiteral("Letter"));
    QVERIFY(w.optOrientation[0]->Value());
}

void tst_frmPageSetup::leavingAMarginBoxKeepsItInBounds_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("metric");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // The lower bound is 0.25 inch, and an empty box counts as too small.
    QTest::newRow("left empty") << "txtLeft" << 0 << "" << "0.25";
    // Left and right stop at 3 inches; the next row shows that top is not held to that limit.
    QTest::newRow("right 4") << "txtRight" << 0 << "4" << "3";
    QTest::newRow("top 5 stays") << "txtTop" << 0 << "5" << "5";
    QTest::newRow("bottom small") << "txtBottom" << 0 << ".1" << "0.25";
    // The bounds are the same in millimetres: 0.25 inch is 6.35 and 3 inches are 76.2.
    QTest::newRow("millimetres 5") << "txtLeft" << 1 << "5" << "6.35";
    QTest::newRow("millimetres 80 wide") << "txtRight" << 1 << "80" << "76.2";
    QTest::newRow("millimetres 20") << "txtLeft" << 1 << "20" << "20";
}

void tst_frmPageSetup::leavingAMarginBoxKeepsItInBounds()
{
    QFETCH(QString, box);
    QFETCH(int, metric);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    gMetricUnits = qint16(metric);
    frmPageSetup w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *edit = w.findChild<TextBox *>(box);
    setBox(edit, typed);
    // Tab moves the focus on, and the bounds are applied as the box is left.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(edit->text(), after);
}

// The designer's Page Setup: Legal landscape with new margins, header and
// footer; OK writes [Print Options] and moves the ruler's margin.
void tst_frmPageSetup::okFromTheDesignerStoresAndMovesTheRuler()
{
    // Connects the designer's menu to the page setup form; without it the action triggered below
    // would have no command to run.
    InstallPrintCommands();
    auto *designer = Forms::get<frmHeadFoot>();
    designer->show();
    QVERIFY(QTest::qWaitForWindowExposed(designer));
    // Removed once the designer is up, so the bytes compared at the end are those OK wrote.
    QFile::remove(gMyPath + QStringLiteral("/Appsettings.ini"));
    bool seen = false;
    // Registered before the menu action, because trigger() returns only after the form has closed.
    whenModalOpens<frmPageSetup>([&](frmPageSetup *w) {
        seen = true;
        QCOMPARE(w->txtLeft->text(), QStringLiteral(" 1"));
        setBox(w->txtLeft, "1.25");
        QTest::keyClick(w->txtLeft, Qt::Key_Return);
        // Return works like Tab here and moves on to the next field.
        QCOMPARE(w->focusWidget(), w->txtRight);
        setBox(w->txtRight, "0.75");
        QTest::keyClick(w->txtRight, Qt::Key_Return);
        setBox(w->txtTop, "1");
        setBox(w->txtBottom, "0.5");
        w->cboPaperSize->setFocus();
        // Letter is current and also begins with "Le", yet the two keys must land on Legal.
        QTest::keyClicks(w->cboPaperSize, "Le");
        QCOMPARE(w->cboPaperSize->Text(), QStringLiteral("Legal"));
        QTest::keyClick(w->cboPaperSize, Qt::Key_Return);
        QCOMPARE(w->focusWidget(), w->txtLeft);
        QTest::mouseClick(w->optOrientation[1], Qt::LeftButton);
        setBox(w->txtHeader, "&lJob &f");
        setBox(w->txtFooter, "&cPage &p");
        QTest::mouseClick(w->cmdOkay, Qt::LeftButton);
    });
    designer->findChild<QAction *>(QStringLiteral("xxxmnuPageSetup"))->trigger();
    // Without this check the test could pass over a form that never opened, as the comparisons in
    // the callback would not have run.
    QVERIFY(seen);
    QCOMPARE(gLeftMargin, 1800);
    QCOMPARE(gTopMargin, 1440);
    QCOMPARE(gRightMargin, 1080);
    QCOMPARE(gBottomMargin, 720);
    QCOMPARE(gPaperSize, 5.0);
    // The paper keeps its upright size, 8.5 by 14, even in landscape; the orientation is stored
    // apart.
    QCOMPARE(gPaperWidth, 8.5);
    QCOMPARE(gPaperHeight, 14.0);
    QCOMPARE(gPageOrientation, qint16(2));
    // Landscape takes the text width from the paper's height: 14 x 1440 = 20160, less 1800 and
    // 1080, gives 17280.
    QCOMPARE(gPrintableWidth, 17280);
    // The marker stands 150 twips to the right of the text width.
    QCOMPARE(EditorFrame::markerLeft(designer->imgMargin), 17430);
    QCOMPARE(Printers::Current().PaperSize(), 5);
    QCOMPARE(Printers::Current().Orientation(), 2);
    // Compares the whole file, so the order of the keys, the line ends and the number format are
    // fixed too. The margins are stored in twips, the paper size in inches.
    QCOMPARE(fileBytes(gMyPath + QStringLiteral("/Appsettings.ini")),
             QByteArray("[Print Options]\r\nPrintTop=1440\r\nPrintLeft=1800\r\nPrintRight=1080\r\nPrintBottom=720\r\n"
                        "PrintPaperSize=5\r\nPaperWidth=8.5\r\nPaperHeight=14\r\nPrintOrientation=2\r\n"
                        "PrintHeader=&lJob &f\r\nPrintFooter=&cPage &p\r\n"));
    QCOMPARE(fileBytes(gMyPath + QStringLiteral("/Appsettings.ini")).size(), 197);
}

// Ctrl+O straight from a box: the box's bounds hold all the same.
void tst_frmPageSetup::shortcutsSkipNoBound()
{
    frmPageSetup w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Set without typing, so this box never loses the focus with the bad value in it. OK itself
    // has to put it in bounds.
    w.txtLeft->setText(QStringLiteral("0"));
    setBox(w.txtRight, "9");
    w.txtRight->setFocus();
    ScriptedMessageBoxes boxes;
    // The right box still has the focus when the shortcut closes the form, so its bound cannot
    // depend on leaving the box.
    QTest::keyClick(w.txtRight, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(!w.isVisible());
    // 0 became 0.25 inch, 360 twips, and 9 became 3 inches, 4320 twips.
    QCOMPARE(gLeftMargin, 360);
    QCOMPARE(gRightMargin, 4320);
}

void tst_frmPageSetup::millimetresRoundTwice()
{
    gMetricUnits = 1;
    gPaperSize = 9;
    frmPageSetup w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.cboPaperSize->Text(), QStringLiteral("A4"));
    setBox(w.txtLeft, "20");
    setBox(w.txtRight, "25.4");
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    // 20 / 25.4 x 1440 is 1133.86, rounded to 1134.
    QCOMPARE(gLeftMargin, 1134);
    QCOMPARE(gRightMargin, 1440);
    QCOMPARE(gPrintableWidth, 11808 - 1134 - 1440);
    // OK has hidden the form, and the same form is shown again for the second round.
    w.show();
    w.txtLeft->setText(QStringLiteral("25.4"));
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    QCOMPARE(gPrintableWidth, 8928);   // 8.2 x 1440 is just short of 11808
}

void tst_frmPageSetup::marginsTooLargeAreRefused()
{
    frmPageSetup w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A list index is not a paper number: here 5 is the Monarch envelope, while gPaperSize 5 is
    // Legal.
    w.cboPaperSize->setListIndex(5);   // Envelope Monarch, 3.78 wide
    setBox(w.txtLeft, "1.5");
    setBox(w.txtRight, "1.5");
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    // 1.5 + 1.5 leaves 0.78 inch of the 3.78, which is too little to print on.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("The margins are too large for this paper size."));
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Page Setup"));
    QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbExclamation);
    QVERIFY(w.isVisible());
    // A refusal changes nothing: margins and paper stay as they were and no file is written.
    QCOMPARE(gLeftMargin, 1440);
    QCOMPARE(gPaperSize, 1.0);
    QVERIFY(!QFile::exists(gMyPath + QStringLiteral("/Appsettings.ini")));
    setBox(w.txtTop, "6");
    setBox(w.txtBottom, "4.5");   // Letter's 11 inches less 10.5
    w.cboPaperSize->setListIndex(8);
    // With left 1 and right 1.5 the width now leaves 6 inches, so the second refusal can come only
    // from the height.
    w.txtLeft->setText(QStringLiteral("1"));
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
}

void tst_frmPageSetup::aRefusedPaperKeepsThePrintersSizes()
{
    auto letterOnly = RecordingPrinterDevice::fake(QStringLiteral("Letter Only"));
    // This printer takes paper number 1, Letter, and refuses the A4 chosen below.
    letterOnly.acceptedPapers = {1};
    Printers::setDevice(std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{letterOnly}));
    frmPageSetup w(nullptr);
    w.show();
    w.cboPaperSize->setListIndex(0);   // A4
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    QCOMPARE(gPaperSize, 1.0);
    QCOMPARE(gPaperWidth, 8.5);
    QCOMPARE(gPaperHeight, 11.0);
    // Worked out from the Letter width that was kept, 12240 - 2880. A4 would give 8928, so a width
    // taken from the refused paper would show up here.
    QCOMPARE(gPrintableWidth, 9360);
}

void tst_frmPageSetup::printAsksAboutTheSelection()
{
    auto *designer = Forms::get<frmHeadFoot>();
    RichTextBox *document = designer->rftHeaderFooter;
    // Names the designer as the form being edited, the one whose text box the test fills.
    gEditorFormName = QStringLiteral("frmHeadFoot");
    {
        // An empty document is refused only after OK's part is done: the settings are stored, the
        // form stays open and no job starts.
        document->setText(QString());
        frmPageSetup w(designer);
        w.show();
        ScriptedMessageBoxes boxes;
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Nothing to print"));
        QVERIFY(w.isVisible());
        QVERIFY(QFile::exists(gMyPath + QStringLiteral("/Appsettings.ini")));   // stored before
        QCOMPARE(m_laser->jobCount(), 0);
    }
    document->setText(QStringLiteral("Tear off two layers\r\nNew drip edge"));
    document->setSelStart(0);
    // Selects "Tear". A selection longer than one character is what brings up the question.
    document->setSelLength(4);
    struct Case {
        MsgBoxResult answer;
        bool printed;
    };
    // Cancel keeps the form open and prints nothing. Yes and No each print one job and close it.
    for (const Case &c : {Case{MsgBoxResult::Cancel, false}, Case{MsgBoxResult::Yes, true}, Case{MsgBoxResult::No, true}}) {
        // Jobs add up on the device, so the count is cleared before each answer to make the
        // expected number 0 or 1.
        m_laser->clear();
        frmPageSetup w(designer);
        w.show();
        ScriptedMessageBoxes boxes({c.answer});
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Print Selected Text"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbQuestion + MsgBoxStyle::vbYesNoCancel);
        // The answer is left in gEditorAnswer as the message box's own number.
        QCOMPARE(gEditorAnswer, qint32(c.answer));
        QCOMPARE(w.isVisible(), !c.printed);
        QCOMPARE(m_laser->jobCount(), c.printed ? 1 : 0);
        QVERIFY(designer->txtInsert->Text().isEmpty());
    }
    // One selected character prints the whole document without asking.
    document->setSelLength(1);
    m_laser->clear();
    frmPageSetup w(designer);
    w.show();
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(m_laser->jobCount(), 1);
}

void tst_frmPageSetup::printRecomputesTheTextWidth()
{
    auto *designer = Forms::get<frmHeadFoot>();
    designer->rftHeaderFooter->setText(QStringLiteral("Ice shield"));
    // init() sets this mode to 0; with 1 the editor's right margin is checked along with the
    // ruler.
    gWordWrapMode = 1;
    frmPageSetup w(designer);
    w.show();
    QTest::mouseClick(w.optOrientation[1], Qt::LeftButton);
    QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
    // The orientation is changed and Print pressed without OK, and the width still follows: 11 x
    // 1440 = 15840, less two margins of 1440, gives 12960.
    QCOMPARE(gPrintableWidth, 12960);
    QCOMPARE(EditorFrame::markerLeft(designer->imgMargin), 13110);
    // The editor's margin lies 90 twips past the text width and the ruler's marker 150, so the two
    // differ by 60.
    QCOMPARE(designer->rftHeaderFooter->RightMargin(), 13050);
    QVERIFY(m_laser->transcript().contains("orient=2"));
}

void tst_frmPageSetup::headerStopsAtSixtyCharacters()
{
    int beeps = 0;
    // The handler refers to the local count, hence its removal on the last line.
    keys::setBeepHandler([&] { ++beeps; });
    frmPageSetup w(nullptr);
    w.show();
    w.txtHeader->setFocus();
    QTest::keyClicks(w.txtHeader, QString(61, QLatin1Char('x')));
    QCOMPARE(w.txtHeader->text().size(), 60);
    // The sixty-first key is dropped with a single beep; the sixty before it make no sound.
    QCOMPARE(beeps, 1);
    keys::setBeepHandler({});
}

// The header and footer are kept in Appsettings.ini, 8-bit text: a letter
// it has no byte for is refused, typed or pasted, and OK writes no "?".
void tst_frmPageSetup::headerAndFooterRefuseLettersTheFileCannotHold()
{
    // A running total for the whole program, so the test compares it with its starting value and
    // not with zero.
    const qint64 lost = codepage::substitutions();
    frmPageSetup w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.txtHeader->setFocus();
    typeLetters(w.txtHeader, QStringLiteral("\u0141ata &p"));
    // Typing loses just the letter the code page lacks; the letters after it still go in.
    QCOMPARE(w.txtHeader->Text(), QStringLiteral("ata &p"));
    // A paste is refused as a whole, even though " Roofing" alone could be stored.
    QVERIFY(pasteIsRefused(w.txtFooter, QStringLiteral("\u03A9 Roofing"), QStringLiteral("\u03A9")));
    // This character lies outside the basic plane and takes two UTF-16 units, so a check of single
    // units would meet only its halves.
    QVERIFY(pasteIsRefused(w.txtFooter, QStringLiteral("\U0001F3E0"), QStringLiteral("\U0001F3E0"), true));
    QTest::keyClicks(w.txtFooter, QStringLiteral("Page &p"));
    QTest::mouseClick(w.cmdOkay, Qt::LeftButton);
    const QByteArray saved = fileBytes(gMyPath + QStringLiteral("/Appsettings.ini"));
    QVERIFY2(saved.contains("PrintHeader=ata &p\r\nPrintFooter=Page &p\r\n"), saved.constData());
    QCOMPARE(saved.count('?'), 0);
    QCOMPARE(codepage::substitutions(), lost);
}

void tst_frmPageSetup::setPrinterAndHelp()
{
    // Two printers are needed for the chooser to have something to change to. The list starts at
    // 0, so index 1 is "Shop".
    auto device = std::make_shared<RecordingPrinterDevice>(QList<RecordingPrinterDevice::FakePrinter>{
        RecordingPrinterDevice::fake(QStringLiteral("Front Desk")), RecordingPrinterDevice::fake(QStringLiteral("Shop"))});
    Printers::setDevice(device);
    frmPageSetup w(nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    whenModalOpens<frmPrnSet>([](frmPrnSet *chooser) {
        chooser->List1->setListIndex(1);
        QTest::mouseClick(chooser->cmdOkay, Qt::LeftButton);
    });
    w.txtTop->setFocus();
    // The shortcut is pressed inside a margin box, where it must open the chooser and not act as
    // typing.
    QTest::keyClick(w.txtTop, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.lblPrintername->text(), QStringLiteral("Shop"));
    // Put in place just before the click, it records the help call, and no viewer has to open.
    RecordingHelpViewer help;
    QTest::mouseClick(w.cmdHelp, Qt::LeftButton);
    QCOMPARE(help.calls().size(), 1);
    QCOMPARE(help.calls()[0].command, int(HelpCommand::HelpContext));
    // Ctrl+C is Cancel, even in a box.
    QTest::keyClick(w.txtTop, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!w.isVisible());
}

TEGWELL_TEST_MAIN(tst_frmPageSetup)
#include "tst_frmPageSetup.moc"
