/*
 * A small stay-on-top button window that captures a region of the screen and delivers it according
 * to who opened it. OpenFromEmail and OpenFromTegdesk set two opposed flags that steer the rest: a
 * click either saves a numbered picture file and inserts it in the e-mail, or puts the picture on
 * the clipboard, and closing stores the position except after an e-mail opening. An error reported
 * during a capture waits in mCaptureError and is told after the capture returns. A drag on the
 * button moves the window instead of taking a picture.
 */
#include "mail/frmCamera.h"

#include "app/ModIniSettings.h"
#include "app/mBasVistaPaths.h"
#include "capture/Grabpane.h"
#include "mail/frmMain.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/files/folders.h"
#include "platform/controls/forms.h"
#include "platform/controls/WindowFrame.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/msgbox.h"
#include "ui/basCenterForm.h"

#include <QCloseEvent>
#include <QDir>
#include <QPointer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <utility>

frmCamera::frmCamera(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCamera"));
    // Closing destroys the object, so a pointer kept to this window must not be used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setBackColor(this, Qt::white);
    resize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    Clikpad1 = new ClikpadButton(this);
    Clikpad1->setObjectName(QStringLiteral("Clikpad1"));
    Clikpad1->setPicture(QPixmap(QStringLiteral(":/mail/camera.png")));
    Clikpad1->setTipTitle(QStringLiteral("Information"));
    Clikpad1->setTipStyle(1);
    Clikpad1->setToolTipText(QStringLiteral("Drag me"));
    place(Clikpad1, 30, 30, 915, 555);
    Clikpad2 = new ClikpadButton(this, QStringLiteral("x"));
    Clikpad2->setObjectName(QStringLiteral("Clikpad2"));
    Clikpad2->setBackColor(0x0000FF);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Clikpad2->setFont(bold);
    place(Clikpad2, 630, 60, 225, 195);
    Grabpane1 = new Grabpane(this);
    Grabpane1->setObjectName(QStringLiteral("Grabpane1"));
    Grabpane1->hide();
    connect(Clikpad1, &ClikpadButton::Click, this, &frmCamera::Clikpad1_Click);
    connect(Clikpad2, &ClikpadButton::Click, this, &frmCamera::Clikpad2_Click);
    connect(Clikpad1, &ClikpadButton::LostFocus, this, &frmCamera::ClampToScreen);
    connect(Grabpane1, &Grabpane::Error, this, &frmCamera::Grabpane1_Error);
    // The mouse events of a drag go to the button, not to this window, so they are watched there.
    Clikpad1->installEventFilter(this);
}

// One count for the whole run, shared by every camera window, so a window opened anew goes on with
// the numbering.
qint32 &frmCamera::captureCount()
{
    static qint32 count = 0;
    return count;
}

QString frmCamera::captureFile()
{
    // Count 0 gives "Tmp.bmp", 1 gives "Tmp1.bmp". The count moves on only when a picture goes
    // into the e-mail, so a cancelled capture leaves its name for the next one.
    const qint32 n = captureCount();
    return Folders::inFolder(PathWithOutFolder(),
                             n == 0 ? QStringLiteral("Tmp.bmp") : QStringLiteral("Tmp%1.bmp").arg(n));
}

void frmCamera::OpenFromEmail(frmMain *email)
{
    OpenedFromEmail = true;
    mOpenedFromTegdesk = false;
    if (email) {
        const QPoint button = email->cmdCamera->mapToGlobal(QPoint(0, 0));
        // The window's top goes 250 twips above the top of the e-mail's camera button, with the
        // left edges in line.
        PlaceForm(this, QPoint(button.x(), button.y() - twipsToPixels(250)));
    }
    show();
    bringToTop();
}

void frmCamera::OpenFromTegdesk(QWidget *opener)
{
    mOpenedFromTegdesk = true;
    OpenedFromEmail = false;
    if (ModIniSettings::HasCameraPosition())
        loadPosition();
    else
        besideOpener(opener ? opener : Forms::find(QStringLiteral("TEGDESK")));
    show();
    bringToTop();
}

// The notice is a window of its own: it goes with the button.
frmCamera::~frmCamera()
{
    delete mNotice.data();
}

// Until the user has placed it, the button stands near the top right of the
// window that opened it, over none of its controls.
void frmCamera::besideOpener(QWidget *opener)
{
    if (!opener || !opener->isVisible()) {
        loadPosition();
        return;
    }
    // The frame's margins are added to the size, so the place found has room for the whole window
    // and not just its contents.
    PlaceForm(this, FreePlaceIn(opener, size().grownBy(WindowFrame::margins(this))));
}

// A place stored on a larger screen, or with a panel since moved, stays on
// the work area.
void frmCamera::loadPosition()
{
    ModIniSettings::LoadCameraPosition(*this);
    PlaceForm(this, pos());
}

BalloonTip *frmCamera::notice() const
{
    return mNotice.data();
}

// One line on the button says what became of the picture.
void frmCamera::confirmCapture(const QString &where)
{
    // The earlier notice goes first, so at most one stands on the button.
    delete mNotice.data();
    mNotice = new BalloonTip(Clikpad1, true, false);
    mNotice->setTitle(1, QStringLiteral("Picture taken"));
    mNotice->setText(where);
    mNotice->setVisibleTime(5000);
    mNotice->popup(Clikpad1->mapToGlobal(Clikpad1->rect().center()));
}

