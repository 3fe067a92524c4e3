#include "platform/controls/WindowFrame.h"

#include <QApplication>
#include <QEvent>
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
        : QObject(window), m_window(window), m_place(std::move(place))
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
        // area, so no move may come: the first paint is the sure sign.
        const bool firstPaint = !m_realKnown && (t == QEvent::Paint || t == QEvent::WindowActivate);
        if (!firstPaint && t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show)
            return false;
        // A window made before it is framed takes its first place as that of
        // its client area: placed again once the real frame is known, even
        // when the guess was right.
        const bool firstReal = !m_realKnown && !realMargins(m_window).isNull();
        if (firstReal)
            m_realKnown = true;
        if (firstReal && firstPaint)
            // Not from inside the paint: the window moves and resizes.
            QMetaObject::invokeMethod(this, [this] { run(); }, Qt::QueuedConnection);
        else if (firstReal || margins(m_window) != m_used)
            run();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_place;
    QMargins m_used;
    bool m_running = false;
    bool m_realKnown = false;

    void run()
    {
        if (!m_window)
            return;
        m_used = margins(m_window);
        m_running = true;
        m_place();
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
bool frameUnknown(const QWidget *window)
{
    return window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() == window->geometry()
        && platformHasFrames() && framed(window);
}

// Where the frame's top left corner is, or will be once the window manager
// frames a window made but not framed yet (its place is its client area's).
QPoint frameTopLeft(const QWidget *window)
{
    if (!frameUnknown(window))
        return window->pos();
    const QMargins frame = margins(window);
    return window->pos() - QPoint(frame.left(), frame.top());
}

// A fixed height stays fixed: the user could else stretch a capped window.
void capHeight(QWidget *window, int height)
{
    if (window->minimumHeight() == window->maximumHeight())
        window->setFixedHeight(height);
    else
        window->setMinimumHeight(std::min(window->minimumHeight(), height));
}
} // namespace

void moveFrameTo(QWidget *window, QPoint at)
{
    // Qt puts the frame at the point for a window not made yet and for one
    // whose frame it knows; a window made but not framed yet takes the point
    // for its client area, and the title bar would go above it.
    if (frameUnknown(window)) {
        const QMargins frame = margins(window);
        window->move(at + QPoint(frame.left(), frame.top()));
    } else {
        window->move(at);
    }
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
    if (area.contains(QRect(frameTopLeft(window), window->size().grownBy(frame))))
        return;
    const int most = area.height() - frame.top() - frame.bottom();
    if (window->height() > most)
        capHeight(window, most);
    placeInside(window, frameTopLeft(window), area);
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
