// The e-mail window's Send command: checks, the address list, one message
// per address through the mail client, the notices and the failure log.
#include "mail/frmMain.h"

#include "app/App.h"
#include "app/globals.h"
#include "mail/HtmlEditor.h"
#include "mail/MailErrorLog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "ui/basWebConnection.h"
#include "ui/frmMessageBox2.h"

#include <QFile>
#include <QProgressBar>

#include <cmath>

namespace {

const QString crlf = QStringLiteral("\r\n");

// The leading number of a box, halves to the even neighbour.
int leadingWhole(const QString &text)
{
    const double v = Val(text);
    // Converting a double beyond the range of int is undefined, so infinite, undefined and huge
    // values become -1 first.
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return -1;
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(v));
}

frmMessageBox2 *notice()
{
    return Forms::get<frmMessageBox2>();
}

} // namespace

// Positions are 1-based and 0 means not found: in "a,b" the comma is found at 2, and a search from
// 3 gives 0. A start past the end also gives 0, which SplitEx relies on after a separator at the
// very end.
int frmMain::strpbrk(const QString &text, int start, const QString &set)
{
    if (start < 1)
        start = 1;
    for (int i = start; i <= text.size(); ++i) {
        if (set.contains(text.at(i - 1)))
            return i;
    }
    return 0;
}

// Trims in place. When every character belongs to the set, the second loop stops at begin and the
// text becomes empty.
void frmMain::fnTrim(QString &text, const QString &set)
{
    qsizetype begin = 0;
    while (begin < text.size() && set.contains(text.at(begin)))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && set.contains(text.at(end - 1)))
        --end;
    text = text.mid(begin, end - begin);
}

// Splits at separators outside double quotes, so a name with a comma in it stays whole: "a,b",c
// gives two parts, the first with its quotes still on. After a quote that is never closed, the
// rest of the text is one part.
QStringList frmMain::SplitEx(const QString &text, const QString &separators)
{
    QStringList parts;
    // The quote is searched for along with the separators so that the loop sees each one and can
    // switch the quoted state.
    const QString searched = separators + QLatin1Char('"');
    int search = 1;
    int partStart = 1;
    bool quoted = false;
    auto add = [&](int from, int to) {     // 1-based, to exclusive
        // For a,,b the calls are (1,2), (3,3) and (4,5): the middle part is empty and is dropped,
        // leaving a and b.
        QString part = text.mid(from - 1, to - from);
        fnTrim(part, separators);
        if (!part.isEmpty())
            parts.append(part);
    };
    for (;;) {
        const int found = strpbrk(text, search, searched);
        if (found == 0) {
            // The end is exclusive, so the last part runs to one past the size of the text.
            add(partStart, int(text.size()) + 1);
            return parts;
        }
        if (text.at(found - 1) == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted) {
            add(partStart, found);
            partStart = found + 1;
        }
        search = found + 1;
    }
}

// Joins the filled boxes with commas, the separator SendToRecipients splits at. To "a", an empty
// Cc and Bcc "b" with the copy to the sender wanted give "a,b," followed by the sender.
QString frmMain::AddressList(const QString &to, const QString &cc, const QString &bcc,
                             const QString &sender, bool ccToSender)
{
    QStringList present;
    for (const QString &box : {to.trimmed(), cc.trimmed(), bcc.trimmed()}) {
        if (!box.isEmpty())
            present.append(box);
    }
    // With no box filled, the sender is the only recipient.
    if (present.isEmpty())
        return ccToSender ? sender.trimmed() : sender;
    QString list = present.join(QLatin1Char(','));
    if (ccToSender)
        list += QLatin1Char(',') + sender.trimmed();
    return list;
}

QString frmMain::MessageHtml(const QString &subject, const QString &body)
{
    return QStringLiteral("<html><title>") + subject
           + QStringLiteral("</title><meta HTTP-EQUIV=\"Content-Type\" Content=\"text-html; "
                            "charset=utf-8\"><META content=\"MSHTML 6.00.2900.2769\" "
                            "name=GENERATOR><body>")
           + body + QStringLiteral("</body></html>");
}

void frmMain::WriteToErrorLog(const QString &errorText)
{
    // A log without its folder is not kept: a failure path must not fail again.
    if (gDataRoot.isEmpty())
        return;
    QString text = errorText;
    // Each line break character becomes a blank, so one failure takes one line of the log even
    // when the server's answer had several.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = Clock::now().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"))
                         + QStringLiteral(" Error Description: ") + text + crlf;
    MailErrorLog::append(line);
}

