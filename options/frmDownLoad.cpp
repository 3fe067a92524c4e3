/*
 * Runs the program update window, whose labels, buttons and timers follow named states set through
 * ControlState. The constructor builds the controls, wires them and ends in Form_Load, which may
 * start a check at once. Cancel, Exit and the title bar ask the same way while a download runs,
 * and closing ends in Unload and Form_Unload, which stop timers and requests. Message boxes and
 * DoEvents run the event loop, so the closing paths find out through a QPointer whether the window
 * still exists before they go on.
 */
#include "options/frmDownLoad.h"

#include "app/App.h"
#include "app/DeploySettings.h"
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "estimate/TEGDESK.h"
#include "options/DrawnProgressBar.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/Line.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/files/folders.h"
#include "platform/system/httprequest.h"
#include "platform/system/msgbox.h"
#include "platform/system/shell.h"
#include "ui/HTMLHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QTimer>

namespace {
constexpr int vbKeyC = 67;
constexpr int vbKeyD = 68;
constexpr int vbKeyH = 72;
constexpr int vbKeyR = 82;
constexpr int vbKeyX = 88;
constexpr int vbKeyF12 = 123;
constexpr int vbWhite = 0xFFFFFF;

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

Label *newLabel(QWidget *parent, const char *name, const QString &caption, const QFont &font)
{
    auto *l = new Label(parent, caption);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    return l;
}

PictureBox *newPicture(QWidget *parent, const char *name)
{
    auto *p = new PictureBox(parent);
    p->setObjectName(QLatin1String(name));
    p->setBackColor(vbWhite);
    return p;
}

ClikpadButton *newButton(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTipText(tip);
    b->setTipTitle(QStringLiteral("Information"));
    b->setAutoDefault(false);
    return b;
}

// The program's own end once the new program runs: the save questions were
// asked before the download, so the windows go without asking again.
void endThisProgram()
{
    // The timer belongs to qApp and not to a window, so destroying the windows does not cancel it,
    // and the caller has returned before they go. gDocWindowMayClose has to be set first:
    // Form_Unload reads it and then does not bring the estimate window back.
    QTimer::singleShot(0, qApp, [] {
        gDocWindowMayClose = true;
        if (auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK"))))
            desk->Form_Unload();
        Forms::unloadAll();
        QCoreApplication::quit();
    });
}
} // namespace

// Replaceable points of the update: how the new program is started, how this one ends, and which
// file is replaced. An empty target stands for the running program's file.
frmDownLoad::Hooks &frmDownLoad::hooks()
{
    static Hooks h{[](const QString &program, const QStringList &arguments) {
                       return QProcess::startDetached(program, arguments);
                   },
                   endThisProgram, QString()};
    return h;
}

frmDownLoad::frmDownLoad(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDownLoad"));
    setWindowTitle(App::Title());
    // At 96 dots per inch a pixel is 15 twips, which makes this 546 by 443 pixels.
    setFixedSize(twipsToPixels(8190), twipsToPixels(6645));
    setFont(arial(8.25));
    setAutoFillBackground(true);
    ::setBackColor(this, Qt::white);
    setKeyPreview(true);
    // The order matters. The progress bar takes picProgress, lblBack and lblFace, buildButtons
    // hides some of the controls made here, the connections need the buttons, and Form_Load comes
    // last because it can start a check that uses them.
    buildControls();
    mProgressBar = std::make_unique<DrawnProgressBar>(picProgress, lblBack, lblFace);
    buildButtons();
    connectControls();
    centerOnScreen(this);
    // The estimate window's save hides and shows this window around its questions.
    TEGDESK::jobFileHooks().downloadWindow = [](bool visible) {
        // Looked up by name instead of holding this, because the hook outlives the window. Once
        // Unload has cleared the name, the search finds nothing and the call does nothing.
        if (QWidget *w = Forms::find(QStringLiteral("frmDownLoad")))
            w->setVisible(visible);
    };
    Form_Load();
}

// Covers a window destroyed without Unload, for instance by its parent.
frmDownLoad::~frmDownLoad()
{
    if (!mUnloaded)
        Form_Unload();
}

void frmDownLoad::buildControls()
{
    picDownLoad = newPicture(this, "picDownLoad");
    place(picDownLoad, 120, 120, 5400, 1440);
    Image2 = newLabel(this, "Image2", QString(), font());
    place(Image2, 7140, 240, 765, 585);
    lblMessaage = newLabel(this, "lblMessaage", QString(), arial(9.75, true));
    place(lblMessaage, 120, 1680, 6780, 315);
    picCheckingForUpdates = newPicture(this, "picCheckingForUpdates");
    place(picCheckingForUpdates, 120, 2160, 6660, 435);
    Label4 = newLabel(picCheckingForUpdates, "Label4", QStringLiteral("Checking for program Updates ..."),
                      arial(9.75, true));
    place(Label4, 0, 60, 6540, 315);
    // Lies in the same place as picCheckingForUpdates; the two result states hide that one when
    // they show this.
    lblVersionMessage = newLabel(this, "lblVersionMessage", QString(), arial(9.75, true));
    ::setForeColor(lblVersionMessage, Qt::red);
    place(lblVersionMessage, 120, 2160, 7920, 315);
    PicMajor = newPicture(this, "PicMajor");
    place(PicMajor, 120, 2640, 6660, 555);
    picProgress = newPicture(this, "picProgress");
    place(picProgress, 120, 3420, 6540, 375);
    lblBack = newLabel(picProgress, "lblBack", QString(), font());
    lblBack->setAutoFillBackground(true);
    ::setBackColor(lblBack, QColor(224, 224, 224));
    place(lblBack, 0, 0, 6540, 375);
    // Made after lblBack and therefore lying above it; a width of 0 shows an empty bar.
    lblFace = newLabel(picProgress, "lblFace", QString(), font());
    lblFace->setAutoFillBackground(true);
    place(lblFace, 0, 0, 0, 375);
    lblDownLoadProgress = newLabel(this, "lblDownLoadProgress", QString(), arial(9.75));
    place(lblDownLoadProgress, 120, 3900, 6540, 315);
    Image1 = newLabel(this, "Image1", QString(), font());
    Image1->setScaledContents(true);
    place(Image1, 7020, 1560, 870, 1860);
    Label1 = newLabel(this, "Label1", QStringLiteral("Downloading..."), font());
    place(Label1, 6600, 1260, 1500, 255);
    Line1 = new Line(this, 120, 5220, 8040, 5220);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setBorderColor(0x808080);
    // Both timers are made without being started. ControlState starts Timer1 when a download
    // begins.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(600);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(700);
}

void frmDownLoad::buildButtons()
{
    const QString download = QStringLiteral("Download new updates");
    const QString read = QStringLiteral("Read information about these updates online");
    cmdDownloadMinor = newButton(this, "cmdDownloadMinor", QStringLiteral("&Download free update"), download);
    place(cmdDownloadMinor, 120, 2640, 3135, 495);
    cmdReadMinor = newButton(this, "cmdReadMinor", QStringLiteral("&Read Details Online"), read);
    place(cmdReadMinor, 3420, 2640, 3135, 495);
    cmdReadMajor = newButton(PicMajor, "cmdReadMajor", QStringLiteral("&Read Details Online"), read);
    place(cmdReadMajor, 0, 30, 3135, 495);
    cmdDownloadMajor = newButton(PicMajor, "cmdDownloadMajor", QStringLiteral("Download update"), download);
    place(cmdDownloadMajor, 3300, 30, 3135, 495);
    // cmdCheckForUpdates, cmdDownloadMinor and PicMajor share the position 120, 2640, so showing
    // one of them means hiding the others.
    cmdCheckForUpdates = newButton(this, "cmdCheckForUpdates", QStringLiteral("Check for up updates"),
                                   QStringLiteral("Check for updates"));
    place(cmdCheckForUpdates, 120, 2640, 3135, 495);
    cmdHelp = newButton(this, "cmdHelp", QStringLiteral("&Help"), QStringLiteral("Open help"));
    place(cmdHelp, 120, 5400, 1575, 495);
    cmdCancel = newButton(this, "cmdCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel the current operation"));
    place(cmdCancel, 4680, 5400, 1575, 495);
    cmdExit = newButton(this, "cmdExit", QStringLiteral("E&xit"), QStringLiteral("Close and Exit"));
    place(cmdExit, 6420, 5400, 1575, 495);
    // These wait hidden until a state or a timer shows them; the buttons inside PicMajor and the
    // labels inside picProgress are hidden along with their parent.
    for (QWidget *w : {static_cast<QWidget *>(cmdDownloadMinor), static_cast<QWidget *>(cmdReadMinor),
                       static_cast<QWidget *>(PicMajor), static_cast<QWidget *>(cmdCheckForUpdates),
                       static_cast<QWidget *>(picProgress), static_cast<QWidget *>(lblVersionMessage),
                       static_cast<QWidget *>(lblDownLoadProgress), static_cast<QWidget *>(Image1),
                       static_cast<QWidget *>(Label1)})
        w->setVisible(false);
}

