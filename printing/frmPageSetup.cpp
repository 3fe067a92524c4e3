/*
 * Lets the user edit the printout settings held in the application's globals. The constructor
 * builds the controls and then fills them from those globals; margins are kept in twips and shown
 * in inches or millimetres, as gMetricUnits says. Key, focus and change handlers hold the side
 * margins in bounds, raise margins that are too small and cut long header and footer texts. What
 * is typed stays in the boxes until OK or Print, whose handlers read them again. A load that fails
 * is remembered and closes the dialog once it is shown.
 */
#include "printing/frmPageSetup.h"

#include "app/App.h"
#include "app/ModIniSettings.h"
#include "app/globals.h"
#include "editor/EditorFrame.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/keys.h"
#include "platform/help/helpviewer.h"
#include "platform/printer/PaperSizes.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "printing/frmPrnSet.h"
#include "printing/modPrinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

// These are the codes of the capital letters, each the one underlined in a button's caption, so a
// changed caption needs its code changed too.
constexpr int vbKeyC = 67;
constexpr int vbKeyH = 72;
constexpr int vbKeyO = 79;
constexpr int vbKeyP = 80;
constexpr int vbKeyS = 83;
constexpr int MaxHeaderFooter = 60;
constexpr double MmPerInch = 25.4;

ClikpadButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setTipTitle(QStringLiteral("Information"));
    b->setToolTipText(tip);
    // Qt makes the buttons of a dialog auto-default, so Enter in a field could press one; here
    // Enter moves between the fields.
    b->setAutoDefault(false);
    return b;
}

TextBox *Box(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *t = new TextBox(parent);
    t->setObjectName(QLatin1String(name));
    place(t, left, top, width, 315);
    return t;
}

Label *Caption(QWidget *parent, const QString &text, int left, int top, int width = 735)
{
    auto *l = new Label(parent, text);
    place(l, left, top, width, 255);
    return l;
}

// A text that Val rejects becomes 0, which lies under the lowest margin, so the caller puts the
// minimum in its place.
double LeadingNumber(const QString &text)
{
    try {
        return Val(text);
    } catch (const AppError &) {
        return 0;
    }
}

} // namespace

frmPageSetup::frmPageSetup(EditorFrame *editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mEditor(editor)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setWindowTitle(QStringLiteral("Page Setup"));
    setFixedSize(twipsToPixels(6165), twipsToPixels(5550));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setKeyPreview(true);
    // The order matters: Form_Load fills the controls that build creates.
    build();
    Form_Load();
}

