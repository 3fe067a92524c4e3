#include "platform/controls/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace WindowFrame {

namespace {

FakeFrame *g_fake = nullptr;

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
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched != m_window || m_running || (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show))
            return false;
        // A window made before it is framed takes its first place as that of
        // its client area: placed again once the real frame is known, even
        // when the guess was right.
        const bool firstReal = !m_realKnown && !realMargins(m_window).isNull();
        if (firstReal)
            m_realKnown = true;
        if (firstReal || margins(m_window) != m_used)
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
        m_used = margins(m_window);
        m_running = true;
        m_place();
        m_running = false;
    }
};

} // namespace

QMargins margins(const QWidget *window)
{
    if (!window || !framed(window))
        return {};
    if (g_fake)
        return g_fake->m_margins;
    const QMargins real = realMargins(window);
    if (!real.isNull() || !platformHasFrames())
        return real;
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other != window && framed(other)) {
            const QMargins seen = realMargins(other);
            if (!seen.isNull())
                return seen;
        }
    }
    return usualFrame;
}

void placeNowAndWhenFramed(QWidget *window, std::function<void()> place)
{
    new Watcher(window, std::move(place));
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
