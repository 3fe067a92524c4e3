#include "platform/controls/FrameExtents.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace FrameExtents {

namespace {

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t extentsAtom(xcb_connection_t *c)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (reply)
            atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

// The X window of a window made already; none for one not made yet (asking
// for it would make it).
xcb_window_t xWindowOf(const QWidget *window)
{
    if (!window || !window->testAttribute(Qt::WA_WState_Created) || !window->windowHandle())
        return XCB_WINDOW_NONE;
    return xcb_window_t(window->internalWinId());
}

using Extents = std::array<uint32_t, 4>;   // left, right, top, bottom

// The manager's last word on each window, asked once: the frame changes only
// with a property change, which the X server announces, or with the window.
// Without a window manager the answer is none, and asking for each placing
// would cost a round trip each time.
class Cache : public QObject, public QAbstractNativeEventFilter {
public:
    static Cache &instance()
    {
        static QPointer<Cache> cache;
        if (!cache)
            cache = new Cache;   // ends with the application that it filters for
        return *cache;
    }

    std::optional<Extents> extents(xcb_connection_t *c, xcb_window_t xWindow)
    {
        if (auto known = m_known.constFind(xWindow); known != m_known.cend())
            return *known;
        return m_known[xWindow] = ask(c, xWindow);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" || m_known.isEmpty())
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            if (property->atom == extentsAtom(connection()))
                m_known.remove(property->window);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            m_known.remove(reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QHash<xcb_window_t, std::optional<Extents>> m_known;

    Cache() : QObject(QCoreApplication::instance())
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    static std::optional<Extents> ask(xcb_connection_t *c, xcb_window_t xWindow)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, xWindow, extentsAtom(c), XCB_ATOM_CARDINAL, 0, 4), nullptr);
        std::optional<Extents> extents;
        if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32
            && xcb_get_property_value_length(reply) == 16) {
            extents.emplace();
            std::memcpy(extents->data(), xcb_get_property_value(reply), sizeof(Extents));
        }
        std::free(reply);
        return extents;
    }
};

} // namespace

bool onX()
{
    return connection() != nullptr;
}

std::optional<QMargins> of(const QWidget *window)
{
    xcb_connection_t *c = connection();
    const xcb_window_t xWindow = xWindowOf(window);
    if (!c || xWindow == XCB_WINDOW_NONE || !window->isVisible())
        return std::nullopt;
    const std::optional<Extents> v = Cache::instance().extents(c, xWindow);
    if (!v)
        return std::nullopt;
    // left, right, top, bottom in the screen's pixels, rounded the way Qt
    // rounds a frame into the window's own pixels.
    const qreal scale = 1.0 / window->windowHandle()->devicePixelRatio();
    auto own = [scale](uint32_t native) { return qRound(qreal(native) * scale); };
    return QMargins(own((*v)[0]), own((*v)[2]), own((*v)[1]), own((*v)[3]));
}

Listener::Listener(QWidget *window, std::function<void()> changed)
    : m_window(window), m_changed(std::move(changed))
{
    if (onX())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

Listener::~Listener()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool Listener::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_queued)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *property = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    const xcb_window_t xWindow = xWindowOf(m_window);
    if (xWindow == XCB_WINDOW_NONE || property->window != xWindow || property->atom != extentsAtom(connection()))
        return false;
    // Once Qt has taken the event in too, and never from inside its handling.
    m_queued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_queued = false;
        if (m_window)
            m_changed();
    }, Qt::QueuedConnection);
    return false;
}

} // namespace FrameExtents
