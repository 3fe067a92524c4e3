// Downloading an update, checking it against its signed manifest and
// putting it in place of the program file.
#include "options/frmDownLoad.h"

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "estimate/TEGDESK.h"
#include "options/DrawnProgressBar.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/system/httprequest.h"
#include "platform/system/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

namespace {
// Applies to each request of a download: manifest, signature and program file.
constexpr int DownloadTimeoutMs = 40000;

QUrl withSuffix(const QUrl &address, const char *suffix)
{
    QUrl url = address;
    // Only the path grows, so a query stays behind it: "/a.exe?x=1" becomes "/a.exe.manifest?x=1".
    url.setPath(address.path() + QLatin1String(suffix));
    return url;
}

// Leaves the pointer empty, so it may be called for a request that was never made or is already
// gone. The error paths rely on this when they release both requests.
void releaseLater(std::unique_ptr<HttpRequest> &request)
{
    if (!request)
        return;
    request->Abort();
    // Its own event may be running: it goes once that has returned.
    request.release()->deleteLater();
}
} // namespace

bool frmDownLoad::targetFolderWritable(int helpContext)
{
    // Replacing the program needs a new file beside it; a program the user
    // may not change is never updated from here.
    QTemporaryFile probe(QFileInfo(mTargetFile).absolutePath() + QStringLiteral("/.Tegwell-write-test-XXXXXX"));
    // The probe's random name avoids existing files, and the file is removed when the probe goes
    // out of scope, on either return.
    if (probe.open())
        return true;
    MsgBox(QStringLiteral("You must open Tegwell as administrator to download program updates.\r\n"
                          "Read the help file for more information"),
           MsgBoxStyle::vbExclamation | MsgBoxStyle::vbMsgBoxHelpButton, App::Title(), gHelpFile, helpContext);
    return false;
}

void frmDownLoad::cmdDownloadMinor_Click()
{
    // Asked before anything is written or requested, so a user without the rights leaves with only
    // the message.
    if (!targetFolderWritable(141))
        return;
    CreateNewHelpFile();
    DownLoadMinor();
}

// Starts the minor download whatever the version check found; signatureArrived still turns down a
// manifest that is not newer than the running version.
void frmDownLoad::lblMessaage_DblClick()
{
    if (targetFolderWritable(141))
        DownLoadMinor();
}

void frmDownLoad::cmdDownloadMajor_Click()
{
    if (!targetFolderWritable(141))
        return;
    PicMajor->setVisible(false);
    DownLoadMajor();
}

void frmDownLoad::CreateNewHelpFile()
{
    // Leaves an empty file. The result is not looked at, so a false from the write does not hold
    // up the download.
    savefile::writeWhole(RootFile(QStringLiteral("NewHelp.txt")), QByteArray());
}

namespace {
// The estimate's save questions before a download; false when the user chose
// to save and the estimate is still unsaved.
bool savedFirst()
{
    auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    // Without an open estimate window there is nothing to save and the download may go on.
    if (!desk)
        return true;
    bool answer = false;
    // Asks again until CheckForDirt reports true. A cancelled save is the other way out, tested
    // after each call, so the user is not held in the loop.
    do {
        answer = desk->CheckForDirt();
        if (gSaveCancelled)
            return false;
    } while (!answer);
    return true;
}
} // namespace

void frmDownLoad::DownLoadMinor()
{
    int line = 0;
    try {
        line = 10;
        gDownloadInProgress = true;
        picProgress->setVisible(true);
        line = 20;
        // The save questions can let other events run, and the window may be deleted meanwhile.
        // The guard is read after savedFirst returns, before any member is touched again.
        const QPointer<frmDownLoad> self(this);
        if (!savedFirst() || !self)
            return;
        line = 30;
        startDownload(mMinorAddress, true);
    } catch (const AppError &e) {
        abortDownload();
        ShowErrorBox(QStringLiteral("Sub lblDownLoadMinor"), QString::number(e.number()),
                     e.description() + QStringLiteral("Line ") + QString::number(line));
    }
}

void frmDownLoad::DownLoadMajor()
{
    try {
        gDownloadInProgress = true;
        const QPointer<frmDownLoad> self(this);
        if (!savedFirst() || !self)
            return;
        // From here the path is the same as for a minor update; only the address differs.
        startDownload(mMajorAddress, false);
    } catch (const AppError &e) {
        abortDownload();
        ShowErrorBox(QStringLiteral("Sub lblDownLoadMajor_Click"), QString::number(e.number()), e.description());
    }
}