void frmMain::cmdSend_Click()
{
    // A running send owns m_parts, m_nextPart and m_message; a second start would overwrite them
    // halfway.
    if (m_sending)
        return;
    const int warn = MsgBoxStyle::vbExclamation;
    // A server the user named is tried whatever the check says: the office's
    // own server needs no way out, and a failure names it.
    if (textServer->Text().trimmed().isEmpty() && !IsConnectedToInternet()) {
        const QString missing = Net::supportMissingText();
        MsgBox(missing.isEmpty() ? QStringLiteral("You must be connected to the internet to send email") + crlf
                                       + QStringLiteral("Connect and try again")
                                 : missing,
               warn, App::Title());
        return;
    }
    if (txtFromEmail->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("The sender field must contain an email address"), warn,
               QStringLiteral("Sender field cannot be missing"));
        return;
    }
    // The ticked copy to the sender is enough on its own, because AddressList then returns the
    // sender's address.
    if (txtTo->Text().isEmpty() && txtCc->Text().isEmpty() && txtBcc->Text().isEmpty()
        && ckCcToSender->Value() != 1) {
        MsgBox(QStringLiteral("No send to email address specified") + crlf
                   + QStringLiteral("Check the CC to sender checkbox to have it sent to you"),
               warn, QStringLiteral("Email address not specified"));
        return;
    }
    pgBar->show();
    cmdCancel->setEnabled(true);
    if (!prepareMessage())
        return;
    // Only the first message is started by this call. The rest follow from transferEnded, so the
    // handler returns while mail is still going out.
    SendToRecipients(AddressList(txtTo->Text(), txtCc->Text(), txtBcc->Text(),
                                 txtFromEmail->Text(), ckCcToSender->Value() == 1));
}

// Hands the settings to the client and builds the message; false (after
// telling the user) when something stops the send before it starts.
bool frmMain::prepareMessage()
{
    // 25 is the standard SMTP port; it is written into the box too, so the user sees what was
    // used.
    if (txtPort->Text().isEmpty())
        txtPort->setText(QStringLiteral("25"));
    SmtpClient::Settings s;
    s.port = leadingWhole(txtPort->Text());
    // The later choices override the earlier ones: plain, then STARTTLS when its box holds a
    // number other than 0, then SSL when ticked. With no server named, the host stays empty and
    // the connection plain.
    s.security = SmtpClient::Security::Plain;
    if (!textServer->Text().isEmpty()) {
        s.host = textServer->Text().trimmed();
        if (chkAuth->Value() == 1) {
            if (textUser->Text().trimmed().isEmpty() || textPassword->Text().trimmed().isEmpty()) {
                MsgBox(QStringLiteral("User name and password requuired when using Authentication"),
                       MsgBoxStyle::vbExclamation, App::Title());
                return false;
            }
            s.user = textUser->Text().trimmed();
            s.password = textPassword->Text().trimmed();
            // Comes after the check above, so an empty user or password is never handed on to be
            // kept here.
            keepChangedPassword();
        }
        if (leadingWhole(txtStarttlis->Text()) != 0)
            s.security = SmtpClient::Security::StartTls;
        if (chkSSL->Value() == 1) {
            s.security = SmtpClient::Security::Ssl;
            if (!SmtpClient::sslAvailable()) {
                // TLS is not to blame when the network support itself is missing.
                const QString missing = Net::supportMissingText();
                MsgBox(missing.isEmpty() ? QStringLiteral("Failed to load SSL library!") : missing,
                       MsgBoxStyle::vbOKOnly, App::Title());
                return false;
            }
        }
    }
    // setSettings takes the complete set, so the timeout and the certificates already in the
    // client are copied over; otherwise they would be replaced by the defaults of the new object.
    s.timeoutMs = m_oSmtp->settings().timeoutMs;
    s.caCertificates = m_oSmtp->settings().caCertificates;
    m_oSmtp->setSettings(s);

    MailMessage message;
    // The sender's name from the panel, unless the address box names one.
    const QString sender = txtFromEmail->Text().trimmed();
    message.from = sender.contains(QLatin1Char('<')) ? sender : MailMessage::mailbox(txtFromName->Text(), sender);
    message.replyTo = txtReplyTo->Text().trimmed();
    message.subject = txtSubject->Text();
    // Every listed file is opened now: a missing one stops the send before
    // any address receives a message without it. The bytes are read as they
    // are sent.
    for (qsizetype i = 0; i + 1 < mAttachmentList.size(); ++i) {
        // The loop stops before the last slot, which is the empty one: a list of a, b, empty opens
        // two files, and a list with the empty slot alone opens none.
        MailAttachment file;
        if (!MailAttachment::fromFile(mAttachmentList.at(i), &file)) {
            MsgBox(QStringLiteral("The attachment cannot be read:") + crlf + mAttachmentList.at(i)
                       + crlf + crlf + QStringLiteral("Nothing was sent."),
                   MsgBoxStyle::vbExclamation, QStringLiteral("Attachment missing"));
            pgBar->hide();
            return false;
        }
        message.attachments.append(file);
    }
    message.setText(htmlEditor->bodyText());
    // The call also fills message.inlineImages with the pictures the body refers to. The subject
    // must be set before this, as it becomes the title of the page.
    message.setHtml(MessageHtml(message.subject, htmlEditor->sendableBodyHtml(
                                                     &message.inlineImages)));
    // The member changes only once everything has succeeded, so a stopped send leaves the previous
    // message in place. The same message then serves all the addresses.
    m_message = message;
    return true;
}

