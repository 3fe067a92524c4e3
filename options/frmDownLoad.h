#pragma once

#include "options/UpdateManifest.h"
#include "platform/controls/controls.h"

#include <QFileDevice>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class ClikpadButton;
class DrawnProgressBar;
class HTMLHelp;
class HttpRequest;
class Label;
class Line;
class PictureBox;
class QTimer;

// The update window: asks the maker's update server for the current version,
// offers a newer one, downloads it, checks it against the signed manifest,
// puts it in place of the program file (keeping a backup) and starts it.
class frmDownLoad : public QWidget, public KeyPreviewForm {
    Q_OBJECT
public:
    explicit frmDownLoad(QWidget *parent = nullptr);
    ~frmDownLoad() override;

    Label *lblMessaage;
    PictureBox *picCheckingForUpdates;
    Label *Label4;
    PictureBox *picDownLoad;
    Label *lblVersionMessage;
    ClikpadButton *cmdDownloadMinor;
    ClikpadButton *cmdReadMinor;
    PictureBox *PicMajor;
    ClikpadButton *cmdReadMajor;
    ClikpadButton *cmdDownloadMajor;
    ClikpadButton *cmdCheckForUpdates;
    PictureBox *picProgress;
    Label *lblBack;
    Label *lblFace;
    Label *lblDownLoadProgress;
    Label *Image1;
    Label *Label1;
    Label *Image2;
    Line *Line1;
    ClikpadButton *cmdHelp;
    ClikpadButton *cmdCancel;
    ClikpadButton *cmdExit;
    QTimer *Timer1;
    QTimer *Timer2;

    // What the version text offers, compared with the running version.
    // NoVersion: the text holds no version (a proxy's or portal's page).
    enum class Offer { Latest, Minor, Major, NoVersion };
    struct VersionAnswer {
        Offer offer = Offer::Latest;
        int major = 0;
        int minor = 0;
    };
    static VersionAnswer EvaluateVersionText(const QString &text, int major, int minor);

    // The start routine's check: true (and gNewVersionAvailable set) when the
    // server names a newer version within waitMs. Silent on every failure.
    static bool NewVersionAtStart(int waitMs);

    // What the exchange reaches outside the window; tests record them.
    struct Hooks {
        // Starts the new program; false when it could not be started.
        std::function<bool(const QString &program, const QStringList &arguments)> startProgram;
        // Ends this program once the new one runs.
        std::function<void()> endProgram;
        // The program file to replace; empty: the running program.
        QString target;
    };
    static Hooks &hooks();

    void ControlState(const QString &state);
    void CheckForUpdates();
    void DownLoadMinor();
    void DownLoadMajor();
    void InstallUpdate();
    void CreateNewHelpFile();
    void FormatProgressBar();
    void SetProgressBarRange(qint64 minimum, qint64 maximum);
    void SetProgressBarValue(qint64 value);
    void DownloadProgress(qint64 received, qint64 total);
    void GetHelp(int contextId);

    void cmdDownloadMinor_Click();
    void cmdDownloadMajor_Click();
    void cmdReadMinor_Click();
    void cmdReadMajor_Click();
    void cmdCheckForUpdates_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    void lblMessaage_DblClick();
    void Form_KeyDown(int &KeyCode, int Shift) override;

    // The program's own unload: the unloading steps, then the window goes
    // once the event that asked for it is handled.
    void Unload();

    // For tests and the not-cut check: what the window holds now.
    bool downloading() const { return mDownloading; }
    QString targetFile() const { return mTargetFile; }
    QString backupFile() const { return mBackupFile; }
    QUrl versionAddress() const { return mVersionAddress; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void buildButtons();
    void connectControls();
    void Form_Load();
    void firstloadsub();
    void SetFileNames();
    void Form_QueryUnload(bool &Cancel);
    void Form_Unload();
    // The stop question; the download's end waits for its answer.
    enum class StopAnswer { GoOn, Stop, WindowGone };
    StopAnswer stopDownloadAsked(int style, const QString &prompt);
    void resumeAfterQuestion();
    void abortDownload();
    void showDesk();
    void Timer1_Timer();
    void Timer2_Timer();

    // The version request's events.
    void httCheckVersion_OnResponseStart(int status);
    void httCheckVersion_OnResponseFinished();
    void httCheckVersion_OnError(const QString &description);
    // A check that got no version: the try-again button, the window's own title.
    void checkFailed();
    void versionNotFound(const QString &detail);
    void EvaluateVersion(const QString &text);
    void releaseCheck();

    // A download: the manifest and its signature first, then the file.
    bool targetFolderWritable(int helpContext);
    void startDownload(const QUrl &address, bool minor);
    void fetchSmall(const QUrl &address, std::function<void(const QByteArray &)> done);
    void manifestArrived(const QByteArray &manifest);
    void signatureArrived(const QByteArray &signature);
    void requestProgramFile();
    void http_OnResponseStart(int status);
    void http_OnResponseDataAvailable(const QByteArray &data);
    void http_OnResponseFinished();
    void downloadComplete();
    void http_OnError(const QString &description);
    // A download that ended without an update: no bar, no percentage left.
    void downloadFailed();
    void refuseUpdate(const QString &reason);
    bool writeBackup(QString *reason);
    bool restoreFromBackup(QString *reason);

    std::unique_ptr<HttpRequest> httCheckVersion;
    std::unique_ptr<HttpRequest> http;
    std::unique_ptr<HttpRequest> mSmallRequest;
    std::unique_ptr<UpdateManifest::Receiver> mReceiver;
    std::unique_ptr<HTMLHelp> mHelp;
    QByteArray mVersionText;
    QByteArray mSmallBody;
    QByteArray mManifestBytes;
    UpdateManifest::Manifest mManifest;
    QByteArray mOldProgram;
    QFileDevice::Permissions mOldPermissions;

    QUrl mVersionAddress;
    QUrl mMinorAddress;
    QUrl mMajorAddress;
    QUrl mProgramAddress;
    QString mTargetFile;
    QString mBackupFile;

    qint64 mContentLength = 0;
    qint64 mBytesReceived = 0;
    bool mDownloading = false;
    bool mMinorAvailable = false;
    bool mUnloaded = false;
    // While "Stop program update ?" is open, and a download that ended behind it.
    bool mStopAsked = false;
    bool mEndedWhileAsked = false;
    std::unique_ptr<DrawnProgressBar> mProgressBar;
    int mPictureHeight = 0;
};