// Begins a chain in which each step starts the next: manifest, signature, their checks, then the
// program file. An earlier attempt is aborted first, because the steps share their members. For
// "/a.exe" the small files are "/a.exe.manifest" and "/a.exe.manifest.sig".
void frmDownLoad::startDownload(const QUrl &address, bool minor)
{
    Q_UNUSED(minor);
    abortDownload();
    mProgramAddress = address;
    CheckDirectory(DataFile(QStringLiteral("DownLoadExeBackup")), true);
    fetchSmall(withSuffix(address, ".manifest"), [this](const QByteArray &bytes) { manifestArrived(bytes); });
}

// The manifest and its signature: small files, refused when longer.
void frmDownLoad::fetchSmall(const QUrl &address, std::function<void(const QByteArray &)> done)
{
    // Both small files use this one request and one body, so they can only be fetched one after
    // the other.
    releaseLater(mSmallRequest);
    mSmallBody.clear();
    mSmallRequest = std::make_unique<HttpRequest>();
    mSmallRequest->setTimeout(DownloadTimeoutMs);
    mSmallRequest->setMaxBytes(UpdateManifest::MaxBytes);
    // The address is captured by value, since the handler runs after fetchSmall has returned.
    connect(mSmallRequest.get(), &HttpRequest::OnResponseStart, this, [this, address](int status) {
        if (status != 200)
            refuseUpdate(QStringLiteral("%1 could not be fetched (status %2).").arg(address.fileName()).arg(status));
    });
    connect(mSmallRequest.get(), &HttpRequest::OnResponseDataAvailable, this,
            [this](const QByteArray &data) { mSmallBody += data; });
    connect(mSmallRequest.get(), &HttpRequest::OnResponseFinished, this, [this, done] {
        // Released before done is called, because done may start the next fetch, which fills the
        // same pointer. The old request and this handler's captures live on until the event loop
        // deletes them.
        releaseLater(mSmallRequest);
        done(mSmallBody);
    });
    connect(mSmallRequest.get(), &HttpRequest::OnError, this,
            [this](int, const QString &description) { http_OnError(description); });
    mSmallRequest->Open(address);
    mSmallRequest->Send();
}

void frmDownLoad::manifestArrived(const QByteArray &manifest)
{
    // The parameter refers to mSmallBody, which the next fetchSmall clears, so the bytes must be
    // copied before that call.
    mManifestBytes = manifest;
    fetchSmall(withSuffix(mProgramAddress, ".manifest.sig"),
               [this](const QByteArray &signature) { signatureArrived(signature); });
}

void frmDownLoad::signatureArrived(const QByteArray &signature)
{
    QString reason;
    // The signature is checked over the bytes as they arrived, and Parse runs only when that
    // succeeds. Swapping the two would let unverified content fill mManifest.
    if (!UpdateManifest::VerifySignature(mManifestBytes, signature, DeploySettings::current().updatePublicKey,
                                         &reason)
        || !UpdateManifest::Parse(mManifestBytes, mManifest, &reason))
        return refuseUpdate(reason);
    // An older release also carries a valid signature, so the version is compared again here, this
    // time from the signed manifest rather than the version text. Without this, an update could
    // put an older program in place.
    if (!UpdateManifest::IsNewer(mManifest.major, mManifest.minor, App::Major, App::Minor))
        return refuseUpdate(QStringLiteral("The update's version %1.%2 is not newer than this version %3.%4.")
                                .arg(mManifest.major)
                                .arg(mManifest.minor)
                                .arg(App::Major)
                                .arg(App::Minor));
    requestProgramFile();
}

void frmDownLoad::requestProgramFile()
{
    releaseLater(http);
    // No byte limit is set on this request; http_OnResponseDataAvailable holds it to the size in
    // the manifest.
    http = std::make_unique<HttpRequest>();
    http->setTimeout(DownloadTimeoutMs);
    connect(http.get(), &HttpRequest::OnResponseStart, this, &frmDownLoad::http_OnResponseStart);
    connect(http.get(), &HttpRequest::OnResponseDataAvailable, this, &frmDownLoad::http_OnResponseDataAvailable);
    connect(http.get(), &HttpRequest::OnResponseFinished, this, &frmDownLoad::http_OnResponseFinished);
    connect(http.get(), &HttpRequest::OnError, this,
            [this](int, const QString &description) { http_OnError(description); });
    http->Open(mProgramAddress);
    http->Send();
}