// Places are given in twips within the 6165 by 5550 window. Controls in a frame count from the
// frame's corner, so txtLeft at 960 in a frame at 120 starts 1080 from the window's edge.
void frmPageSetup::build()
{
    fraPaper = new Frame(this, QStringLiteral("Paper Size"));
    place(fraPaper, 120, 60, 4380, 735);
    lblSize = Caption(fraPaper, QStringLiteral("Size:"), 180, 330, 495);
    cboPaperSize = new ComboBox(fraPaper, false);
    cboPaperSize->setObjectName(QStringLiteral("cboPaperSize"));
    place(cboPaperSize, 720, 270, 3480, 315);

    fraOrientation = new Frame(this, QStringLiteral("Orientation"));
    place(fraOrientation, 120, 885, 4380, 615);
    // The position in the list carries the meaning: 0 is portrait and 1 is landscape, and both
    // loading and applying rely on it.
    for (int i = 0; i < 2; ++i) {
        auto *o = new OptionButton(fraOrientation, i == 0 ? QStringLiteral("Portrait") : QStringLiteral("Landscape"));
        o->setObjectName(QStringLiteral("optOrientation(%1)").arg(i));
        place(o, i == 0 ? 240 : 2280, 270, 1695, 255);
        optOrientation.append(o);
    }

    fraMargins = new Frame(this, QStringLiteral("Margins (inches)"));
    fraMargins->setObjectName(QStringLiteral("fraMargins"));
    place(fraMargins, 120, 1590, 4380, 1095);
    lblLeft = Caption(fraMargins, QStringLiteral("Left:"), 180, 330);
    txtLeft = Box(fraMargins, "txtLeft", 960, 285, 1095);
    lblRight = Caption(fraMargins, QStringLiteral("Right:"), 2220, 330);
    txtRight = Box(fraMargins, "txtRight", 3000, 285, 1095);
    lblTop = Caption(fraMargins, QStringLiteral("Top:"), 180, 705);
    txtTop = Box(fraMargins, "txtTop", 960, 660, 1095);
    lblBottom = Caption(fraMargins, QStringLiteral("Bottom:"), 2220, 705);
    txtBottom = Box(fraMargins, "txtBottom", 3000, 660, 1095);

    fraHeaderFooter = new Frame(this, QStringLiteral("Header/Footer"));
    place(fraHeaderFooter, 120, 2775, 4380, 1095);
    lblHeader = Caption(fraHeaderFooter, QStringLiteral("Header:"), 180, 330);
    txtHeader = Box(fraHeaderFooter, "txtHeader", 960, 285, 3240);
    lblFooter = Caption(fraHeaderFooter, QStringLiteral("Footer:"), 180, 705);
    txtFooter = Box(fraHeaderFooter, "txtFooter", 960, 660, 3240);
    // Both are kept in Appsettings.ini, 8-bit text.
    for (TextBox *box : {txtHeader, txtFooter})
        box->setCodePageOnly(true);

    fraPrinter = new Frame(this, QStringLiteral("Printer Information"));
    place(fraPrinter, 120, 3960, 4380, 1215);
    cmdPrintSet = Button(fraPrinter, "cmdPrintSet", QStringLiteral("&Set Printer"), QStringLiteral("Select another printer"));
    place(cmdPrintSet, 180, 330, 1335, 435);
    lblCurrent = Caption(fraPrinter, QStringLiteral("Current Printer:"), 1680, 300, 2520);
    lblPrintername = Caption(fraPrinter, QString(), 1680, 600, 2580);
    lblPrintername->setObjectName(QStringLiteral("lblPrintername"));
    QFont bold = lblPrintername->font();
    bold.setBold(true);
    lblPrintername->setFont(bold);

    cmdOkay = Button(this, "cmdOkay", QStringLiteral("&OK"), QStringLiteral("Page setup complete"));
    place(cmdOkay, 4680, 150, 1335, 435);
    cmdPrint = Button(this, "cmdPrint", QStringLiteral("&Print"), QStringLiteral("Start printing"));
    place(cmdPrint, 4680, 690, 1335, 435);
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel page setup"));
    place(cmdCancel, 4680, 1230, 1335, 435);
    cmdHelp = Button(this, "cmdHelp", QStringLiteral("&Help"), QStringLiteral("Get help on page setup"));
    place(cmdHelp, 4680, 1770, 1335, 435);

    connect(cmdOkay, &ClikpadButton::Click, this, &frmPageSetup::cmdOkay_Click);
    connect(cmdPrint, &ClikpadButton::Click, this, &frmPageSetup::cmdPrint_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmPageSetup::cmdCancel_Click);
    connect(cmdHelp, &ClikpadButton::Click, this, &frmPageSetup::cmdHelp_Click);
    connect(cmdPrintSet, &ClikpadButton::Click, this, &frmPageSetup::cmdPrintSet_Click);
    connect(cboPaperSize, &ComboBox::KeyPress, this, &frmPageSetup::cboPaperSize_KeyPress);
    // The four boxes share their handlers. Each lambda holds its box by value, because the loop
    // variable is gone by the time a signal arrives.
    for (TextBox *box : {txtLeft, txtRight, txtTop, txtBottom}) {
        connect(box, &TextBox::GotFocus, this, [box] { box->selectAll(); });
        connect(box, &TextBox::KeyPress, this, [this, box](int &KeyAscii) { MarginKeyPress(box, KeyAscii); });
        connect(box, &TextBox::LostFocus, this, [this, box] { MarginLostFocus(box); });
    }
    for (TextBox *box : {txtHeader, txtFooter})
        connect(box, &TextBox::Change, this, [this, box] { HeaderFooterChange(box); });
}

// With 1440 twips to the inch, 360 twips are 0.25 inches, or 0.25 * 25.4 = 6.35 millimetres.
QString frmPageSetup::MarginText(qint32 twips, bool millimetres)
{
    const double inches = twips / 1440.0;
    return Str(millimetres ? inches * MmPerInch : inches);
}

void frmPageSetup::Form_Load()
{
    try {
        lblPrintername->setCaption(Printers::Current().DeviceName());
        const bool mm = gMetricUnits == 1;
        fraMargins->setCaption(mm ? QStringLiteral("Margins (millimeters)") : QStringLiteral("Margins (inches)"));
        txtLeft->setText(MarginText(gLeftMargin, mm));
        txtRight->setText(MarginText(gRightMargin, mm));
        txtTop->setText(MarginText(gTopMargin, mm));
        txtBottom->setText(MarginText(gBottomMargin, mm));
        txtHeader->setText(gHeaderText);
        txtFooter->setText(gFooterText);
        // Whatever is not 1 counts as landscape.
        optOrientation[gPageOrientation == 1 ? 0 : 1]->setValue(true);
        const QList<PaperSizes::Paper> &papers = PaperSizes::offered();
        // Rows follow the order of PaperSizes::offered(), and applying uses the chosen row as an
        // index into that same list, so the box must not be sorted or given extra rows. A stored
        // size that is not offered selects no row here.
        for (int i = 0; i < papers.size(); ++i) {
            cboPaperSize->AddItem(papers[i].shownAs);
            if (papers[i].code == gPaperSize)
                cboPaperSize->setListIndex(i);
        }
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Error!"));
        // The dialog is still under construction and cannot be closed yet, so the failure is kept
        // for Form_Activate.
        mLoadFailed = true;
    }
}

void frmPageSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// exec() starts its event loop only after showing the window, so a reject() straight from the show
// event would come before there is a loop to end. The zero timer puts it off until that loop runs.
void frmPageSetup::Form_Activate()
{
    if (mLoadFailed)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void frmPageSetup::cboPaperSize_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    // Zeroing the key swallows Enter once it has served to move on to the first margin.
    KeyAscii = 0;
    txtLeft->setFocus();
}

void frmPageSetup::MarginKeyPress(TextBox *box, int &KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // Enter walks from left to right, top and bottom, and then back to left.
        TextBox *next = box == txtLeft ? txtRight : box == txtRight ? txtTop : box == txtTop ? txtBottom : txtLeft;
        next->setFocus(Qt::TabFocusReason);
        return;
    }
    // Only single characters are judged here, 8 being backspace; the number as a whole is left to
    // MarginLostFocus.
    if (KeyAscii == '.' || KeyAscii == 8 || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    // Ctrl with a letter is the window's shortcut, not typing.
    const bool control = KeyAscii < 32;
    // The test for a control key is taken before this line, since the code is lost once it is
    // zeroed.
    KeyAscii = 0;
    if (!control)
        MsgBox(QStringLiteral("Numbers only!"), MsgBoxStyle::vbInformation, QStringLiteral("Enter a number"));
}

// Only the side margins have an upper bound here; top and bottom are measured against the paper
// when the settings are applied. In inches, 0.1 becomes 0.25 and a left margin of 5 becomes 3,
// while a top margin of 5 stays.
void frmPageSetup::MarginLostFocus(TextBox *box)
{
    const bool mm = gMetricUnits == 1;
    // The inch bounds, and the same lengths in millimetres.
    const double low = mm ? 0.25 * MmPerInch : 0.25;
    const double high = mm ? 3 * MmPerInch : 3;
    const double value = LeadingNumber(box->text());
    if (value < low)
        box->setText(mm ? QStringLiteral("6.35") : QStringLiteral("0.25"));
    else if ((box == txtLeft || box == txtRight) && value > high)
        box->setText(mm ? QStringLiteral("76.2") : QStringLiteral("3"));
}

void frmPageSetup::HeaderFooterChange(TextBox *box)
{
    if (box->text().size() <= MaxHeaderFooter)
        return;
    // The cut text has exactly 60 characters, so should setText raise Change again, that call
    // returns at the test above.
    box->setText(box->text().left(MaxHeaderFooter));
    keys::Beep();
}

void frmPageSetup::cmdCancel_Click() { done(Rejected); }

void frmPageSetup::cmdHelp_Click() { GetHelp(105); }

// A topic of 0 or less opens the table of contents instead of a page.
void frmPageSetup::GetHelp(qint32 topic)
{
    if (topic > 0)
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::HelpContext, quint32(topic));
    else
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::DisplayToc, std::monostate());
}

void frmPageSetup::cmdPrintSet_Click()
{
    // The name is read again however the chooser was closed. If an AppError comes up on the way,
    // the old caption stays.
    try {
        frmPrnSet chooser(this);
        chooser.exec();
        lblPrintername->setCaption(Printers::Current().DeviceName());
    } catch (const AppError &) {
    }
}

void frmPageSetup::Form_KeyPress(int &KeyAscii)
{
    // 27 is Esc, which ends the dialog the same way as the Cancel button.
    if (KeyAscii != 27)
        return;
    KeyAscii = 0;
    cmdCancel_Click();
}

void frmPageSetup::Form_KeyUp(int &KeyCode, int Shift)
{
    // Ctrl has to be the only modifier, so Ctrl+Shift+O does nothing here. KeyCode is zeroed just
    // for a letter that was handled.
    if (Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case vbKeyO: cmdOkay_Click(); break;
    case vbKeyC: cmdCancel_Click(); break;
    case vbKeyP: cmdPrint_Click(); break;
    case vbKeyS: cmdPrintSet_Click(); break;
    case vbKeyH: cmdHelp_Click(); break;
    default: return;
    }
    KeyCode = 0;
}

// Keys that reach the window itself: a button or nothing had the focus.
void frmPageSetup::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handling, such as Esc for reject and Enter for a default button, runs only
    // when the helper returns true.
    if (keys::toFormKeyPress(event, [this](int &KeyAscii) { Form_KeyPress(KeyAscii); }))
        QDialog::keyPressEvent(event);
}

void frmPageSetup::keyReleaseEvent(QKeyEvent *event)
{
    if (keys::toFormKeyUp(event, [this](int &KeyCode, int Shift) { Form_KeyUp(KeyCode, Shift); }))
        QDialog::keyReleaseEvent(event);
}