// Kept until the capture returns: the box waits until the grabber is done.
void frmCamera::Grabpane1_Error(const QString &Description)
{
    mCaptureError = Description;
}

void frmCamera::captureFailed(const QString &where)
{
    // Taking the reason also clears it, so one error is told once. An empty reason is how a
    // cancelled capture is told from a failed one.
    const QString reason = std::exchange(mCaptureError, QString());
    if (reason.isEmpty())
        return;     // cancelled
    // The last picture's notice would read as this one's.
    delete mNotice.data();
    MsgBox(QStringLiteral("The picture is not ") + where + QStringLiteral(":\r\n\r\n") + reason,
           MsgBoxStyle::vbExclamation);
}

void frmCamera::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    bringToTop();
}

void frmCamera::bringToTop()
{
    // On top of the others without taking the focus from them.
    raise();
}

void frmCamera::ClipboardCapture()
{
    Grabpane1->setSendToDisk(false);
    // Cleared before the capture, or an older error would turn a later cancel into a failure
    // message.
    mCaptureError.clear();
    const QImage picture = Grabpane1->CaptureRegionManual();
    if (picture.isNull()) {
        captureFailed(QStringLiteral("on the clipboard"));
        return;
    }
    Clipboard::Clear();
    Clipboard::SetData(picture);
    confirmCapture(QStringLiteral("It is on the clipboard: paste it where you want it."));
}

void frmCamera::Clikpad1_Click()
{
    // Only a window opened from the e-mail goes past this point; otherwise the picture goes to the
    // clipboard and no file name is used up.
    if (mOpenedFromTegdesk || !OpenedFromEmail) {
        ClipboardCapture();
        bringToTop();
        return;
    }
    // A guarded pointer, because the window can be destroyed while the user chooses the region; it
    // then reads as null in the check after the capture.
    QPointer<frmMain> email = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    if (!email)
        return;
    DoEvents();
    const QString file = captureFile();
    // The file name and the disk mode must both be set before the capture starts. The mode is set
    // on each path, since the same grabber serves the clipboard too.
    Grabpane1->setFilename(file);
    Grabpane1->setSendToDisk(true);
    mCaptureError.clear();
    const QImage picture = Grabpane1->CaptureRegionManual();
    if (picture.isNull()) {
        // Cancelled or not written: nothing inserted, nothing counted.
        captureFailed(QStringLiteral("in your e-mail"));
        bringToTop();
        return;
    }
    // The e-mail window may have been closed while the region was chosen.
    if (!email || !email->isVisible() || !Forms::find(QStringLiteral("frmMain"))) {
        bringToTop();
        confirmCapture(QStringLiteral("The e-mail was closed; the picture is saved as ") + QDir::toNativeSeparators(file)
                       + QStringLiteral("."));
        return;
    }
    // InsertImage takes no arguments, so the file name and the picture are handed over through the
    // window's members before the call.
    email->mfName = file;
    email->Picture2->setPicture(QPixmap::fromImage(picture));
    ++captureCount();
    email->InsertImage();
    if (email->isMinimized())
        email->showNormal();
    bringToTop();
    confirmCapture(QStringLiteral("It is in your e-mail, saved as ") + QDir::toNativeSeparators(file) + QStringLiteral("."));
}

void frmCamera::Clikpad2_Click()
{
    close();
}

void frmCamera::ClampToScreen()
{
    // Asking for the place it already has moves the window only as far as PlaceForm corrects it.
    PlaceForm(this, pos());
}

void frmCamera::mousePressEvent(QMouseEvent *event)
{
    // A left press that reaches the window itself, such as on the rim around the button, counts as
    // a click on the button.
    if (event->button() == Qt::LeftButton)
        Clikpad1_Click();
}

bool frmCamera::eventFilter(QObject *watched, QEvent *event)
{
    // A drag on the capture button moves the window.
    if (watched == Clikpad1 && event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // m_dragging lets the first move with the left button down start the drag, and later moves
        // do not start it again. The window handle is null until the native window exists.
        if ((mouse->buttons() & Qt::LeftButton) && !m_dragging && windowHandle()) {
            m_dragging = true;
            // Where the platform refuses the system move, the flag falls back and the event passes
            // on, so the release still makes an ordinary click.
            if (!windowHandle()->startSystemMove())
                m_dragging = false;
            return m_dragging;
        }
    } else if (watched == Clikpad1 && event->type() == QEvent::MouseButtonRelease) {
        // The flag is read and cleared in one step: after a drag the release is swallowed, and
        // without one it reaches the button as usual.
        if (std::exchange(m_dragging, false)) {
            ClampToScreen();
            return true;      // the end of a drag is no click
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmCamera::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    runUnloadCode();
    event->accept();
}

void frmCamera::runUnloadCode()
{
    // The flag is set before the unload code runs, so a second call does nothing, even one made
    // from within that code.
    if (!std::exchange(mUnloadCodeRan, true))
        Form_Unload();
}

void frmCamera::Form_Unload()
{
    // After an e-mail opening the place was derived from that window's button, so it must not
    // replace the position the user chose for the other use.
    if (OpenedFromEmail)
        return;
    if (QWidget *estimate = Forms::find(QStringLiteral("TEGDESK")); estimate && estimate->isMinimized())
        estimate->showNormal();
    ModIniSettings::SaveCameraPosition(*this);
}