void frmDownLoad::http_OnResponseStart(int status)
{
    QString reason;
    if (status != 200) {
        abortDownload();
        downloadFailed();
        ShowErrorBox(QStringLiteral("Sub http_OnResponseStart "), QStringLiteral("1"),
                     QStringLiteral("Invalid HTTP Response Code"));
        return;
    }
    // The header is optional. When present it must be a number equal to the manifest's size, so a
    // wrong file is refused before any of it is stored; when absent, the byte count and the final
    // check decide.
    if (http->hasResponseHeader("Content-Length")) {
        bool ok = false;
        const qint64 announced = http->GetResponseHeader("Content-Length").trimmed().toLongLong(&ok);
        if (!ok || announced != mManifest.size)
            return refuseUpdate(QStringLiteral("The server announces %1 bytes where the manifest names %2.")
                                    .arg(QString::fromLatin1(http->GetResponseHeader("Content-Length")))
                                    .arg(mManifest.size));
    }
    // The receiver gets the program file's own folder, the one targetFolderWritable tested.
    mReceiver = std::make_unique<UpdateManifest::Receiver>(QFileInfo(mTargetFile).absolutePath());
    if (!mReceiver->open(&reason)) {
        abortDownload();
        downloadFailed();
        ShowErrorBox(QStringLiteral("Sub http_OnResponseStart "), QString::number(75), reason);
        return;
    }
    mBytesReceived = 0;
    // The total comes from the manifest, so the progress bar has its range even when the server
    // sends no length.
    mContentLength = mManifest.size;
    SetProgressBarRange(0, mContentLength);
    ControlState(QStringLiteral("DownLoadOnStart"));
    // Set only once the receiver is open: while the manifest and signature are fetched,
    // downloading() is still false.
    mDownloading = true;
}

void frmDownLoad::http_OnResponseDataAvailable(const QByteArray &data)
{
    // Data that comes when no receiver is open has nowhere to go and is dropped.
    if (!mReceiver)
        return;
    ControlState(QStringLiteral("DownLoadOnStart"));
    // Setting the interval of a running timer restarts it, so each block gives Timer1 a fresh 600
    // ms.
    Timer1->setInterval(600);
    // Tested before writing, so the stored file never exceeds the signed size. With a size of 1000
    // and 900 received, a block of 100 passes and one of 101 is refused.
    if (mBytesReceived + data.size() > mManifest.size)
        return refuseUpdate(QStringLiteral("More bytes arrived than the manifest names (%1).").arg(mManifest.size));
    QString reason;
    if (!mReceiver->write(data, &reason))
        return refuseUpdate(reason);
    // Counted before it is shown, so that the text and the bar tell the same.
    mBytesReceived += data.size();
    // A failure in showing the progress does not end the download: the block is already written
    // and counted.
    try {
        DownloadProgress(mBytesReceived, mContentLength);
    } catch (const AppError &e) {
        ShowErrorBox(QStringLiteral("Sub DownloadProgress "), QString::number(e.number()), e.description());
    }
    SetProgressBarValue(mBytesReceived);
}

void frmDownLoad::http_OnResponseFinished()
{
    if (!mReceiver)
        return;
    QString reason;
    // The received file is checked against the manifest here, before the backup or the program
    // file is touched.
    if (!mReceiver->finish(mManifest, &reason))
        return refuseUpdate(reason);
    releaseLater(http);
    // The user is being asked whether to stop: nothing is installed before
    // the answer.
    if (mStopAsked) {
        // The receiver is kept with its finished file, so the installation can still follow once
        // the user has answered.
        mEndedWhileAsked = true;
        return;
    }
    downloadComplete();
}

void frmDownLoad::downloadComplete()
{
    // This may run some time after the last byte, when the question has been answered; without a
    // receiver there is nothing left to install.
    if (!mReceiver)
        return;
    // Cleared before the box opens, so downloading() is already false while the user reads the
    // message.
    mDownloading = false;
    const QPointer<frmDownLoad> self(this);
    MsgBox(QStringLiteral("Download Complete"), MsgBoxStyle::vbInformation, App::Title());
    // The window may be deleted while the box is open. Nothing is installed then, and no member is
    // touched.
    if (!self)
        return;
    picProgress->setVisible(false);
    lblDownLoadProgress->setVisible(false);
    Timer1->stop();
    InstallUpdate();
}