void frmDownLoad::connectControls()
{
    connect(cmdDownloadMinor, &ClikpadButton::Click, this, &frmDownLoad::cmdDownloadMinor_Click);
    connect(cmdReadMinor, &ClikpadButton::Click, this, &frmDownLoad::cmdReadMinor_Click);
    connect(cmdReadMajor, &ClikpadButton::Click, this, &frmDownLoad::cmdReadMajor_Click);
    connect(cmdDownloadMajor, &ClikpadButton::Click, this, &frmDownLoad::cmdDownloadMajor_Click);
    connect(cmdCheckForUpdates, &ClikpadButton::Click, this, &frmDownLoad::cmdCheckForUpdates_Click);
    connect(cmdHelp, &ClikpadButton::Click, this, &frmDownLoad::cmdHelp_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmDownLoad::cmdCancel_Click);
    connect(cmdExit, &ClikpadButton::Click, this, &frmDownLoad::cmdExit_Click);
    connect(lblMessaage, &Label::DblClick, this, &frmDownLoad::lblMessaage_DblClick);
    connect(Timer1, &QTimer::timeout, this, &frmDownLoad::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmDownLoad::Timer2_Timer);
}

void frmDownLoad::Form_Load()
{
    ControlState(QStringLiteral("FormLoad"));
    firstloadsub();
}

