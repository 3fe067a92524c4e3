/*
 * Lets the user type the indents and alignment of the selected paragraphs in inches or centimetres
 * and writes them back to an editor's box in twips. The constructor builds the controls and ends
 * with Form_Load, which picks the writer's or the designer's box by gEditorFormName; fillFrom
 * keeps that box in m_box and shows its values. Nothing reaches the box until cmdOkay_Click, which
 * checks the three numbers again, converts them and closes. Cancel and Escape close without
 * writing.
 */
#include "editor/frmParagraph.h"

#include "app/globals.h"
#include "editor/DialogKeys.h"
#include "editor/EditorFrame.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/forms.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <cmath>

namespace {
// Counted in the unit shown, both ends included: 22 inches or 22 centimetres, whichever
// gMetricUnits selects.
constexpr double kLimit = 22;

// Each step of reading or writing the box may fail on its own.
template <typename F>
void skipping(F &&step)
{
    // Only AppError is dropped; any other exception still leaves the dialog's code.
    try {
        step();
    } catch (const AppError &) {
    }
}

// The factor from a typed number back to twips, the reverse of CutMeasure: 0.5 inch gives 720, and
// 2.54 cm gives 1440.
double twipsPerUnit()
{
    return gMetricUnits == 0 ? 1440.0 : 1440.0 / 2.54;
}

} // namespace

frmParagraph::frmParagraph(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmParagraph"));
    setWindowTitle(QStringLiteral("Paragraph Alignment"));
    setBackColor(this, Qt::white);
    setKeyPreview(true);
    setFixedBorder(this, QSize(twipsToPixels(3795), twipsToPixels(3030)));

    Frame1 = new Frame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 60, 3555, 2205);
    const auto label = [this](const char *name, const QString &caption, int top) {
        auto *l = new Label(Frame1, caption);
        l->setObjectName(QLatin1String(name));
        place(l, 180, top, 1095, 255);
        return l;
    };
    const auto box = [this](const char *name, int top) {
        auto *t = new TextBox(Frame1);
        t->setObjectName(QLatin1String(name));
        place(t, 1380, top, 975, 315);
        connect(t, &TextBox::GotFocus, t, [t] { t->selectAll(); });
        connect(t, &TextBox::KeyPress, this, [this, t](int &KeyAscii) { box_KeyPress(t, KeyAscii); });
        connect(t, &TextBox::LostFocus, this, [this, t] {
            if (DialogKeys::LeavingWithin(this))
                checkIndent(t);
        });
        return t;
    };
    Label1 = label("Label1", QStringLiteral("Left:"), 390);
    txtLeft = box("txtLeft", 360);
    Label2 = label("Label2", QStringLiteral("Right:"), 810);
    txtRight = box("txtRight", 780);
    Label3 = label("Label3", QStringLiteral("First Line:"), 1230);
    txtHanging = box("txtHanging", 1200);
    Label4 = label("Label4", QStringLiteral("Alignment:"), 1680);
    cboAlignment = new ComboBox(Frame1, false);
    cboAlignment->setObjectName(QStringLiteral("cboAlignment"));
    place(cboAlignment, 1380, 1620, 1455, 315);
    cmdOkay = DialogKeys::Button(this, "cmdOkay", QStringLiteral("&OK"), QStringLiteral("Save settings"));
    place(cmdOkay, 240, 2430, 1455, 435);
    cmdCancel = DialogKeys::Button(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel and close"));
    place(cmdCancel, 2100, 2430, 1455, 435);
    connect(cmdOkay, &ClikpadButton::Click, this, &frmParagraph::cmdOkay_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmParagraph::cmdCancel_Click);
    Form_Load();
}

double frmParagraph::CutMeasure(int twips)
{
    const double value = gMetricUnits == 0 ? twips / 1440.0 : twips / 1440.0 * 2.54;
    // Cut as the text of the number is cut; fixed digits first, so that a
    // value such as 0.29 is not taken for 0.28999...
    const QString text = QString::number(value, 'f', 9);
    // Keeps the point and two digits, so the cut goes toward zero on both sides: 1000 twips is
    // 0.694444444 inch and gives 0.69, and -1000 gives -0.69.
    return text.left(text.indexOf(QLatin1Char('.')) + 3).toDouble();
}