// Nothing was kept: no bar or caption tells of bytes that went.
void frmDownLoad::downloadFailed()
{
    ControlState(QStringLiteral("DownLoadInterrupted"));
    picProgress->setVisible(false);
    mProgressBar->Empty();
    setWindowTitle(App::Title());
}

// Serves the small requests as well as the program file, so it releases both. This happens before
// the message, whose box lets further events run.
void frmDownLoad::http_OnError(const QString &description)
{
    abortDownload();
    releaseLater(http);
    releaseLater(mSmallRequest);
    downloadFailed();
    MsgBox(QStringLiteral("Your internet connection has been disconnected\r\nConnect to the internet and try again"
                          "\r\n\r\nThe update server %1 stopped sending the update: %2\r\n"
                          "The program was not changed.")
               .arg(mProgramAddress.host(), description),
           MsgBoxStyle::vbCritical | MsgBoxStyle::vbMsgBoxHelpButton, App::Title(), gHelpFile, 93);
}

// The common end for an update that fails a check or cannot be fetched or stored as the manifest
// says. The callers here all come ahead of InstallUpdate, which is why the message can say that
// the program was not changed.
void frmDownLoad::refuseUpdate(const QString &reason)
{
    abortDownload();
    releaseLater(http);
    releaseLater(mSmallRequest);
    downloadFailed();
    MsgBox(QStringLiteral("The downloaded update could not be verified and was not installed.\r\n") + reason
               + QStringLiteral("\r\nThe program was not changed."),
           MsgBoxStyle::vbExclamation, App::Title());
}

bool frmDownLoad::writeBackup(QString *reason)
{
    QFile old(mTargetFile);
    if (!RegularFile::open(old, QIODevice::ReadOnly)) {
        *reason = QStringLiteral("The program file could not be read: ") + old.errorString();
        return false;
    }
    // Kept in memory as well as on disk, since restoreFromBackup writes back from these bytes and
    // needs no second read of the backup.
    mOldProgram = old.readAll();
    mOldPermissions = old.permissions();
    QDir().mkpath(QFileInfo(mBackupFile).absolutePath());
    // The reason comes back from the write and is then put behind the text that names the step.
    if (!savefile::writeWhole(mBackupFile, mOldProgram, reason)) {
        *reason = QStringLiteral("The backup could not be written: ") + *reason;
        return false;
    }
    return true;
}

// Works only after writeBackup has succeeded, as it relies on the bytes and permissions stored
// there. If it fails, the backup file on disk is what the user is pointed to.
bool frmDownLoad::restoreFromBackup(QString *reason)
{
    if (!savefile::writeWhole(mTargetFile, mOldProgram, reason))
        return false;
    // Set after the write, because a newly written file need not have the old permissions; on
    // systems with an execute permission the program might otherwise not start.
    QFile::setPermissions(mTargetFile, mOldPermissions);
    return true;
}

void frmDownLoad::InstallUpdate()
{
    QString reason;
    // The order of the tests matters: the program file is replaced only after its backup is
    // written, and a failure at any step skips those after it.
    if (!mReceiver || !writeBackup(&reason) || !mReceiver->moveOver(mTargetFile, &reason)) {
        abortDownload();
        downloadFailed();
        ShowErrorBox(QStringLiteral("Sub InstallUpdate"), QStringLiteral("75"),
                     reason + QStringLiteral(" The program was not updated."));
        return;
    }
    mReceiver.reset();
    // The new program receives the id of this process, which is still running when it starts.
    const QStringList arguments{QStringLiteral("/updaterestart"),
                                QString::number(QCoreApplication::applicationPid())};
    // A missing start hook counts as a failed start, so the old program is put back instead of an
    // empty function being called.
    if (!hooks().startProgram || !hooks().startProgram(mTargetFile, arguments)) {
        QString why;
        const bool restored = restoreFromBackup(&why);
        downloadFailed();
        // The text depends on whether the old file is back in place; if not, it gives the cause
        // and where the backup lies.
        ShowErrorBox(QStringLiteral("Sub InstallUpdate"), QStringLiteral("75"),
                     restored ? QStringLiteral("The new program could not be started; the previous program file "
                                               "was put back.")
                              : QStringLiteral("The new program could not be started, and the previous program "
                                               "file could not be put back (")
                                    + why + QStringLiteral("); it is kept in ") + mBackupFile);
        return;
    }
    // Reached only when the new program has started, so after a failed start the user still has
    // this one running.
    if (hooks().endProgram)
        hooks().endProgram();
}
