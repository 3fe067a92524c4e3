/*
 * Edits the tab stops of the selected paragraphs as a list of text entries in inches or
 * centimetres. Form_Load finds the editor's box and turns its stops from twips into entries
 * through PositionText and TabEntry; the buttons then change only the list. The box is written to
 * in cmdOk_Click alone, which parses each entry back into twips, so Cancel has nothing to undo.
 * Both directions depend on gMetricUnits, which must not change while the window is open.
 */
#include "editor/frmTabs.h"

#include "app/globals.h"
#include "editor/DialogKeys.h"
#include "editor/EditorFrame.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Frame.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

namespace {
// The same bounds serve both units: 22 means inches or centimetres, whichever is in use.
constexpr double kLeast = 0.1;
constexpr double kMost = 22;

double twipsPerUnit()
{
    // A centimetre is about 566.93 twips.
    return gMetricUnits == 0 ? 1440.0 : 1440.0 / 2.54;
}

ClikpadButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTipText(QStringLiteral("Save changes"));
    // QDialog would otherwise let Enter press one of these buttons; here Enter in Text1 belongs to
    // Text1_KeyPress, which adds the position.
    b->setAutoDefault(false);
    return b;
}
} // namespace

frmTabs::frmTabs(QWidget *parent)
    : QDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTabs"));
    setWindowTitle(QStringLiteral("Tabs"));
    setFixedBorder(this, QSize(twipsToPixels(3840), twipsToPixels(3360)));

    Frame1 = new Frame(this, QStringLiteral("Tab stop positions"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 120, 60, 2085, 3120);
    Text1 = new TextBox(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    place(Text1, 120, 300, 1845, 315);
    List1 = new ListBox(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    // Entries are sorted as text, not as numbers, which is why TabEntry pads the metric ones.
    List1->setSorted(true);
    place(List1, 120, 720, 1845, 2265);
    cmdSet = button(this, "cmdSet", QStringLiteral("&Set"));
    place(cmdSet, 2400, 330, 1275, 375);
    cmdClear = button(this, "cmdClear", QStringLiteral("C&lear"));
    place(cmdClear, 2400, 810, 1275, 375);
    cmdClearAll = button(this, "cmdClearAll", QStringLiteral("Clear &All"));
    place(cmdClearAll, 2400, 1290, 1275, 375);
    cmdOk = button(this, "cmdOk", QStringLiteral("&OK"));
    place(cmdOk, 2400, 2250, 1275, 375);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(cmdCancel, 2400, 2730, 1275, 375);

    connect(cmdSet, &ClikpadButton::Click, this, &frmTabs::cmdSet_Click);
    connect(cmdClear, &ClikpadButton::Click, this, &frmTabs::cmdClear_Click);
    connect(cmdClearAll, &ClikpadButton::Click, this, &frmTabs::cmdClearAll_Click);
    connect(cmdOk, &ClikpadButton::Click, this, &frmTabs::cmdOk_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmTabs::cmdCancel_Click);
    connect(Text1, &TextBox::Change, this, [this] { cmdSet->setEnabled(!Text1->Text().isEmpty()); });
    // Clear works on the list's selection, so it is disabled while the user types and enabled
    // again when a list with entries gets the focus.
    connect(Text1, &TextBox::GotFocus, this, [this] { cmdClear->setEnabled(false); });
    connect(Text1, &TextBox::KeyPress, this, &frmTabs::Text1_KeyPress);
    connect(List1, &ListBox::GotFocus, this, [this] {
        if (List1->ListCount() > 0)
            cmdClear->setEnabled(true);
    });
    connect(List1, &ListBox::KeyUp, this, [this](int &KeyCode, int Shift) { shortcutKeyUp(KeyCode, Shift); });
    Form_Load();
}

QString frmTabs::PositionText(int twips)
{
    // Single precision, then two decimals with halves to even.
    const float units = gMetricUnits == 0 ? float(twips) / 1440.0f : float(twips) / 1440.0f * 2.54f;
    // 180 twips are 0.125 inch, or 12.5 hundredths, which rounds to 12 and shows as 0.12.
    const float rounded = std::nearbyint(units * 100.0f) / 100.0f;
    QString text = QString::number(double(rounded), 'f', 2);
    // The two decimals are still there, so the point stops the loop: "10.00" shrinks to "10." and
    // then "10", never to "1".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString frmTabs::TabEntry(const QString &number)
{
    if (gMetricUnits == 0)
        return number + QStringLiteral(" \"");
    // The leading 0 keeps the text order of short entries near the numeric one.
    const QString entry = number + QStringLiteral(" cm");
    // "2.5 cm" has 6 characters and becomes "02.5 cm", while "12.75 cm" has 8 and stays. The extra
    // 0 does not change the value read back.
    return entry.size() < 8 ? QLatin1Char('0') + entry : entry;
}

void frmTabs::Form_Load()
{
    auto *editor = qobject_cast<EditorFrame *>(Forms::find(
        gEditorFormName == QLatin1String("frmRichText") ? QStringLiteral("frmRichText") : QStringLiteral("frmHeadFoot")));
    m_box = editor ? editor->box() : nullptr;
    cmdSet->setEnabled(false);
    cmdClear->setEnabled(false);
    cmdClearAll->setEnabled(false);
    // Without an editor the window still opens with an empty list, and OK then just closes it.
    if (!m_box)
        return;
    try {
        const std::optional<int> count = m_box->SelTabCount();
        // No count means the box has no single answer for the selection; the list stays empty and
        // Clear All disabled.
        if (!count)
            return;
        cmdClearAll->setEnabled(*count > 0);
        for (int n = 0; n < *count; ++n)
            List1->AddItem(TabEntry(PositionText(m_box->SelTabs(n).value_or(0))));
    } catch (const AppError &) {
        // The list keeps what was read.
    }
}

void frmTabs::cmdSet_Click()
{
    const QString typed = Text1->Text();
    const double value = DialogKeys::Value(typed);
    // The negated range also catches NaN. Enter and Ctrl+S come here even while the Set button is
    // disabled, so the check cannot rely on the button.
    if (!(value >= kLeast && value <= kMost)) {
        MsgBox(typed + QStringLiteral(" Measurement must be between 0.1 and 22."), MsgBoxStyle::vbInformation,
               QStringLiteral("Tab set error!"));
        return;
    }
    List1->AddItem(TabEntry(typed));
    cmdClearAll->setEnabled(true);
    Text1->setText(QString());
    Text1->setFocus();
}

void frmTabs::cmdClear_Click()
{
    // With no entry selected the index is below 0 and nothing is removed.
    if (List1->ListCount() > 0 && List1->ListIndex() >= 0)
        List1->RemoveItem(List1->ListIndex());
    Text1->setFocus();
}

void frmTabs::cmdClearAll_Click()
{
    List1->Clear();
    cmdClearAll->setEnabled(false);
    Text1->setFocus();
}

void frmTabs::cmdOk_Click()
{
    if (m_box) {
        const double factor = twipsPerUnit();
        try {
            // A count the box refuses leaves the paragraphs as they were.
            m_box->setSelTabCount(List1->ListCount());
            for (int n = 0; n < List1->ListCount(); ++n) {
                const QString entry = List1->List(n);
                // Cuts the entry after its first space, which TabEntry puts before the unit: "02.5
                // cm" gives "02.5 " and so 2.5, times 566.93 is 1417 twips.
                const double value = DialogKeys::Value(entry.left(entry.indexOf(QLatin1Char(' ')) + 1));
                // Rounded, since a plain cast would cut 1 cm from 566.93 to 566 instead of 567.
                m_box->setSelTabs(n, static_cast<int>(std::nearbyint(value * factor)));
            }
        } catch (const AppError &) {
        }
    }
    done(Accepted);
}

void frmTabs::cmdCancel_Click()
{
    done(Rejected);
}

void frmTabs::Text1_KeyPress(int &KeyAscii)
{
    const int key = KeyAscii;
    switch (key) {
    // Each shortcut sets KeyAscii to 0 first so that the key does not also reach the text. These
    // keys act on the press, and the box's release is not connected to shortcutKeyUp, so nothing
    // runs twice.
    case DialogKeys::CtrlA: KeyAscii = 0; cmdClearAll_Click(); return;
    case DialogKeys::CtrlC: KeyAscii = 0; cmdCancel_Click(); return;
    case DialogKeys::Enter:
    case DialogKeys::CtrlS: KeyAscii = 0; cmdSet_Click(); return;
    case DialogKeys::CtrlO: KeyAscii = 0; cmdOk_Click(); return;
    case DialogKeys::Escape: KeyAscii = 0; reject(); return;
    default: DialogKeys::NumbersOnly(KeyAscii, Text1);
    }
}

void frmTabs::shortcutKeyUp(int KeyCode, int Shift)
{
    // The window may have been closed by the time the key comes up, and Ctrl must be the only
    // modifier held.
    if (!isVisible() || Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case 'O': cmdOk_Click(); break;
    case 'C': cmdCancel_Click(); break;
    case 'A': cmdClearAll_Click(); break;
    case 'L': cmdClear_Click(); break;
    case 'S': cmdSet_Click(); break;
    default: break;
    }
}

void frmTabs::keyReleaseEvent(QKeyEvent *event)
{
    QDialog::keyReleaseEvent(event);
    // The window's own keys, when no control has the keyboard.
    if (controlOf(QApplication::focusWidget()))
        return;
    shortcutKeyUp(keys::keyCode(event), keys::shiftMask(event->modifiers()));
}