QString frmParagraph::MeasureText(double value)
{
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A zero hanging indent is negated before it comes here, and negative zero prints as -0.00,
    // which the trimming turns into -0.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

void frmParagraph::Form_Load()
{
    Frame1->setCaption(gMetricUnits == 0 ? QStringLiteral("Indent in Inches")
                                         : QStringLiteral("Indent in Centimeters"));
    if (gEditorFormName == QLatin1String("frmRichText")) {
        ForfrmRichText();
        return;
    }
    auto *designer = qobject_cast<EditorFrame *>(Forms::find(QStringLiteral("frmHeadFoot")));
    fillFrom(designer ? designer->box() : nullptr);
}

void frmParagraph::ForfrmRichText()
{
    auto *writer = qobject_cast<EditorFrame *>(Forms::find(QStringLiteral("frmRichText")));
    fillFrom(writer ? writer->box() : nullptr);
}

// The box stores the first line's indent and the distance from there to the following lines; the
// window shows the following lines as Left and the first line relative to them. With SelIndent 720
// and SelHangingIndent 360, Left shows 0.75 and First Line -0.25 inch. Each value is read in its
// own step, so one that fails leaves the others filled.
void frmParagraph::fillFrom(RichTextBox *box)
{
    m_box = box;
    for (const char *item : {"Left", "Right", "Center"})
        cboAlignment->AddItem(QLatin1String(item));
    cboAlignment->setListIndex(0);
    if (!box)
        return;
    // Declared outside the steps because Left needs it too; it stays 0 when the hanging indent
    // cannot be read.
    double hanging = 0;
    skipping([&] {
        hanging = CutMeasure(box->SelHangingIndent().value_or(0));
        txtHanging->setText(MeasureText(-hanging));
    });
    skipping([&] {
        const double indent = CutMeasure(box->SelIndent().value_or(0));
        txtLeft->setText(MeasureText(hanging + indent));
    });
    skipping([&] { txtRight->setText(MeasureText(CutMeasure(box->SelRightIndent().value_or(0)))); });
    skipping([&] {
        const int alignment = box->SelAlignment().value_or(0);
        // The list was filled in the order Left, Right, Center, so its index is the alignment
        // value itself; a value outside 0 to 2 shows as Left.
        cboAlignment->setListIndex(alignment >= 0 && alignment <= 2 ? alignment : 0);
    });
}

// A refused box is set to 0 and given the focus again, and the false result keeps cmdOkay_Click
// from writing or closing.
bool frmParagraph::checkIndent(TextBox *box)
{
    const double value = DialogKeys::Value(box->Text());
    if (value >= -kLimit && value <= kLimit)
        return true;
    MsgBox(QStringLiteral("Number must be between -22 and 22"), MsgBoxStyle::vbCritical,
           QStringLiteral("Paragraph Error"));
    box->setText(QStringLiteral("0"));
    box->setFocus();
    return false;
}

void frmParagraph::box_KeyPress(TextBox *box, int &KeyAscii)
{
    // Setting KeyAscii to 0 uses the key up here. Enter walks from Left to Right to First Line and
    // then acts as OK, provided First Line passes its check.
    switch (KeyAscii) {
    case DialogKeys::CtrlO:
        KeyAscii = 0;
        cmdOkay_Click();
        return;
    case DialogKeys::CtrlC:
        KeyAscii = 0;
        cmdCancel_Click();
        return;
    case DialogKeys::Enter:
        KeyAscii = 0;
        if (box == txtLeft) {
            txtRight->setFocus();
        } else if (box == txtRight) {
            txtHanging->setFocus();
        } else if (checkIndent(txtHanging)) {
            cmdOkay->setFocus();
            cmdOkay_Click();
        }
        return;
    default:
        DialogKeys::NumbersOnly(KeyAscii, box);
    }
}

void frmParagraph::cmdOkay_Click()
{
    // A box left by Ctrl+O has not had its leave check yet.
    for (TextBox *box : {txtLeft, txtRight, txtHanging}) {
        if (!checkIndent(box))
            return;
    }
    if (m_box) {
        const double factor = twipsPerUnit();
        // Rounded to the nearest twip, since a plain cast would cut: 0.29 inch is 417.6 twips and
        // becomes 418.
        const int left = static_cast<int>(std::nearbyint(DialogKeys::Value(txtLeft->Text()) * factor));
        const int first = static_cast<int>(std::nearbyint(DialogKeys::Value(txtHanging->Text()) * factor));
        const int right = static_cast<int>(std::nearbyint(DialogKeys::Value(txtRight->Text()) * factor));
        skipping([&] { m_box->setSelRightIndent(right); });
        // Undoes the split made in fillFrom: 0.75 and -0.25 inch become 1080 and -360, so the
        // indent is 720 and the hanging indent 360. Each setter has its own step, so one failure
        // does not hold back the rest.
        skipping([&] { m_box->setSelIndent(left + first); });
        skipping([&] { m_box->setSelHangingIndent(-first); });
        skipping([&] { m_box->setSelAlignment(cboAlignment->ListIndex()); });
    }
    // The selector keeps naming the editor that opened the window.
    done(Accepted);
}

void frmParagraph::cmdCancel_Click()
{
    done(Rejected);
}

void frmParagraph::reject()
{
    done(Rejected);
}

void frmParagraph::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii == DialogKeys::Escape) {
        KeyAscii = 0;
        reject();
    }
}