// Sets up the queue and starts it. m_sending has to be true before sendNext, because transferEnded
// ignores a transfer that ends while it is false. A list without any address goes straight to
// endSending.
void frmMain::SendToRecipients(const QString &addressList)
{
    m_addressList = addressList;
    m_parts = SplitEx(addressList, QStringLiteral(","));
    m_nextPart = 0;
    m_summary.clear();
    m_anyDelivered = false;
    m_sending = true;
    m_closeRequested = false;
    sendNext();
}

void frmMain::sendNext()
{
    // The loop only skips empty entries; the first real address starts a transfer and leaves. The
    // index has already moved on by then, so the next call takes the following address.
    while (m_nextPart < m_parts.size()) {
        QString address = m_parts.at(m_nextPart++);
        // SplitEx took off commas only, so blanks and semicolons around an address go here: " b;"
        // becomes "b".
        fnTrim(address, QStringLiteral(" ,;"));
        if (address.isEmpty())
            continue;
        m_currentAddress = address;
        // The recipient is replaced, not added, so each message carries one address and does not
        // show the others.
        m_message.to = {address};
        lblStatus->setCaption(QStringLiteral("Connecting server to ") + address
                              + QStringLiteral(" Please wait..."));
        // Cleared before each transfer, or the failure of one address would be reported for the
        // next as well.
        m_bSendDone = m_bSendCancelled = m_bSendFailed = false;
        m_sSendError.clear();
        pgBar->setValue(0);
        pgBar->show();
        m_oSmtp->send(m_message);
        return;     // the client's finished signal goes on
    }
    endSending();
}

// Reports one finished transfer and moves the queue on. With three addresses it runs three times,
// and the sendNext of the third run finds nothing left and calls endSending.
void frmMain::transferEnded()
{
    if (!m_sending)
        return;
    QString outcome;
    // The cancel is tested first, so a transfer the user stopped is neither reported nor logged as
    // a failed delivery.
    if (m_bSendCancelled) {
        outcome = QStringLiteral("Operation is canceled by user.");
    } else if (m_bSendFailed) {
        outcome = QStringLiteral("Failed delivery to ") + crlf + m_currentAddress
                  + QLatin1Char(':') + m_sSendError;
        WriteToErrorLog(m_sSendError);
    } else {
        outcome = QStringLiteral("Message was delivered to") + crlf + m_currentAddress
                  + QStringLiteral(" successfully");
        m_anyDelivered = true;
    }
    lblStatus->setCaption(QStringLiteral("Sent to: ") + m_currentAddress);
    gStatusMessageText = outcome;
    notice()->Reload(false);
    // Each address adds its outcome here, and endSending shows the collected text in the final
    // notice.
    m_summary += crlf + outcome;
    lblStatus->setCaption(QString());
    // A cancel drops the addresses still waiting. A failure does not: the next address is tried
    // all the same.
    if (m_bSendCancelled || m_closeRequested) {
        pgBar->hide();
        endSending();
        return;
    }
    sendNext();
}

