// The customer and job block: key filters, tab order, help topics, the date
// shortcut, the e-mail box and the marking of required boxes.
#include "estimate/TEGDESK.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "mail/basEmailAttacments.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"
#include "ui/basEmailValidation.h"

#include <QApplication>
#include <QTimer>

namespace {

const QColor kRequiredFieldColor(247, 247, 213);
constexpr int kBlockTopic = 18;
constexpr int kEmailTopic = 26;

// The characters a file name cannot hold.
bool isRefusedSymbol(int keyAscii)
{
    const QString code = QLatin1Char(',') + QString::number(keyAscii) + QLatin1Char(',');
    return QStringLiteral(",42,47,60,62,58,92,63,").contains(code);
}

const QString kEmailRules = QStringLiteral(
    "Email addresses must contain:\r\n"
    "\r\n"
    "  Be at least 6 charcters long\r\n"
    "  Contain a (\"@\") and contain a period(\".\")   \r\n"
    "  Must have 2 charcters after the period(\".\")        \r\n"
    "\r\n"
    "Cannot Contain:\r\n"
    "  Begin with an (\"@\") or a period (\".\") or contain spaces      \r\n"
    "\r\n"
    "  Click the OK button to enter a valid email address");

} // namespace

QList<TextBox *> TEGDESK::customerBoxes() const
{
    return {txtFname, txtLname, txtAddress, txtCity, txtState, txtZip, txtdate, txtphone, txtWPhone, txtCell,
            txtPager, txtFax, txtEmail, txtCompany, txtJobAddress, txtJobCity, txtPlanNumber, txtLotNumber, txtNotes,
            txtJobState};
}

void TEGDESK::wireCustomerBlock()
{
    const QList<TextBox *> filtered = {txtFname, txtLname, txtAddress, txtCity, txtState,
                                       txtCompany, txtJobAddress, txtJobCity, txtPlanNumber, txtLotNumber};
    for (TextBox *box : customerBoxes()) {
        // The job file and the address book hold 8-bit text: a letter they
        // have no byte for is refused where it is typed, not stored as "?".
        box->setCodePageOnly(true);
        const bool filter = filtered.contains(box);
        connect(box, &TextBox::KeyPress, this,
                [this, box, filter](int &KeyAscii) { customerKeyPress(box, KeyAscii, filter); });
        // The filter guards typing; pasted text goes in as it is.
        PasteGuard::takeAsPasted(box);
        // A text longer than its box shows its start once left, not its tail.
        connect(box, &TextBox::LostFocus, box, [box] { box->home(false); });
    }
    // Pasting, cutting or deleting changes the job as typing does, and
    // raises no key press.
    QList<TextBox *> kept = customerBoxes();
    kept << txtRidgePerSq << txtStarterPerSq;
    for (TextBox *box : kept)
        connect(box, &QLineEdit::textEdited, this, [this] { mIsDirty = true; });
    // Tab walks the boxes as they stand, the job state between the job city
    // and the plan number, and from the notes goes on down the window; the
    // e-mail button stands outside the sequence, at the window's end.
    QList<TextBox *> boxes = customerBoxes();
    boxes.removeOne(txtJobState);
    boxes.insert(boxes.indexOf(txtJobCity) + 1, txtJobState);
    for (int i = 0; i + 1 < boxes.size(); ++i)
        setTabOrder(boxes[i], boxes[i + 1]);
    QWidget *last = previousInFocusChain();
    while (last != this && (!(last->focusPolicy() & Qt::TabFocus) || last == cmdEmail))
        last = last->previousInFocusChain();
    setTabOrder(last, cmdEmail);
    txtdate->installEventFilter(this);
    connect(txtEmail, &TextBox::Validate, this, &TEGDESK::txtEmail_Validate);
    connect(cmdEmail, &ClikpadButton::Click, this, &TEGDESK::cmdEmail_Click);
    connect(cmdEmail, &ClikpadButton::Validate, this, &TEGDESK::cmdEmail_Validate);
}

