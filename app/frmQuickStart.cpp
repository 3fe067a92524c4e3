/*
 * Builds a window that shows a rich-text guide under a red title, with an OK button below it, and
 * fits it to the screen it opens on. The constructor makes the controls and then runs Form_Load,
 * which fills the guide, sizes the window by FormSize and the text box by sizeGuide. FormSize can
 * turn the screen down by setting m_refused, which Load reads in order to unload the window and
 * hand back null. Keys pressed in the guide or in the window itself end up in handleKey.
 */
#include "app/frmQuickStart.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/GetResolutation.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "documents/LibraryFile.h"
#include "estimate/TEGDESK.h"
#include "platform/runtime/AppError.h"
#include "platform/files/RegularFile.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/controls/screen.h"
#include "platform/controls/WindowFrame.h"
#include "ui/basCenterForm.h"

#include <QKeyEvent>

frmQuickStart::frmQuickStart(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("frmQuickStart"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twipsToPixels(11025), twipsToPixels(10185));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    setBackColor(this, Qt::white);
    setWindowTitle(App::Title());

    QuickRTF = new RichTextBox(this);
    QuickRTF->setLocked(true);
    QuickRTF->setObjectName(QStringLiteral("QuickRTF"));
    // The guide receives its keys before the window does; the filter lets eventFilter see Escape
    // and Ctrl+O first.
    QuickRTF->installEventFilter(this);
    place(QuickRTF, 330, 600, 10365, 8925);
    cmdExit = new ClikpadButton(this, QStringLiteral("OK"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setCursor(Qt::PointingHandCursor);
    cmdExit->setToolTipText(QStringLiteral("Close Quick Start"));
    cmdExit->setTipTitle(QStringLiteral("Information"));
    cmdExit->setTipStyle(1);
    place(cmdExit, 9450, 9660, 1365, 405);
    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSizeF(18);
    title.setBold(true);
    Label1->setFont(title);
    Label1->move(twipsToPixels(2520), twipsToPixels(60));
    connect(cmdExit, &ClikpadButton::Click, this, &frmQuickStart::cmdExit_Click);
    // Runs last because it uses QuickRTF, cmdExit and Label1, which hold no valid pointer until
    // they are created above.
    Form_Load();
}

namespace {
// The guide is the program's own text with a few small pictures: a file
// past a text file's bound is not it.
constexpr qint64 kMaxGuideBytes = 8 * 1024 * 1024;
} // namespace

frmQuickStart *frmQuickStart::Load()
{
    frmQuickStart *w = Forms::get<frmQuickStart>();
    if (!w->refusedScreen())
        return w;
    Forms::unload(w);
    return nullptr;
}

void frmQuickStart::Form_Load()
{
    // Marks the step reached, so that the report in the catch block can tell where an AppError
    // arose; it steers nothing.
    int line = 0;
    try {
        line = 30;
        const QString guide = DataFile(QStringLiteral("rtfTemp.rtf"));
        // Not a file, or larger than a box takes: named, and the guide shown empty.
        if (!RegularFile::refused(guide) && !loadGuide(guide))
            LibraryFile::tellUnreadable(guide, QStringLiteral("Quick Start guide"), QStringLiteral("QuickStart"),
                                        kMaxGuideBytes);
        line = 80;
        // Placed again once the window manager's frame is known: the whole
        // window, frame included, has to fit the work area.
        WindowFrame::placeNowAndWhenFramed(this, [this] {
            // The placing can run a second time once the frame is known; a screen already refused
            // must not bring up the message again.
            if (m_refused)
                return;
            FormSize();
            // FormSize may have refused just now, so the flag is tested again before the guide is
            // fitted to a height that was never set.
            if (!m_refused)
                sizeGuide();
        });
        if (m_refused)
            return;
        line = 120;
        setWindowTitle(QStringLiteral("  ") + App::Title());
        line = 130;
        setForeColor(Label1, Qt::red);
        line = 140;
        Label1->setCaption(App::Title() + QStringLiteral(" Quick Start Guide"));
        Label1->adjustSize();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmQuickStart"), QStringLiteral("QuickStart"), line,
                    e.number(), e.description());
    }
}

// The size is checked before loading, and running out of memory while loading also counts as too
// large. Other errors pass on to Form_Load, which reports them.
bool frmQuickStart::loadGuide(const QString &path)
{
    if (!LibraryFile::fits(path, kMaxGuideBytes))
        return false;
    try {
        QuickRTF->LoadFile(path);
    } catch (const AppError &e) {
        // One that reads on past its size is as large as one that says so.
        if (e.number() != ErrNo::OutOfMemory)
            throw;
        return false;
    }
    return true;
}

// Needs the window's final height, so it follows FormSize. The width stays; at a height of 10185
// twips, with the box's top at 600, the box gets 10185 - 600 - 800 = 8785 twips.
void frmQuickStart::sizeGuide()
{
    QuickRTF->resize(QuickRTF->width(), height() - QuickRTF->y() - twipsToPixels(800));
}

// The table's heights and widths are the window's outer ones, frame included;
// the window is then centred on the work area by the one rule all windows share.
void frmQuickStart::FormSize()
{
    const QRect work = Screen::toPixels(Screen::workAreaTwips());
    const QMargins frame = WindowFrame::margins(this);
    const int frameH = frame.top() + frame.bottom();
    const int designHeight = twipsToPixels(10185);
    // resize() sets the inside of the window, so the frame is taken off first: a work area 728
    // pixels high and a frame of 31 give 697.
    auto fullHeight = [&] { resize(width(), work.height() - frameH); };
    // Measures up from the current bottom edge, so it has to come after the height is set.
    auto okTop = [&](int below) { cmdExit->move(cmdExit->x(), height() - twipsToPixels(below)); };
    auto shrink = [&](int twips) { resize(width(), height() - twipsToPixels(twips)); };

    const QString screen = GetScreenResolution();
    if (screen == QLatin1String("640x480")) {
        MsgBox(QStringLiteral("Tegwell requires a minimum screen resolution of 800x600, best at 1280x1024"),
               MsgBoxStyle::vbOKOnly, App::Title());
        // Nothing sets this back to false: the window stays refused until it is unloaded.
        m_refused = true;
        return;
    } else if (screen == QLatin1String("800x600")) {
        resize(twipsToPixels(11500) - frame.left() - frame.right(), height());
        fullHeight();
    } else if (screen == QLatin1String("1024x768")) {
        fullHeight(); shrink(240); okTop(600);
    } else if (QStringList{QStringLiteral("1152x864"), QStringLiteral("1180x1050"), QStringLiteral("1280x768"),
                           QStringLiteral("1280x800"), QStringLiteral("1366x768")}.contains(screen)) {
        fullHeight(); shrink(200); okTop(600);
    } else if (screen == QLatin1String("1360x768") || screen == QLatin1String("1440x900")) {
        fullHeight(); shrink(300); okTop(500);
    } else if (screen == QLatin1String("1600x900") || screen == QLatin1String("1600x1024")) {
        // These rows start from the design height, not the work area: 10185 + 1500 = 11685 twips
        // here. They can therefore outgrow the work area, which the check further down corrects.
        resize(width(), designHeight + twipsToPixels(1500)); okTop(500);
    } else if (screen == QLatin1String("1600x1200")) {
        resize(width(), designHeight + twipsToPixels(2500)); okTop(500);
    } else {
        fullHeight(); okTop(600);
    }
    // A work area smaller than its screen row expects still shows OK.
    if (height() + frameH > work.height()) {
        // Taken before the resize so that OK keeps its distance from the bottom: with a height of
        // 700 and OK at 660 it is 40, and a new height of 600 puts OK at 560.
        const int below = height() - cmdExit->y();
        resize(width(), work.height() - frameH);
        cmdExit->move(cmdExit->x(), height() - below);
    }
    // The 800x600 row leaves OK at its home place, below the shortened window.
    if (cmdExit->geometry().bottom() >= height())
        okTop(600);
    CenterForm(this);
}

void frmQuickStart::cmdExit_Click()
{
    close();
}

// Returns true when the key was used; otherwise the callers let it take its normal course. Escape
// acts on the press, Ctrl+O on the release of O, with Ctrl still down and no other modifier.
bool frmQuickStart::handleKey(QKeyEvent *event, bool released)
{
    if (!released && event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (released && event->key() == Qt::Key_O && event->modifiers() == Qt::ControlModifier) {
        // close() only schedules the deletion asked for by WA_DeleteOnClose, so the handler can
        // still finish.
        close();
        Forms::get<TEGDESK>()->Show();
        return true;
    }
    return false;
}

bool frmQuickStart::eventFilter(QObject *watched, QEvent *event)
{
    // The window previews its controls' keys.
    if (watched == QuickRTF && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return handleKey(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyRelease);
    return QDialog::eventFilter(watched, event);
}

void frmQuickStart::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event, false))
        QDialog::keyPressEvent(event);
}

void frmQuickStart::keyReleaseEvent(QKeyEvent *event)
{
    if (!handleKey(event, true))
        QDialog::keyReleaseEvent(event);
}

void frmQuickStart::closeEvent(QCloseEvent *event)
{
    QuickRTF->clear();
    QDialog::closeEvent(event);
}
