/*
 * Shows a dialog in which the user types an idea and mails it, with details of the program and the
 * machine, to a configured mailbox. The Send button checks the connection and the text, builds the
 * body and hands it to an SMTP client, whose wait lets window events through. The user can
 * therefore try to close the window in the middle of a send, and the sending and closing code
 * settle this through the shared flags mSending, mDropped and mSent. The window deletes itself
 * once closed, so code that resumes after a wait or a message box checks a QPointer before it
 * touches a member. A key combination in the text box also adds the mail error log to the message.
 */
#include "mail/frmWishList.h"

#include "app/APIInfo.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basWindowsVersion.h"
#include "app/globals.h"
#include "mail/IdeasMailSettings.h"
#include "mail/MailErrorLog.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"
#include "platform/system/msgbox.h"
#include "platform/system/smtp.h"
#include "platform/system/sysinfo.h"
#include "ui/HTMLHelp.h"
#include "ui/basFadeMessagePic.h"
#include "ui/basGradientNew.h"
#include "ui/basWebConnection.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

const QString crlf = QStringLiteral("\r\n");

ClikpadButton *makeButton(QWidget *parent, const char *name, const QString &caption,
                          const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setTipTitle(QStringLiteral("Information"));
    b->setTipStyle(1);
    b->setToolTipText(tip);
    return b;
}

// The items of delimited text: an item ends at a comma or a line end,
// leading blanks are skipped, and a quoted item may hold commas.
QStringList delimitedItems(const QString &text)
{
    // For example, the text "a, b",c followed by CR LF and d gives three items: a, b without its
    // quotes, then c, then d. An empty line between two others gives an empty item, but a comma at
    // the very end adds none.
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed takes the rest of the text as its item.
            const qsizetype end = close < 0 ? n : close;
            item = text.mid(i + 1, end - i - 1);
            // Whatever stands between the closing quote and the next delimiter is dropped. A
            // doubled quote is no escape: it ends the item.
            i = end + 1;
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')
                   && text.at(i) != QLatin1Char('\n'))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')
                   && text.at(i) != QLatin1Char('\n'))
                ++i;
            item = text.mid(start, i - start).trimmed();
        }
        // Steps over the CR of a CR LF pair, so that the increment below passes the LF and the
        // pair counts as one line end, not two.
        if (i < n && text.at(i) == QLatin1Char('\r') && i + 1 < n
            && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        ++i;
        items.append(item);
    }
    return items;
}

} // namespace

