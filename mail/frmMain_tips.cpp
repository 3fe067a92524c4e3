// The e-mail window's balloon tips: one at a time, shown when the mouse
// reaches a control and re-armed when it crosses the window's background.
#include "mail/frmMain.h"

#include <QFrame>

#include "app/globals.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "ui/CTooltip.h"

#include <QEvent>

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString info = QStringLiteral("Information");
const QString f1 = QStringLiteral("Select and Press F1 for detailed help");
} // namespace

// The table is built afresh on each call from the form's current control pointers, so the controls
// must exist before setTips() runs. A row holds the control that is watched, the widget the
// balloon is created on, the title and the text, in that order.
QList<frmMain::Tip> frmMain::Tips() const
{
    // Control and anchor differ in two rows: imgWebConnection and Label5 are watched themselves,
    // but their balloons are created on PicTop. eventFilter() stops at the first row that matches,
    // so a second row for the same control would never be used.
    return {
        {chkAuth, chkAuth, info,
         QStringLiteral("Check if your smtp email provider listed above requires authenication") + crlf
             + QStringLiteral("If checked you will have to provide login details") + crlf + f1},
        {chkSSL, chkSSL, info,
         QStringLiteral("Check if your smtp email provider listed above requires SSL") + crlf + f1},
        {ckCcToSender, ckCcToSender, info, QStringLiteral("Send a copy to the Sender email address")},
        {textServer, textServer, info,
         QStringLiteral("The name of the smtp server of your email provider") + crlf + f1},
        {textUser, textUser, info, QStringLiteral("The name you use to login to your email") + crlf + f1},
        {textPassword, textPassword, info,
         QStringLiteral("The password you use to login to your email") + crlf + f1},
        {imgWebConnection, PicTop, info,
         QStringLiteral("Smiley face you are connected to the internet ") + crlf
             + QStringLiteral("Frown face and you are not connected to the internet") + crlf
             + QStringLiteral("You must be connected to send emails")},
        {Label5, PicTop, info, QStringLiteral("Add selected to the email field")},
        {optCompany, optCompany, info,
         QStringLiteral("Get your list of customers saved by company name ")},
        {optLastName, optLastName, info,
         QStringLiteral("Get your list of customers saved by last name ")},
        {optSupplier, optSupplier, info,
         QStringLiteral("Get your list of suppliers, sub contractors ")},
        {optPersonal, optPersonal, info, QStringLiteral("Get your list of personal contacts")},
        {optToEmail, optToEmail, info, QStringLiteral("Add selected to the (To) email field")},
        {optToCCEmail, optToCCEmail, info, QStringLiteral("Add selected to the (Cc) email field")},
        {optToBccEmail, optToBccEmail, info,
         QStringLiteral("Add selected to the (Bcc) email field")},
        {txtFind, txtFind, info, QStringLiteral("Type a name to search the list ")},
        {txtFromEmail, txtFromEmail, info, QStringLiteral("Enter your email address")},
        {txtFromName, txtFromName, info, QStringLiteral("Enter your send from name")},
        {txtTo, txtTo, info, QStringLiteral("Enter the send to email address")},
        {txtCc, txtCc, info + QString(26, QLatin1Char(' ')),
         QStringLiteral("Address to send a copy of email to")},
        {txtBcc, txtBcc, info + QString(43, QLatin1Char(' ')),
         QStringLiteral("Email address to send a blind copy") + QString(19, QLatin1Char(' ')) + crlf
             + QStringLiteral("Blind copy cannot be seen by other receipents")},
        {txtReplyTo, txtReplyTo, info + QString(33, QLatin1Char(' ')),
         QStringLiteral("Enter a email to used to reply to") + QString(9, QLatin1Char(' ')) + crlf
             + QStringLiteral("If missing the From address will be used")},
        {txtSubject, txtSubject, info, QStringLiteral("Enter the subject of your email")},
        {txtAttach, txtAttach, info,
         QStringLiteral("Enter a file name to attach to your email") + crlf
             + QStringLiteral("You must enter the full path to your file")},
    };
}

void frmMain::setTips()
{
    for (const Tip &tip : Tips()) {
        // Without tracking, Qt reports moves only while a mouse button is held, and hovering would
        // bring up no tip.
        tip.control->setMouseTracking(true);
        tip.control->installEventFilter(this);
    }
    for (QWidget *background : backgrounds()) {
        background->setMouseTracking(true);
        // The form is in its own list of backgrounds but gets its moves in mouseMoveEvent(), so it
        // needs no filter on itself.
        if (background != this)
            background->installEventFilter(this);
    }
}

QList<QWidget *> frmMain::backgrounds() const
{
    // In a const method "this" points to a const form, while setTips() needs widgets it can
    // change, hence the cast.
    return {const_cast<frmMain *>(this), Frame2, PicTop, PicSMTP, PicSort, Picture3};
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the border as large as PicSMTP. The rectangle is in PicSMTP's own coordinates, and the
    // pointer is tested because a resize can come before the border exists.
    if (watched == PicSMTP && event->type() == QEvent::Resize && mSmtpBorder)
        mSmtpBorder->setGeometry(PicSMTP->rect());
    if (event->type() == QEvent::MouseMove) {
        // Tested before gToolTipsOn, so crossing a background re-arms the tips even while they are
        // switched off. The cast serves only to compare pointers.
        if (backgrounds().contains(static_cast<QWidget *>(watched))) {
            mTipShown = false;
        } else if (gToolTipsOn && !mTipShown && mTooltip) {
            // The table is built and searched only when a tip may be shown; while mTipShown is
            // set, a move over a control stops at the condition above.
            for (const Tip &tip : Tips()) {
                if (tip.control != watched)
                    continue;
                // From here on other controls stay silent until a background clears the flag, so
                // going straight from one control to its neighbour brings up no second tip.
                mTipShown = true;
                mTooltip->setTitle(tip.title);
                mTooltip->setTipText(tip.text);
                // Title and text are set first, so that the balloon is created with this row's
                // words and not those of the tip before.
                mTooltip->Create(tip.anchor);
                break;
            }
        }
    }
    // The base filter returns false, so the watched widget still handles the move or resize
    // itself.
    return QWidget::eventFilter(watched, event);
}

void frmMain::mouseMoveEvent(QMouseEvent *event)
{
    // Does for the form's own surface what eventFilter() does for the other backgrounds.
    mTipShown = false;
    QWidget::mouseMoveEvent(event);
}
