#pragma once

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include "TiedProcess.h"
#include <QRect>
#include <QScopeGuard>
#include <QWidget>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstring>

#include <poll.h>

// A round trip to the window manager on an X server. Its answers to a
// program's moves and resizes come late on a loaded machine, and Qt takes in
// every one of them in turn: a window seen at a good place may still be on
// its way elsewhere. The manager handles requests in the order they come, so
// once it answers one asked after them, it has answered them all.
namespace WindowManagerSync {

namespace detail {
inline xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return a;
}

// Waits for the manager to write a frame's extents on a window it never
// shows, which it does when asked (_NET_REQUEST_FRAME_EXTENTS).
class Probe : public QAbstractNativeEventFilter {
public:
    Probe()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        m_c = x11 ? x11->connection() : nullptr;
        if (!m_c)
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_extents = atom(m_c, "_NET_FRAME_EXTENTS");
        m_request = atom(m_c, "_NET_REQUEST_FRAME_EXTENTS");
        m_window = xcb_generate_id(m_c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, m_root, -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        qApp->installNativeEventFilter(this);
    }
    bool roundTrip(int timeoutMs)
    {
        if (!m_c)
            return false;
        m_answered = false;
        xcb_delete_property(m_c, m_window, m_extents);
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = m_window;
        ask.type = m_request;
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&ask));
        xcb_flush(m_c);
        if (!QTest::qWaitFor([this] { return m_answered; }, timeoutMs))
            return false;
        // Geometry the manager sent before its answer reaches the widgets.
        QCoreApplication::processEvents();
        return true;
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto *e = static_cast<xcb_generic_event_t *>(message);
        if ((e->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        auto *p = reinterpret_cast<xcb_property_notify_event_t *>(e);
        if (p->window == m_window && p->atom == m_extents && p->state == XCB_PROPERTY_NEW_VALUE)
            m_answered = true;
        return false;
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    xcb_atom_t m_extents = 0;
    xcb_atom_t m_request = 0;
    bool m_answered = false;
};
} // namespace detail

// True once the window manager has answered every request made before the
// call, and what it answered has reached the widgets.
inline bool caughtUp(int timeoutMs = 60000)
{
    // Kept for the program's life: its window goes with the connection.
    static auto *probe = new detail::Probe;
    return probe->roundTrip(timeoutMs);
}

// The same round trip on a connection of its own, which lets no event reach
// the program meanwhile: input the server has queued for it stays queued.
// A manager that lets a press through to a window holds the pointer until it
// has seen the press; xdotool warps the pointer, which no hold stops, so a
// move asked before then lets the button go wherever the pointer went.
inline bool caughtUpAside(int timeoutMs = 60000)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const auto done = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t extents = detail::atom(c, "_NET_FRAME_EXTENTS");
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = detail::atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&ask));
    xcb_flush(c);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
            const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            const bool answered = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == window
                && p->atom == extents && p->state == XCB_PROPERTY_NEW_VALUE;
            free(e);
            if (answered)
                return true;
        }
        if (deadline.hasExpired() || xcb_connection_has_error(c))
            return false;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(qMin<qint64>(deadline.remainingTime(), 1000)));
    }
}

// Waits for a window manager just started to take over the screen: a window
// shown before then is one it may never frame. Asks again and again, as a
// question asked before it listens goes unheard.
inline bool running(int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired())
        if (caughtUp(100))
            return true;
    return false;
}

// Waits until the window stands still: a round trip to the manager brings no
// move or resize of it (the program may answer a late move by placing the
// window again, which takes another round).
inline bool settled(const QWidget *window, int rounds = 20)
{
    for (int k = 0; k < rounds; ++k) {
        const QRect before = window->geometry();
        const QRect frameBefore = window->frameGeometry();
        if (!caughtUp())
            return false;
        if (window->geometry() == before && window->frameGeometry() == frameBefore)
            return true;
    }
    return false;
}

// The X server's own view, in the screen's pixels: where the window
// manager's frame round a window lies (the window's outermost ancestor below
// the root), and the work area it gives windows (_NET_WORKAREA, else the
// whole screen). Null when there is no X server or no such window.
inline QRect frameOf(xcb_connection_t *c, xcb_window_t w)
{
    for (;;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return {};
        const bool top = tree->parent == tree->root;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (top)
            break;
        w = parent;
    }
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return {};
    const QRect frame(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    free(g);
    return frame;
}

inline QRect frameOnServer(const QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return {};
    return frameOf(c, xcb_window_t(window->internalWinId()));
}

inline QRect workAreaOnServer()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    QRect area(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    xcb_get_property_reply_t *p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, detail::atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 16) {
        const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(p));
        area = QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
    }
    free(p);
    return area;
}

// openbox on the test's display: started, answering, and framing what is
// shown from then on; ended with the test.
class Openbox {
public:
    bool start()
    {
        tieToTest(m_process);
        m_process.start(QStringLiteral("openbox"), {});
        if (!m_process.waitForStarted() || !running())
            return false;
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        return QTest::qWaitFor([&] { return !probe.windowHandle()->frameMargins().isNull(); }, 60000);
    }
    void stop()
    {
        m_process.terminate();
        m_process.waitForFinished();
    }
    ~Openbox()
    {
        if (m_process.state() != QProcess::NotRunning)
            stop();
    }

private:
    QProcess m_process;
};

} // namespace WindowManagerSync