// The window is shown and the addresses and file paths are worked out before a check can begin.
// Without gCheckUpdatesNow it opens without checking.
void frmDownLoad::firstloadsub()
{
    setVisible(true);
    setWindowTitle(QStringLiteral("Checking"));
    SetFileNames();
    if (gCheckUpdatesNow)
        CheckForUpdates();
    FormatProgressBar();
    SetProgressBarRange(0, 100);
    setScreenMousePointer(0);
}

void frmDownLoad::SetFileNames()
{
    QString host = DeploySettings::current().updateHost;
    // A host setting that ends in slashes would otherwise give addresses with a doubled slash.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    mVersionAddress = QUrl(host + QStringLiteral("/Textfiles/QZV.txt"));
    mMinorAddress = QUrl(host + QStringLiteral("/MinorExeDownloads/Tegwell.exe"));
    mMajorAddress = QUrl(host + QStringLiteral("/MajorExeDownloads/Tegwell.exe"));
    // Whatever the layout, the file that runs is the one that is replaced.
    mTargetFile = hooks().target.isEmpty() ? QCoreApplication::applicationFilePath() : hooks().target;
    // The test for AppFolder decides where mBackupFile lies. The second layout also makes its
    // ExeBackup folder here, so the folder is there before something is written to it.
    if (CheckDirectory(Folders::programFolder() + QStringLiteral("/AppFolder"), false)) {
        mBackupFile = DataFile(QStringLiteral("DownLoadExeBackup/Tegwell.exe"));
    } else {
        mBackupFile = RootFile(QStringLiteral("ExeBackup/Tegwell.backup"));
        CheckDirectory(RootFile(QStringLiteral("ExeBackup")), true);
    }
}

