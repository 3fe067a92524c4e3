#include "platform/controls/controls.h"

#include "platform/runtime/NestedWait.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/controls/CodePageGuard.h"
#include "platform/controls/keys.h"
#include "platform/controls/screen.h"
#include "platform/controls/WindowFrame.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <cmath>

int twipsToPixels(int twips)
{
    return int(std::lround(twips / double(TwipsPerPixel)));
}

int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsToPixels(left), twipsToPixels(top),
                        twipsToPixels(width), twipsToPixels(height));
}

int Left(const QWidget *widget) { return pixelsToTwips(widget->x()); }
int Top(const QWidget *widget) { return pixelsToTwips(widget->y()); }
int Width(const QWidget *widget) { return pixelsToTwips(widget->width()); }
int Height(const QWidget *widget) { return pixelsToTwips(widget->height()); }

void setBackColor(QWidget *widget, const QColor &color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    // A text box paints its inside from the Base role; a check box's tick
    // square is Base too and keeps its own.
    if (qobject_cast<QLineEdit *>(widget))
        pal.setColor(QPalette::Base, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void setForeColor(QWidget *widget, const QColor &color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}

void centerOnScreen(QWidget *window)
{
    // The frame is centred, not the client area; again once the frame is known.
    // A panel keeps its part of the screen: the frame stays on the work area.
    WindowFrame::placeNowAndWhenFramed(window, [window] {
        const QRect screen = Screen::toPixels(Screen::screenTwips());
        const QRect area = Screen::toPixels(Screen::workAreaTwips());
        const QSize outer = window->size().grownBy(WindowFrame::margins(window));
        QRect at(QPoint(0, 0), outer);
        at.moveCenter(screen.center());
        at.moveLeft(std::max(area.left(), std::min(at.left(), area.right() + 1 - outer.width())));
        at.moveTop(std::max(area.top(), std::min(at.top(), area.bottom() + 1 - outer.height())));
        WindowFrame::moveFrameTo(window, at.topLeft());
    });
}

void setFixedBorder(QWidget *window, QSize size, bool minimizeButton)
{
    // Without the customize hint some window managers add the buttons a
    // window of its type usually has.
    Qt::WindowFlags flags = window->windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    flags |= window->windowFlags() & Qt::WindowStaysOnTopHint;
    window->setWindowFlags(flags);
    window->setFixedSize(size);
}

QColor toQColor(int color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int fromQColor(const QColor &color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

void setPointerShape(QWidget *widget, int pointer, const QCursor &icon)
{
    switch (pointer) {
    case 0: widget->unsetCursor(); break;
    case 1: widget->setCursor(Qt::ArrowCursor); break;
    case 5: widget->setCursor(Qt::SizeAllCursor); break;
    case 11: widget->setCursor(Qt::WaitCursor); break;
    case 99: widget->setCursor(icon); break;
    default: widget->unsetCursor(); break;
    }
}

void ZOrder(QWidget *widget, int position)
{
    if (position == 0)
        widget->raise();
    else
        widget->lower();
}

void setScreenMousePointer(int pointer)
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (pointer == 0)
        return;
    QWidget probe;
    setPointerShape(&probe, pointer, QCursor());
    QGuiApplication::setOverrideCursor(probe.cursor());
}

void DoEvents()
{
    // Code that lets events run in the middle of its work comes back to its
    // window: one closed meanwhile goes once that code has returned.
    const NestedWait wait;
    QCoreApplication::processEvents();
}

namespace {
QPointer<QWidget> g_locked;
} // namespace

WindowUpdateLock::WindowUpdateLock(QWidget *widget) : m_widget(widget)
{
    if (g_locked || !widget)
        return;
    m_holds = true;
    g_locked = widget;
    widget->setUpdatesEnabled(false);
}

WindowUpdateLock::~WindowUpdateLock()
{
    if (!m_holds)
        return;
    if (m_widget)
        m_widget->setUpdatesEnabled(true);
    g_locked = nullptr;
}

QWidget *WindowUpdateLock::locked()
{
    return g_locked;
}

void SetFocus(QWidget *widget)
{
    if (!widget->isVisible() || !widget->isEnabled())
        Raise(5, QStringLiteral("Invalid procedure call or argument"));
    widget->setFocus(Qt::OtherFocusReason);
}

namespace {

// Turns Qt's focus changes into Validate, LostFocus and GotFocus. Qt moves the
// focus before it delivers the mouse press that caused it, so a cancelled
// validation also abandons that press and its release.
class FocusTracker : public QObject {
public:
    static FocusTracker &instance()
    {
        static FocusTracker *tracker = new FocusTracker(qApp);
        return *tracker;
    }

    Control *current() const { return m_current ? controlOf(m_current) : nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_lastReason = static_cast<QFocusEvent *>(event)->reason();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (toHiddenWindow(watched))
                return true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (toHiddenWindow(watched))
                return true;
            // The press that moved the focus arrives right after the move.
            if (m_eatPress) {
                m_eatPress = false;
                m_eatRelease = QGuiApplication::mouseButtons() != Qt::NoButton;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (toHiddenWindow(watched))
                return true;
            if (m_eatRelease) {
                m_eatRelease = false;
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window system queues a click or a key for the window that was under
    // the pointer or had the focus; a click before it that hid the window (one
    // that opens another in its place) leaves it arriving at a window the user
    // no longer sees. Its handlers would open editors and move the focus there.
    static bool toHiddenWindow(QObject *watched)
    {
        auto *window = qobject_cast<QWindow *>(watched);
        return window && !window->isVisible();
    }

    QPointer<QWidget> m_current;
    Qt::FocusReason m_lastReason = Qt::OtherFocusReason;
    bool m_eatPress = false;
    bool m_eatRelease = false;
    bool m_restoring = false;

    explicit FocusTracker(QObject *parent) : QObject(parent)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
    }

    void focusChanged(QWidget *, QWidget *now)
    {
        // Focus leaving the application raises nothing; coming back to the
        // same control raises nothing either.
        if (!now || m_restoring)
            return;
        Control *a = current();
        Control *b = controlOf(now);
        if (a == b)
            return;
        const bool sameWindow = a && a->widget()->window() == now->window();
        // Taken before the handler runs: a box it shows moves the focus too.
        const Qt::FocusReason reason = m_lastReason;
        if (sameWindow && (!b || b->CausesValidation()) && !validate(a, reason))
            return;
        m_current = b ? b->widget() : nullptr;
        if (a)
            a->raiseLostFocus();
        if (b && m_current == b->widget())
            b->raiseGotFocus();
    }

    // False when the handler cancelled: the focus goes back to a, and the
    // press that moved it (reason) is abandoned.
    bool validate(Control *a, Qt::FocusReason reason)
    {
        bool cancel = false;
        a->raiseValidate(cancel);
        if (!cancel)
            return true;
        m_eatPress = reason == Qt::MouseFocusReason;
        m_restoring = true;
        a->widget()->setFocus(Qt::OtherFocusReason);
        m_restoring = false;
        return false;
    }
};

} // namespace

Control::Control(QWidget *self) : m_self(self)
{
    m_self->setProperty("tegwellControl", true);
    FocusTracker::instance();
}

Control *controlOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property("tegwellControl").toBool())
            return dynamic_cast<Control *>(w);
        if (w->isWindow())
            break;
    }
    return nullptr;
}

Control *focusedControl()
{
    return FocusTracker::instance().current();
}

KeyPreviewForm *Control::previewForm() const
{
    auto *form = dynamic_cast<KeyPreviewForm *>(m_self->window());
    return form && form->KeyPreview() ? form : nullptr;
}

bool Control::keyPressed(QKeyEvent *event, std::unique_ptr<QKeyEvent> &replaced)
{
    KeyPreviewForm *form = previewForm();
    int code = keys::keyCode(event);
    const int shift = keys::shiftMask(event->modifiers());
    if (code) {
        if (form)
            form->Form_KeyDown(code, shift);
        if (code)
            raiseKeyDown(code, shift);
        if (!code)
            return false;
    }
    if (m_codePageOnly) {
        const QString refused = codepage::firstUnrepresentable(event->text());
        if (!refused.isEmpty()) {
            CodePageGuard::showTip(m_self, refused);
            return false;
        }
    }
    // A character the code page lacks reaches KeyPress as "?", as it reached
    // the 8-bit runtime's, so that a key filter refuses it instead of never
    // seeing it; left as it is, the key types what it was.
    const int original = keys::typesOutsideCodePage(event) ? '?' : keys::keyAscii(event);
    int ascii = original;
    if (ascii) {
        if (form)
            form->Form_KeyPress(ascii);
        if (ascii)
            raiseKeyPress(ascii);
        if (!ascii)
            return false;
        if (ascii != original)
            replaced = keys::typedKey(ascii, event);
    }
    return true;
}

void Control::keyReleased(QKeyEvent *event)
{
    int code = keys::keyCode(event);
    if (!code)
        return;
    const int shift = keys::shiftMask(event->modifiers());
    if (KeyPreviewForm *form = previewForm())
        form->Form_KeyUp(code, shift);
    if (code)
        raiseKeyUp(code, shift);
}