// Every key that types in the block marks the estimate changed (a Ctrl
// command such as Ctrl+R types nothing, nor does Backspace with nothing
// before the cursor); ten boxes refuse the symbols a file name cannot hold.
void TEGDESK::customerKeyPress(const TextBox *box, int &KeyAscii, bool filter)
{
    constexpr int kBackspace = 8;
    const bool erases = box->hasSelectedText() || box->cursorPosition() > 0;
    const bool types = KeyAscii >= 32 || (KeyAscii == kBackspace && erases);
    if (filter && isRefusedSymbol(KeyAscii)) {
        MsgBox(QStringLiteral(" These symbols not allowed:  (<) (>) (:) (/) (\\) (?) (*)      "),
               MsgBoxStyle::vbExclamation, QStringLiteral("Invalid entry"));
        KeyAscii = 0;
    }
    if (types)
        mIsDirty = true;
}

int TEGDESK::helpTopicOf(QWidget *focus) const
{
    if (focus == txtEmail)
        return kEmailTopic;
    for (TextBox *box : customerBoxes())
        if (focus == box)
            return kBlockTopic;
    return 0;
}

void TEGDESK::Form_KeyDown(int &KeyCode, int Shift)
{
    // F1 opens the focused control's topic, else the contents.
    if (KeyCode == 112 && Shift == 0) {
        KeyCode = 0;
        GetHelp(helpTopicOf(focusWidget()));
    }
}

void TEGDESK::txtdate_DblClick()
{
    txtdate->setText(Format(Clock::today(), QStringLiteral("m/d/yyyy")));
}

void TEGDESK::txtEmail_Validate(bool &Cancel)
{
    Q_UNUSED(Cancel)
    QString address = txtEmail->text();
    // An empty box may be left: only a typed address is checked.
    if (address.isEmpty() || IsValidEmail(address))
        return;
    // The box comes after the focus has moved, so it cannot trap the focus
    // in a loop of checks.
    QTimer::singleShot(0, this, [this] {
        MsgBox(InvalidEmailMessage(QStringLiteral("The email address you entered is invalid"), txtEmail->text(),
                                   txtEmail->MaxLength()),
               MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton,
               QStringLiteral("Invalid email address entered"), gHelpFile, 165);
        txtEmail->setFocus();
    });
}

void TEGDESK::cmdEmail_Click()
{
    const int style = MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton;
    if (txtEmail->text().isEmpty()) {
        MsgBox(QStringLiteral("You must enter an Email Address"), style, App::Title(), gHelpFile, kEmailTopic);
        txtEmail->setFocus();
        return;
    }
    QString address = txtEmail->text();
    if (IsValidEmail(address)) {
        basEmailAttacments::OpenEmailWindow(QStringLiteral("Tegdesk"), address);
        return;
    }
    MsgBox(InvalidEmailMessage(kEmailRules, txtEmail->text(), txtEmail->MaxLength()), style, App::Title(), gHelpFile,
           kEmailTopic);
    txtEmail->setFocus();
}

void TEGDESK::cmdEmail_Validate(bool &Cancel)
{
    Q_UNUSED(Cancel)
    QString copy = txtEmail->text();
    if (!copy.isEmpty())
        IsValidEmail(copy);
}

void TEGDESK::lastNameorCompany()
{
    try {
        if (gSaveByMode == 1) {
            optLastName->setValue(true);
            for (TextBox *t : {txtFname, txtLname, txtAddress})
                setBackColor(t, kRequiredFieldColor);
        } else {
            optCompany->setValue(true);
            for (TextBox *t : {txtCompany, txtJobAddress, txtAddress})
                setBackColor(t, kRequiredFieldColor);
        }
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Error"), QStringLiteral("TEGDESK"), QStringLiteral("Sub lastNameorCompany "), 0,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral(" Sub lastNameorCompany"), 0);
    }
}

void TEGDESK::ChangeToWhite()
{
    if (gSaveByMode != 0 && gSaveByMode != 1)
        return;
    for (TextBox *t : {txtCompany, txtJobAddress, txtAddress, txtFname, txtLname})
        if (!t->text().isEmpty())
            setBackColor(t, Qt::white);
}