// States are matched as text, and an unknown one changes nothing. A state touches just the
// controls it names, so the others keep what an earlier state left; NoNewMinorVersionAvailable,
// for example, leaves the two minor buttons as they were. When adding a state, set everything it
// relies on.
void frmDownLoad::ControlState(const QString &state)
{
    if (state == QLatin1String("FormLoad")) {
        picDownLoad->setPicture(QPixmap::fromImage(LoadPictureFromResource(107, QStringLiteral("CUSTOM"))));
        Label1->setVisible(false);
        picCheckingForUpdates->setVisible(true);
        Timer2->stop();
        // Taken while the picture still has its placed height, before Timer1 can make it grow;
        // Timer1_Timer goes back to this value.
        mPictureHeight = Height(Image1);
        lblMessaage->setCaption(QStringLiteral("You are using ") + App::Title() + QStringLiteral(" Version: ")
                                + QString::number(App::Major) + QLatin1Char('.') + QString::number(App::Minor));
        Timer1->stop();
        Image1->setVisible(false);
        lblVersionMessage->setVisible(false);
        lblDownLoadProgress->setVisible(false);
        Image1->setPixmap(QPixmap::fromImage(LoadPictureFromResource(103, QStringLiteral("BITMAP"))));
        Image2->setPixmap(QPixmap::fromImage(LoadPictureFromResource(104, QStringLiteral("BITMAP"))));
    } else if (state == QLatin1String("CheckingForUpdate")) {
        picCheckingForUpdates->setVisible(true);
    } else if (state == QLatin1String("NewMinorVersionAvailable")) {
        cmdDownloadMinor->setVisible(true);
        cmdReadMinor->setVisible(true);
        picCheckingForUpdates->setVisible(false);
        picDownLoad->setVisible(true);
        lblVersionMessage->setVisible(true);
        // A running Timer2 would bring the checking notice back at its next tick.
        Timer2->stop();
    } else if (state == QLatin1String("NoNewMinorVersionAvailable")) {
        picCheckingForUpdates->setVisible(false);
        picDownLoad->setVisible(true);
        lblVersionMessage->setVisible(true);
    } else if (state == QLatin1String("DownLoadOnStart")) {
        Image1->setVisible(true);
        Timer1->start();
        lblDownLoadProgress->setVisible(true);
    } else if (state == QLatin1String("DownLoadInterrupted")) {
        lblDownLoadProgress->setVisible(false);
        Image1->setVisible(false);
        Timer1->stop();
        Label1->setVisible(false);
    }
}

void frmDownLoad::Timer1_Timer()
{
    if (Height(Image1) <= 3300) {
        place(Image1, Left(Image1), Top(Image1), Width(Image1), Height(Image1) + 100);
        Label1->setVisible(true);
    } else {
        place(Image1, Left(Image1), Top(Image1), Width(Image1), mPictureHeight);
        Label1->setVisible(false);
    }
}

void frmDownLoad::Timer2_Timer()
{
    // isVisible is also false while the window itself is hidden, so a tick then marks the notice
    // as shown.
    picCheckingForUpdates->setVisible(!picCheckingForUpdates->isVisible());
}

void frmDownLoad::FormatProgressBar()
{
    mProgressBar->Format();
}

void frmDownLoad::SetProgressBarRange(qint64 minimum, qint64 maximum)
{
    mProgressBar->SetRange(minimum, maximum);
}

void frmDownLoad::SetProgressBarValue(qint64 value)
{
    mProgressBar->SetValue(value);
    setWindowTitle(QStringLiteral(" Downloading ") + QString::number(mProgressBar->percent()) + QLatin1Char('%'));
    // Lets the new value be painted, but clicks are handled here as well. A caller must expect
    // that the download was stopped or the window closed by the time this returns.
    DoEvents();
}

void frmDownLoad::DownloadProgress(qint64 received, qint64 total)
{
    // A Kb here is 1024 bytes, with two decimals: 1536 bytes read 1.50.
    const auto kb = [](qint64 bytes) { return QString::number(double(bytes) / 1024.0, 'f', 2); };
    lblDownLoadProgress->setCaption(QStringLiteral("Recieved ") + kb(received) + QStringLiteral(" Kb of ")
                                    + kb(total) + QStringLiteral(" Kb"));
}

void frmDownLoad::GetHelp(int contextId)
{
    ShowHelpTopic(mHelp, gHelpFile, contextId, this);
}

void frmDownLoad::cmdHelp_Click()
{
    GetHelp(131);
}

void frmDownLoad::cmdReadMinor_Click()
{
    // Read from the settings at the click, so it does not depend on SetFileNames having run.
    QString host = DeploySettings::current().updateHost;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    Shell::openUrl(QUrl(host + QStringLiteral("/Versions.asp")));
}

