// The version check: the version text on the update server against the
// running version.
#include "options/frmDownLoad.h"

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/httprequest.h"
#include "platform/system/msgbox.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {
// Limits only the check made from the window; NewVersionAtStart waits for its caller's waitMs
// instead.
constexpr int CheckTimeoutMs = 25000;

QUrl versionUrl()
{
    QString host = DeploySettings::current().updateHost;
    // Trailing slashes go so that the path below joins with exactly one: a host ending in "//"
    // still gives "/Textfiles/QZV.txt". An empty string ends the loop.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return QUrl(host + QStringLiteral("/Textfiles/QZV.txt"));
}

// Two characters read as a number, as the version text is written ("09" is 9).
int twoDigits(const QString &text)
{
    const double v = Val(text);
    // A value outside 0 to 999 counts as 0, which also keeps the conversion to int within range; a
    // fraction is cut off.
    return v >= 0 && v < 1000 ? int(v) : 0;
}

bool hasDigit(const QString &text)
{
    // Empty text has no digit, so an empty answer becomes NoVersion rather than 0.0.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

// Takes the major number from the first two characters and the minor from the last two, ignoring
// what lies between. Run against 5.09, "05.12" gives 5 and 12, a Minor offer. The minor must be
// written with two digits: the last two characters of "5.3" are ".3", not 3.
frmDownLoad::VersionAnswer frmDownLoad::EvaluateVersionText(const QString &text, int major, int minor)
{
    // A final CR LF would otherwise be read as the minor number.
    const QString version = text.trimmed();
    VersionAnswer answer;
    // A page that answers in place of the file must not read as version 0.0.
    if (!hasDigit(version.left(2)) || !hasDigit(version.right(2))) {
        answer.offer = Offer::NoVersion;
        return answer;
    }
    answer.major = twoDigits(version.left(2));
    answer.minor = twoDigits(version.right(2));
    // The major number is compared first, so 6.00 against 5.20 is a Major offer although its minor
    // number is lower. A version that is not newer keeps the default, Latest.
    if (answer.major > major)
        answer.offer = Offer::Major;
    else if (UpdateManifest::IsNewer(answer.major, answer.minor, major, minor))
        answer.offer = Offer::Minor;
    return answer;
}

// Blocks the caller in a local event loop until the answer is complete, an error arrives or waitMs
// has passed. Other events of the program are still handled meanwhile.
bool frmDownLoad::NewVersionAtStart(int waitMs)
{
    if (!DeploySettings::current().updatesConfigured())
        return false;
    HttpRequest request;
    request.setTimeout(waitMs);
    request.setMaxBytes(UpdateManifest::MaxBytes);
    QEventLoop loop;
    QByteArray body;
    int status = 0;
    bool answered = false;
    // The handlers write to this function's locals by reference; with the loop as context object,
    // the connections end when it does.
    connect(&request, &HttpRequest::OnResponseStart, &loop, [&](int s) { status = s; });
    connect(&request, &HttpRequest::OnResponseDataAvailable, &loop, [&](const QByteArray &d) { body += d; });
    connect(&request, &HttpRequest::OnResponseFinished, &loop, [&] {
        // A finished answer with another status also ends the wait, but its page is never read as
        // a version.
        answered = status == 200;
        loop.quit();
    });
    connect(&request, &HttpRequest::OnError, &loop, &QEventLoop::quit);
    // Bounds the whole wait. It also covers an error raised during Send: a quit before exec has no
    // effect, and only this timer would then end the loop.
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    request.Open(versionUrl());
    request.Send();
    loop.exec();
    // After a timeout the request may still be under way; it is stopped while the locals its
    // handlers write to still exist.
    request.Abort();
    if (!answered)
        return false;
    // NoVersion is treated like Latest here, without a message.
    const Offer offer = EvaluateVersionText(QString::fromLatin1(body), App::Major, App::Minor).offer;
    if (offer != Offer::Minor && offer != Offer::Major)
        return false;
    gNewVersionAvailable = true;
    return true;
}

// Starts the check and returns at once. The result comes later through one of the handlers
// connected here: a complete answer goes to EvaluateVersion, a failure through checkFailed.
void frmDownLoad::CheckForUpdates()
{
    Timer2->start();
    if (!gStartingUp) {
        ControlState(QStringLiteral("CheckingForUpdate"));
        setPointerShape(this, 11, QCursor());
        picCheckingForUpdates->setVisible(true);
        picCheckingForUpdates->raise();
    }
    // Hidden while a check runs, so the button cannot start a second one; checkFailed brings it
    // back for another try.
    cmdCheckForUpdates->setVisible(false);
    // An earlier check is dropped and its text cleared before the new request exists, so two
    // answers cannot be joined in mVersionText.
    releaseCheck();
    mVersionText.clear();
    httCheckVersion = std::make_unique<HttpRequest>();
    httCheckVersion->setTimeout(CheckTimeoutMs);
    httCheckVersion->setMaxBytes(UpdateManifest::MaxBytes);
    connect(httCheckVersion.get(), &HttpRequest::OnResponseStart, this,
            &frmDownLoad::httCheckVersion_OnResponseStart);
    connect(httCheckVersion.get(), &HttpRequest::OnResponseDataAvailable, this,
            [this](const QByteArray &data) { mVersionText += data; });
    connect(httCheckVersion.get(), &HttpRequest::OnResponseFinished, this,
            &frmDownLoad::httCheckVersion_OnResponseFinished);
    connect(httCheckVersion.get(), &HttpRequest::OnError, this,
            [this](int, const QString &description) { httCheckVersion_OnError(description); });
    httCheckVersion->Open(mVersionAddress);
    httCheckVersion->Send();
    // The answer comes through the events; the window stays responsive.
    setPointerShape(this, 0, QCursor());
}

void frmDownLoad::cmdCheckForUpdates_Click()
{
    CheckForUpdates();
}

void frmDownLoad::releaseCheck()
{
    // Releasing twice does no harm: the pointer is empty after the first time, which lets the
    // failure paths call this without asking.
    if (!httCheckVersion)
        return;
    httCheckVersion->Abort();
    // Its own event may be running: it goes once that has returned.
    httCheckVersion.release()->deleteLater();
}

// Runs before the failure message opens, so the window is already set for another try while the
// user reads it.
void frmDownLoad::checkFailed()
{
    releaseCheck();
    Timer2->stop();
    picCheckingForUpdates->setVisible(false);
    cmdCheckForUpdates->setVisible(true);
    setWindowTitle(App::Title());
}

void frmDownLoad::httCheckVersion_OnResponseStart(int status)
{
    if (status == 200)
        return;
    versionNotFound(QStringLiteral("answered %1 for").arg(status));
}

// The detail is the middle of the sentence, between host and path: status 404 passes "answered 404
// for".
void frmDownLoad::versionNotFound(const QString &detail)
{
    checkFailed();
    MsgBox(QStringLiteral("Remote file not found\r\n\r\nThe update server %1 %2 %3.")
               .arg(mVersionAddress.host(), detail, mVersionAddress.path()),
           MsgBoxStyle::vbExclamation);
}

void frmDownLoad::httCheckVersion_OnError(const QString &description)
{
    checkFailed();
    // The server is named, so that a user whose network works knows it is this one that failed.
    MsgBox(QStringLiteral("Your connection may be slow, wait a few seconds and try again or\r\n"
                          "Your firewall may be blocking this connection, make adjustments and try again \r\n\r\n"
                          "The update server %1 could not be reached: %2")
               .arg(mVersionAddress.host(), description),
           MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, App::Title(), gHelpFile, 93);
}

void frmDownLoad::httCheckVersion_OnResponseFinished()
{
    // The request can go first because the text was collected in mVersionText, not in the request.
    releaseCheck();
    EvaluateVersion(QString::fromLatin1(mVersionText));
}

void frmDownLoad::EvaluateVersion(const QString &text)
{
    // Holds the last step reached, which the error box shows after the description.
    int line = 0;
    try {
        line = 10;
        const VersionAnswer answer = EvaluateVersionText(text, App::Major, App::Minor);
        line = 20;
        if (answer.offer == Offer::NoVersion) {
            // versionNotFound has already stopped the timer and reset the title through
            // checkFailed, so nothing below is needed.
            versionNotFound(QStringLiteral("sent no version number for"));
            return;
        }
        if (answer.offer == Offer::Major) {
            PicMajor->setVisible(true);
            picCheckingForUpdates->setVisible(false);
            lblVersionMessage->setCaption(App::Title() + QLatin1Char(' ') + QString::number(answer.major)
                                          + QStringLiteral(" is available"));
            lblVersionMessage->setVisible(true);
            gNewVersionAvailable = true;
        } else if (answer.offer == Offer::Minor) {
            line = 30;
            // The numbers are shown without leading zeros: "05.09" appears as 5.9. Only the last
            // literal takes the arg calls, so the title is never searched for placeholders.
            lblVersionMessage->setCaption(QStringLiteral("New ") + App::Title()
                                          + QStringLiteral(" Upgrade is available !  Version: %1.%2")
                                                .arg(answer.major)
                                                .arg(answer.minor));
            mMinorAvailable = true;
            gNewVersionAvailable = true;
            ControlState(QStringLiteral("NewMinorVersionAvailable"));
        } else {
            line = 40;
            lblVersionMessage->setCaption(
                QStringLiteral("You have the latest version, no new updates currently available"));
            ControlState(QStringLiteral("NoNewMinorVersionAvailable"));
        }
        setPointerShape(this, 0, QCursor());
        Timer2->stop();
        setWindowTitle(App::Title());
    } catch (const AppError &e) {
        Timer2->stop();
        ShowErrorBox(QStringLiteral("httCheckVersion_OnResponseDataAvailable "), QString::number(e.number()),
                     e.description() + QStringLiteral(" Line ") + QString::number(line));
    }
}