frmWishList::frmWishList(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmWishList"));
    // Qt deletes the dialog after an accepted close, so it must be created with new, and no caller
    // may rely on its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Send Recommendations or Ideas"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));

    imgIdea = new PictureBox(this);
    imgIdea->setObjectName(QStringLiteral("imgIdea"));
    place(imgIdea, 240, 180, 720, 720);
    Label2 = new Label(this, QStringLiteral("Suggestions, Corrections and Ideas"));
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(12);
    Label2->setFont(title);
    setForeColor(Label2, Qt::blue);
    place(Label2, 1140, 180, 6000, 375);
    lblSuggestions = new Label(this);
    lblSuggestions->setObjectName(QStringLiteral("lblSuggestions"));
    lblSuggestions->setWordWrap(true);
    place(lblSuggestions, 1140, 600, 8200, 615);
    Label3 = new Label(this, QStringLiteral("For a reply back enter your email"));
    Label3->setObjectName(QStringLiteral("Label3"));
    place(Label3, 240, 1320, 3000, 255);
    txtEmail = new TextBox(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    place(txtEmail, 3300, 1290, 4500, 315);
    txtToSend = new QPlainTextEdit(this);
    txtToSend->setObjectName(QStringLiteral("txtToSend"));
    txtToSend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The key presses and releases seen by this filter set mTextTyped and start AppendErrorLog().
    txtToSend->installEventFilter(this);
    place(txtToSend, 240, 1740, 9100, 2700);
    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    place(Label1, 240, 4530, 9100, 495);
    lblStatus = new Label(this, QStringLiteral("Status : "));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    place(lblStatus, 240, 5160, 900, 255);
    lblError = new Label(this, QStringLiteral("Ready"));
    lblError->setObjectName(QStringLiteral("lblError"));
    place(lblError, 1140, 5160, 4000, 255);
    cmdHelp = makeButton(this, "cmdHelp", QStringLiteral("Help"), QStringLiteral("get Help on Ideas"));
    place(cmdHelp, 5400, 5580, 1200, 435);
    cmdSend = makeButton(this, "cmdSend", QStringLiteral("Send"), QStringLiteral("Send Information"));
    place(cmdSend, 6720, 5580, 1200, 435);
    cmdExit = makeButton(this, "cmdExit", QStringLiteral("Exit"), QStringLiteral("Close and exit"));
    place(cmdExit, 8040, 5580, 1200, 435);
    picBtmMsg = basFadeMessagePic::makeNoticePanel(this, 2182, 2400);
    // The lambda drops the result of cmdSend_Click(), which matters only to mayClose().
    connect(cmdSend, &ClikpadButton::Click, this, [this] { cmdSend_Click(); });
    connect(cmdExit, &ClikpadButton::Click, this, &frmWishList::cmdExit_Click);
    connect(cmdHelp, &ClikpadButton::Click, this, &frmWishList::cmdHelp_Click);
    connect(txtEmail, &TextBox::GotFocus, txtEmail, &QLineEdit::selectAll);
    // Must come after the controls are built, because it fills in their pictures and captions.
    Form_Load();
    centerOnScreen(this);
}

frmWishList::~frmWishList() = default;

// An AppError is logged and does not stop the window from opening, but the steps after the one
// that failed are skipped, so the email field may stay empty.
void frmWishList::Form_Load()
{
    try {
        bool flip = true;
        GradObj(this, flip);
        imgIdea->setPicture(QPixmap(QStringLiteral(":/mail/102.png")));
        lblSuggestions->setCaption(
            QStringLiteral("Got a suggestion or feature that you would like added. Or a feature "
                           "you would like to be improved upon.")
            + crlf
            + QStringLiteral("Let us know by typing into the textbox below. We take all input "
                             "seriously."));
        Label1->setCaption(QStringLiteral("Your suggestions are truly valuble to us. Please "
                                          "continue to write when the inspiration strikes you!"));
        txtEmail->setText(gFromEmail);
    } catch (const AppError &e) {
        LogError(e.number(), e.description(), QStringLiteral("Form Load"), 0);
    }
}

// With Major 3, Minor 2 and Revision 1 the subject ends in "3.2.1".
QString frmWishList::Subject()
{
    return QStringLiteral("Vexmo Idea TW Version: %1.%2.%3").arg(App::Major).arg(App::Minor)
        .arg(App::Revision);
}

QString frmWishList::Body() const
{
    // The empty first entry starts the body with a blank line. Each entry ends in CR LF, and the
    // typed text follows unchanged after the last one.
    const QString lines[] = {
        QString(),
        QStringLiteral("Application title: ") + App::Title(),
        QStringLiteral("Application Exey name: Tegwell.exe"),
        QStringLiteral("Major Version: ") + QString::number(App::Major),
        QStringLiteral("Minor version: ") + QString::number(App::Minor),
        QStringLiteral("App Revision: ") + QString::number(App::Revision),
        QStringLiteral("Application Path: ") + gDataRoot,
        QStringLiteral("MachineName: ") + GetComputer(),
        QStringLiteral("User name: ") + GetUser(),
        QStringLiteral("Windows Version: ") + GetWindowsVersionName(),
        QStringLiteral("Processor: ") + SysInfo::current().processor,
        QStringLiteral("User is Administrator: ")
            + (gIsAdministrator ? QStringLiteral("True") : QStringLiteral("False")),
        QStringLiteral("Email Entered: ") + txtEmail->Text(),
    };
    QString body;
    for (const QString &line : lines)
        body += line + crlf;
    return body + txtToSend->toPlainText();
}

bool frmWishList::cmdSend_Click()
{
    // The window still takes clicks while a send waits for the server; this keeps a second click
    // from starting another send inside the first.
    if (mSending)
        return false;
    if (!IsConnectedToInternet()) {
        // When this call returns true, the advice to connect and try again is left out.
        if (TellNetworkSupportMissing())
            return false;
        MsgBox(QStringLiteral("No enternet connection available") + crlf
                   + QStringLiteral("Connect to the internet and try again"),
               MsgBoxStyle::vbExclamation, QStringLiteral("No Internet Connection"));
        return false;
    }
    // A single character counts as no text; two are enough, even if both are blanks.
    if (txtToSend->toPlainText().size() < 2) {
        MsgBox(QStringLiteral("You have not entered any text to send"),
               MsgBoxStyle::vbInformation, App::Title());
        return false;
    }
    // The body is fixed before the wait begins, so text typed while the message is going out is
    // not part of it.
    const QString body = Body();
    setScreenMousePointer(11);
    lblError->setCaption(QStringLiteral("Sending..."));
    const QPointer<frmWishList> self(this);
    mSending = true;
    const bool sent = SendWishList(body);
    // Comes before the check on self because the pointer shape belongs to the whole screen and
    // must be reset even if the window is gone.
    setScreenMousePointer(0);
    // The window was destroyed during the wait: only locals may be used from here on.
    if (!self)
        return sent;
    // Must be cleared before any close() below, since closeEvent() refuses to close while it is
    // set.
    mSending = false;
    if (mDropped) {
        // Dropped while it was going out: the window goes without a word.
        close();
        return sent;
    }
    if (!sent) {
        // The message stays for another try.
        lblError->setCaption(QStringLiteral("Not sent"));
        return false;
    }
    lblError->setCaption(QStringLiteral("Finished"));
    // These two flags let mayClose() agree without asking about a message that has already gone
    // out. After a failed send they keep their values, so closing then still asks.
    mTextTyped = false;
    mSent = true;
    close();
    return true;
}

bool frmWishList::SendWishList(const QString &body)
{
    const IdeasMailSettings cfg = IdeasMailSettings::current();
    // An empty text means success all the way down; missing settings and a failed send both end up
    // here as words for the user.
    QString failure;
    if (!cfg.isConfigured()) {
        failure = QStringLiteral("ideas mail is not configured");
    } else {
        MailMessage mail;
        // Without a sender of its own, the message goes from the mailbox to itself.
        mail.from = cfg.sender.isEmpty() ? cfg.mailbox : cfg.sender;
        mail.to = {cfg.mailbox};
        mail.subject = Subject();
        mail.setText(body);
        SmtpClient client;
        SmtpClient::Settings s;
        s.host = cfg.host;
        s.port = cfg.port;
        s.security = SmtpClient::Security::StartTls;
        s.user = cfg.sender;
        s.password = cfg.password;
        s.caCertificates = cfg.caCertificates;
        s.timeoutMs = 60000;
        client.setSettings(s);
        // The client is a local of this call, so it outlives the window if that is destroyed
        // during the wait, whereas mClient goes with the window.
        const QPointer<frmWishList> self(this);
        // Lent to mayClose() so that it can abort the send. It must be reset before this block
        // ends, or it would point to a client that no longer exists.
        mClient = &client;
        // The attempt decides; its failure names the server that gave it.
        const bool sent = client.sendAndWait(mail, 60000);
        if (!self)
            return sent;
        mClient = nullptr;
        if (!sent)
            failure = QStringLiteral("%1 (mail server %2, port %3)").arg(client.lastErrorText(), cfg.host).arg(cfg.port);
    }
    // The user has given the message up, so neither an error nor a success notice is shown. The
    // result is still true if the mail went out before the abort took effect.
    if (mDropped)
        return failure.isEmpty();
    if (!failure.isEmpty()) {
        MsgBox(QStringLiteral("There was an error sending the email. Error Message: ") + failure,
               MsgBoxStyle::vbOKOnly, App::Title());
        return false;
    }
    ShowNoticePicture(this, picBtmMsg, QStringLiteral("Sent succesfully"), false);
    return true;
}

void frmWishList::GetHelp(int contextId)
{
    ShowHelpTopic(mHelp, gHelpFile, contextId, this);
}

// Adds the newest part of the mail error log to the end of the message, one delimited item to a
// line. With no log path, or a log that cannot be opened, nothing happens; a read error is logged
// and the message stays as it was.
void frmWishList::AppendErrorLog()
{
    const QString path = MailErrorLog::path();
    if (path.isEmpty())
        return;
    QFile log(path);
    if (!RegularFile::open(log, QIODevice::ReadOnly))
        return;
    MailErrorLog::Newest newest;
    try {
        newest = MailErrorLog::newest(log);
    } catch (const AppError &e) {
        basErrorHandler::LogError(e.number(), e.description(), QStringLiteral("Sub AppendErrorLog"), 0);
        return;
    }
    // A log the program writes holds no NUL: these are a hole in a damaged one.
    const QString text = codepage::toUnicode(newest.lines.replace('\0', QByteArray()));
    // A log line with three items separated by commas becomes three lines in the message.
    QString added;
    for (const QString &item : delimitedItems(text))
        added += item + QLatin1Char('\n');
    // Moving to the end also drops any selection, which the insertion would otherwise replace.
    txtToSend->moveCursor(QTextCursor::End);
    txtToSend->insertPlainText(added);
    // A log an earlier version let grow: what was left out is said.
    if (newest.size > MailErrorLog::kMaxBytes)
        MsgBox(QStringLiteral("The mail log \"%1\" is larger than can be added (%2): its newest lines were added.")
                   .arg(QDir::toNativeSeparators(path), FileSize::againstLimit(newest.size, MailErrorLog::kMaxBytes)),
               MsgBoxStyle::vbInformation, App::Title());
}

bool frmWishList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtToSend && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys that carry no text, such as the arrows, do not count as typing, so merely moving
        // about in the box causes no question on closing.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace
            || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            mTextTyped = true;
    } else if (watched == txtToSend && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The comparison is exact: Alt must be the only modifier, and still held when F12 is
        // released.
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::AltModifier)
            AppendErrorLog();
    }
    return QDialog::eventFilter(watched, event);
}

