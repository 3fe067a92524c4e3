#include "platform/controls/WindowFrame.h"

#include "platform/controls/FrameExtents.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace WindowFrame {

namespace {

FakeFrame *g_fake = nullptr;
// The frame a window manager last put round one of the windows.
QMargins g_lastSeen;

// A title bar and thin borders, as most window managers draw them.
const QMargins usualFrame(4, 28, 4, 4);

bool framed(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        return false;
    const Qt::WindowType type = window->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QMargins realMargins(const QWidget *window)
{
    // On X the window manager's own word: Qt may have worked its frame out
    // while the manager was still framing the window.
    if (FrameExtents::onX())
        return FrameExtents::of(window).value_or(QMargins());
    const QWindow *handle = window->windowHandle();
    if (!handle || !window->isVisible())
        return {};
    // While the window manager puts its frame round a window, Qt may report
    // one of the window's size turned inside out: none is known yet.
    const QMargins m = handle->frameMargins();
    return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 ? m : QMargins();
}

bool platformHasFrames()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

class Watcher : public QObject {
public:
    Watcher(QWidget *window, std::function<void()> place)
        : QObject(window), m_window(window), m_place(std::move(place)), m_extents(window, [this] { recheck(); })
    {
        window->installEventFilter(this);
        run();
    }

    bool running() const { return m_running; }
    void replace(std::function<void()> place)
    {
        m_place = std::move(place);
        run();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || m_running)
            return false;
        const QEvent::Type t = event->type();
        // The window manager frames a shown window without moving its client
        // area, so no move may come: the first paint is a sure sign, and the
        // manager's word on its frame (m_extents) another.
        if (!m_realKnown && (t == QEvent::Paint || t == QEvent::WindowActivate))
            // Not from inside the paint: the window moves and resizes.
            QMetaObject::invokeMethod(this, [this] { recheck(); }, Qt::QueuedConnection);
        else if (t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show)
            recheck();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_place;
    FrameExtents::Listener m_extents;
    QMargins m_used;
    bool m_running = false;
    bool m_realKnown = false;

    void recheck()
    {
        if (!m_window || m_running)
            return;
        // A window made before it is framed took its first place from a
        // guess: placed again once the real frame is known, even when the
        // guess was right.
        const bool firstReal = !m_realKnown && !realMargins(m_window).isNull();
        if (firstReal)
            m_realKnown = true;
        if (firstReal || margins(m_window) != m_used)
            run();
        alignQtFrame();
    }

    void run()
    {
        if (!m_window)
            return;
        m_used = margins(m_window);
        m_running = true;
        m_place();
        m_running = false;
    }

    // Qt refreshes its own idea of the frame (pos(), frameGeometry()) only
    // when the window moves; one worked out while the manager was framing
    // the window would else stay off by the frame for good.
    void alignQtFrame()
    {
        const QMargins real = realMargins(m_window);
        QWindow *handle = m_window->windowHandle();
        if (real.isNull() || !handle || m_window->frameGeometry() == m_window->geometry().marginsAdded(real))
            return;
        // Until Qt has taken in the manager's word: then it comes here again.
        if (handle->frameMargins() != real)
            return;
        m_running = true;
        QMoveEvent moved(handle->position(), handle->position());
        QCoreApplication::sendEvent(handle, &moved);
        m_running = false;
    }
};

Watcher *watcherOf(QWidget *window)
{
    for (QObject *child : window->children())
        if (auto *watcher = dynamic_cast<Watcher *>(child))
            return watcher;
    return nullptr;
}

} // namespace

QMargins margins(const QWidget *window)
{
    if (!window || !framed(window))
        return {};
    if (g_fake)
        return g_fake->m_margins;
    const QMargins real = realMargins(window);
    if (!platformHasFrames())
        return real;
    if (!real.isNull())
        return g_lastSeen = real;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && framed(other)) {
            const QMargins seen = realMargins(other);
            if (!seen.isNull())
                return g_lastSeen = seen;
        }
    }
    // A window hidden now (the estimate behind the writer) framed the same.
    return g_lastSeen.isNull() ? usualFrame : g_lastSeen;
}

void placeNowAndWhenFramed(QWidget *window, std::function<void()> place)
{
    Watcher *watcher = watcherOf(window);
    if (!watcher)
        new Watcher(window, std::move(place));
    else if (watcher->running())
        place();
    else
        watcher->replace(std::move(place));
}

namespace {
// A fixed height stays fixed: the user could else stretch a capped window.
void capHeight(QWidget *window, int height)
{
    if (window->minimumHeight() == window->maximumHeight())
        window->setFixedHeight(height);
    else
        window->setMinimumHeight(std::min(window->minimumHeight(), height));
}
} // namespace

// The client area's place less the frame, never Qt's pos(), which may be off
// by the frame.
QPoint topLeft(const QWidget *window)
{
    // Where no window has a frame, the client area's place stands for the
    // frame's, a fake frame's too.
    if (!platformHasFrames())
        return window->pos();
    const QMargins frame = margins(window);
    return window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}

void moveFrameTo(QWidget *window, QPoint at)
{
    // The client area is placed: Qt would put a frame at the point by the
    // frame it knows, which before the window is framed is none, and may be
    // one worked out while the manager was framing the window.
    if (!platformHasFrames()) {
        window->move(at);
        return;
    }
    const QMargins frame = margins(window);
    const bool sized = window->testAttribute(Qt::WA_Resized);
    window->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), window->size()));
    // A window not sized yet still takes its own size when shown.
    if (!sized)
        window->setAttribute(Qt::WA_Resized, false);
}

void shrinkInto(QWidget *window, const QRect &area)
{
    const QMargins frame = margins(window);
    const int width = std::min(window->width(), area.width() - frame.left() - frame.right());
    const int height = std::min(window->height(), area.height() - frame.top() - frame.bottom());
    if (width == window->width() && height == window->height())
        return;
    window->setMinimumSize(std::min(window->minimumWidth(), width), std::min(window->minimumHeight(), height));
    window->resize(width, height);
}

void placeInside(QWidget *window, QPoint at, const QRect &area)
{
    shrinkInto(window, area);
    const QSize outer = window->size().grownBy(margins(window));
    // A window larger than the area still keeps its title bar reachable.
    const int left = std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width()));
    const int top = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height()));
    moveFrameTo(window, QPoint(left, top));
}

void centreIn(QWidget *window, const QRect &area)
{
    shrinkInto(window, area);
    const QSize outer = window->size().grownBy(margins(window));
    placeInside(window, area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2),
                area);
}

void keepInside(QWidget *window, const QRect &area)
{
    const QMargins frame = margins(window);
    if (area.contains(QRect(topLeft(window), window->size().grownBy(frame))))
        return;
    const int most = area.height() - frame.top() - frame.bottom();
    if (window->height() > most)
        capHeight(window, most);
    placeInside(window, topLeft(window), area);
}

FakeFrame::FakeFrame(const QMargins &margins) : m_margins(margins), m_previous(g_fake)
{
    g_fake = this;
}

FakeFrame::~FakeFrame()
{
    g_fake = m_previous;
}

} // namespace WindowFrame