// Reached when the queue is used up and after a cancel. m_sending is cleared first, so the Send
// command works again and a late signal finds nothing to do in transferEnded.
void frmMain::endSending()
{
    m_sending = false;
    pgBar->hide();
    cmdCancel->setEnabled(false);
    // One delivery is enough for the first text: with three addresses and two failures it still
    // says sent, and the summary tells which ones failed.
    lblStatus->setCaption(m_anyDelivered ? QStringLiteral("Message(s) sent")
                                         : QStringLiteral("Message(s) not sent"));
    // A mail that went shows the network and its support are there.
    if (m_anyDelivered) {
        lblStatus->setToolTip(QString());
        setWindowTitle(QStringLiteral(" Send Email"));
    }
    gStatusMessageText = m_summary;
    if (QWidget *w = Forms::find(QStringLiteral("frmMessageBox2")))
        Forms::unload(w);
    frmMessageBox2 *finalNotice = notice();
    finalNotice->FinalMessage();
    // A comma after the first character means a list of several addresses: "a,b" gives 1, and "a"
    // gives -1.
    const bool severalForWriter = m_addressList.indexOf(QLatin1Char(','), 1) > 0
                                  && m_opener == QLatin1String("frmRichText");
    if (m_anyDelivered) {
        // What was sent is no longer a message that a close would drop;
        // what was typed while it went out still is.
        m_keptSubject = m_message.subject;
        m_keptBody = m_message.text().trimmed();
    }
    if (m_closeRequested) {
        // The zero timer lets the current call chain, which may come from the client's own signal,
        // finish before the window closes.
        QTimer::singleShot(0, this, &frmMain::closeQuietly);
    } else if (severalForWriter) {
        // The writer gets its window back once the summary is read.
        connect(finalNotice, &QObject::destroyed, this, &frmMain::closeQuietly);
    }
}

// When the user decides to keep the message, nothing changes and a running send goes on.
void frmMain::cmdCancel_Click()
{
    if (!mayDropMessage())
        return;
    m_bSendCancelled = true;
    m_bSendDone = true;
    if (m_sending) {
        // This and the cancel flag are set before the abort, because the abort can report back
        // during the call. m_bSendCancelled keeps that report from counting as a failure, and
        // m_closeRequested makes endSending close the window.
        m_closeRequested = true;
        m_oSmtp->abort();
        return;     // the window closes when the send has ended
    }
    closeQuietly();
}

void frmMain::m_oSmtp_OnConnected()
{
    lblStatus->setCaption(QStringLiteral("Connected"));
}

void frmMain::m_oSmtp_OnAuthenticated()
{
    lblStatus->setCaption(QStringLiteral("Authorized"));
}

void frmMain::m_oSmtp_OnSending(qint64 sent, qint64 total)
{
    // The bar counts in whole units: large totals are scaled down.
    const int scale = total > 1000000000 ? 1024 : 1;
    // Tested before the comparison with the total, so the range is set first and an empty total
    // also lands here.
    if (sent == 0) {
        lblStatus->setCaption(QStringLiteral("Sending...."));
        // QProgressBar counts in int. A total of 3000000000 bytes would not fit; divided by 1024
        // it becomes 2929687. Every value set later uses the same scale, or the bar would not
        // match its range.
        pgBar->setRange(0, int(total / scale));
        pgBar->setValue(0);
    } else if (sent == total) {
        lblStatus->setCaption(QStringLiteral("Disconnecting..."));
        pgBar->setValue(int(total / scale));
    } else {
        pgBar->setValue(int(sent / scale));
    }
}

void frmMain::m_oSmtp_OnClosed()
{
    m_bSendDone = true;
}

void frmMain::m_oSmtp_OnError(int code, const QString &description)
{
    Q_UNUSED(code)
    if (m_bSendCancelled)
        return;     // the abort's own report is the cancel
    // Only notes the failure; transferEnded turns it into the notice and the log entry.
    m_bSendFailed = true;
    m_sSendError = description;
    const SmtpClient::Settings &s = m_oSmtp->settings();
    // The server and port are joined to the text here so that both the notice and the log name
    // them; without a named server there is nothing to add.
    if (!s.host.isEmpty())
        m_sSendError += QStringLiteral(" (mail server %1, port %2)").arg(s.host).arg(s.port);
    m_bSendDone = true;
}