void frmDownLoad::cmdReadMajor_Click()
{
    // Both kinds of update share one page of details.
    cmdReadMinor_Click();
}

// Setting KeyCode to 0 marks the key as used, and keyPressEvent then keeps it from the base class.
// Shift is compared for equality, so Ctrl+Shift+X is not taken for Ctrl+X.
void frmDownLoad::Form_KeyDown(int &KeyCode, int Shift)
{
    const int code = KeyCode;
    // Alt+F12 goes straight to DownLoadMinor whether or not the download button is visible,
    // provided targetFolderWritable agrees. Ctrl+D below depends on the button.
    if (Shift == keys::AltMask && code == vbKeyF12) {
        KeyCode = 0;
        if (targetFolderWritable(155))
            DownLoadMinor();
        return;
    }
    if (Shift != keys::CtrlMask)
        return;
    switch (code) {
    case vbKeyX: KeyCode = 0; cmdExit_Click(); break;
    case vbKeyC: KeyCode = 0; cmdCancel_Click(); break;
    case vbKeyH: KeyCode = 0; cmdHelp_Click(); break;
    case vbKeyR: KeyCode = 0; cmdReadMinor_Click(); break;
    case vbKeyD:
        // Cleared before the button is looked at, so Ctrl+D counts as used even when no download
        // is on offer.
        KeyCode = 0;
        if (cmdDownloadMinor->isVisible())
            cmdDownloadMinor_Click();
        break;
    default: break;
    }
}

void frmDownLoad::keyPressEvent(QKeyEvent *event)
{
    // Keys that reach the window itself: no control had the focus.
    int code = keys::keyCode(event);
    Form_KeyDown(code, keys::shiftMask(event->modifiers()));
    if (code)
        QWidget::keyPressEvent(event);
}

void frmDownLoad::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    // Drawn after the base class so that its painting does not cover the line.
    Line1->paint(p);
}

// "Stop program update ?" while a download runs. Data goes on arriving
// behind the question, but an update that completes meanwhile is installed
// only once the user said go on.
frmDownLoad::StopAnswer frmDownLoad::stopDownloadAsked(int style, const QString &prompt)
{
    // The message box runs its own event loop, in which this window can be deleted. The pointer
    // then reads null, and the function returns without touching a member.
    const QPointer<frmDownLoad> self(this);
    mStopAsked = true;
    // Closing the box in another way than with OK counts as going on.
    const bool stop = MsgBox(prompt, style, App::Title()) == MsgBoxResult::OK;
    if (!self)
        return StopAnswer::WindowGone;
    mStopAsked = false;
    return stop ? StopAnswer::Stop : StopAnswer::GoOn;
}

// The update that ended behind the question, once the user said go on; from
// the event loop, so that the question's own event has returned first.
void frmDownLoad::resumeAfterQuestion()
{
    // exchange clears the mark while reading it, so one ended download is taken up once. The timer
    // names this window as its receiver and is dropped if the window goes first.
    if (std::exchange(mEndedWhileAsked, false))
        QTimer::singleShot(0, this, &frmDownLoad::downloadComplete);
}

// May be called when nothing runs, as Form_Unload does: empty requests and an empty receiver are
// skipped.
void frmDownLoad::abortDownload()
{
    // A request's own event may be running: each goes once that has returned.
    for (std::unique_ptr<HttpRequest> *request : {&http, &mSmallRequest}) {
        if (*request) {
            (*request)->Abort();
            // release empties the member at once, so later code sees no request even though the
            // object lives on until the event loop deletes it.
            request->release()->deleteLater();
        }
    }
    if (mReceiver)
        mReceiver->discard();
    mReceiver.reset();
    mDownloading = false;
    // An update that ended behind the question must not be installed after the user chose to stop.
    mEndedWhileAsked = false;
}