void frmWishList::closeEvent(QCloseEvent *event)
{
    const QPointer<frmWishList> self(this);
    // This call may show a message box and even run a whole send, so the window can be gone when
    // it returns.
    const bool mayGo = mayClose();
    if (!self)
        return;
    // A send waiting for the server keeps the window; it closes once the
    // send has returned.
    if (!mayGo || mSending) {
        // mayClose() also agrees once the message is dropped, but the send may not have returned
        // yet. The test of mSending holds the window until cmdSend_Click() closes it.
        event->ignore();
        return;
    }
    if (QWidget *estimate = Forms::find(QStringLiteral("TEGDESK")))
        estimate->show();
    event->accept();
}

// Asks about a message typed and not sent, also one still going out.
bool frmWishList::mayClose()
{
    // Already settled, so the close() made by cmdSend_Click() goes through without a question.
    if (mSent || mDropped)
        return true;
    // With no send under way, the question comes only if keys were typed and some text is left;
    // text typed and then deleted needs none.
    if (!mSending && !(mTextTyped && !txtToSend->toPlainText().isEmpty()))
        return true;
    const QPointer<frmWishList> self(this);
    const MsgBoxResult answer = MsgBox(
        QStringLiteral("You typed something and it was not sent.") + crlf
            + QStringLiteral("Would you like to send it ?"),
        MsgBoxStyle::vbExclamation | MsgBoxStyle::vbYesNoCancel | MsgBoxStyle::vbMsgBoxHelpButton,
        QStringLiteral("Message not sent"), gHelpFile, 138);
    // If the window vanished behind the message box, closeEvent() finds that out through its own
    // pointer and ignores this result.
    if (!self || answer == MsgBoxResult::Cancel)
        return false;
    if (mSending) {
        // Yes: the send under way goes on and closes the window when it
        // went out. No: it is stopped, and nothing reports its failure.
        if (answer == MsgBoxResult::No) {
            // Set before the abort, so that SendWishList() finds it when the wait ends and keeps
            // quiet about the failure.
            mDropped = true;
            // mSending covers more than the wait itself: while the notice of success is shown, for
            // example, mClient is already null and there is nothing left to abort.
            if (mClient)
                mClient->abort();
        }
        return false;
    }
    // Yes closes only once the idea went out. The send's own close is
    // ignored while this one runs, so this one finishes the job.
    return answer == MsgBoxResult::No || cmdSend_Click();
}