void frmDownLoad::showDesk()
{
    if (auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK"))))
        desk->Show();
}

// While a download runs, Cancel concerns the download, and this handler returns before its own
// Unload. Without one it brings the estimate window back and closes this window.
void frmDownLoad::cmdCancel_Click()
{
    if (mDownloading) {
        const StopAnswer answer = stopDownloadAsked(MsgBoxStyle::vbInformation | MsgBoxStyle::vbOKCancel,
                                                    QStringLiteral("Stop program update ?"));
        if (answer == StopAnswer::Stop) {
            // Aborting first means that downloadFailed finds no request running and no temporary
            // file left. The answer WindowGone matches neither branch, so no member is touched.
            abortDownload();
            downloadFailed();
        } else if (answer == StopAnswer::GoOn) {
            resumeAfterQuestion();
        }
        return;
    }
    mDownloading = false;
    showDesk();
    Unload();
}

void frmDownLoad::cmdExit_Click()
{
    if (mDownloading) {
        const StopAnswer answer = stopDownloadAsked(MsgBoxStyle::vbExclamation | MsgBoxStyle::vbOKCancel,
                                                    QStringLiteral("Stop program update ?"));
        // Has to come before ControlState, which would work on controls that no longer exist.
        if (answer == StopAnswer::WindowGone)
            return;
        ControlState(QStringLiteral("DownLoadInterrupted"));
        if (answer == StopAnswer::GoOn) {
            resumeAfterQuestion();
            return;
        }
        abortDownload();
    }
    // Cleared before DoEvents, so that events handled there already see the download as ended.
    gDownloadInProgress = false;
    const QPointer<frmDownLoad> self(this);
    DoEvents();
    // DoEvents may have handled another close that deleted this window; showDesk and Unload would
    // then run on a dead object.
    if (!self)
        return;
    showDesk();
    Unload();
}

void frmDownLoad::closeEvent(QCloseEvent *event)
{
    const QPointer<frmDownLoad> self(this);
    bool cancel = false;
    Form_QueryUnload(cancel);
    // The window went while the question was open, so its members are left alone and the function
    // returns.
    if (!self)
        return;
    if (cancel) {
        event->ignore();
        // Refusing the close means that the download goes on, so an update that ended behind the
        // question is taken up now.
        resumeAfterQuestion();
        return;
    }
    event->accept();
    // Unload deletes through deleteLater, so the window outlives this event handler.
    Unload();
}

// Cancel set to true keeps the window open. The buttons of the box read the other way round: its
// OK stops the update and leaves Cancel false, while its Cancel button sets Cancel to true. If the
// window has gone, Cancel stays false and closeEvent notices through its own pointer.
void frmDownLoad::Form_QueryUnload(bool &Cancel)
{
    if (!mDownloading)
        return;
    const StopAnswer answer = stopDownloadAsked(
        MsgBoxStyle::vbQuestion | MsgBoxStyle::vbOKCancel,
        QStringLiteral("Stop program update ?\r\n\r\nTo resume update click Cancel \r\n"
                       "To continue without the program update click OK  "));
    if (answer == StopAnswer::WindowGone)
        return;
    if (answer == StopAnswer::GoOn) {
        Cancel = true;
        return;
    }
    // The download has to be over before the window closes; Form_Unload calls abortDownload again
    // and then finds nothing to do.
    abortDownload();
    gDownloadInProgress = false;
    const QPointer<frmDownLoad> self(this);
    DoEvents();
    if (self)
        showDesk();
}

// A second call does no harm: mUnloaded keeps the clean-up from running again, and Qt allows
// deleteLater to be called repeatedly.
void frmDownLoad::Unload()
{
    if (!mUnloaded)
        Form_Unload();
    hide();
    // Gone for every search at once; deleted after the event that asked.
    setObjectName(QString());
    deleteLater();
}

void frmDownLoad::Form_Unload()
{
    // Set first, so that a nested Unload or the destructor does not begin the clean-up again.
    mUnloaded = true;
    Timer1->stop();
    // Timers and requests stop before the estimate window is shown, so none of them works on this
    // window while it waits to be deleted.
    Timer2->stop();
    releaseCheck();
    abortDownload();
    // While the program ends its windows go without bringing the estimate back.
    if (!gStartingUp && !gDocWindowMayClose) {
        gDownloadInProgress = false;
        if (auto *desk = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")))) {
            desk->Show();
            if (desk->OptField)
                desk->OptField->setValue(true);
            if (desk->Txtimes1)
                ::setBackColor(desk->Txtimes1, Qt::white);
        }
    }
    // Both flags are reset last because gStartingUp is read above. A gCheckUpdatesNow left set
    // would make the next window start a check as it opens.
    gCheckUpdatesNow = false;
    gStartingUp = false;
}
