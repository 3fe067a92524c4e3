// The estimate as the program itself first starts it: twenty real starts of
// the program (a hundred with TEGWELL_BUSY_REPEATS=100), each in a fresh
// home, under openbox on a machine kept busy, with OK clicked on the quick
// start guide by the mouse. Twenty catch a window placed before its frame
// was known: it showed off the work area in 4 of 20 starts. Each time, once the
// program and the window manager are done with it, the estimate's frame,
// title bar and all, lies on the work area as the X server has it.
#include "platform/controls/controls.h"
#include "support/AppMain.h"
#include "support/BusyMachine.h"
#include "support/TiedProcess.h"
#include "support/WindowManagerSync.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <vector>

class tst_TEGDESK_processStart_framed : public QObject {
    Q_OBJECT
private slots:
    void firstStartsOnABusyMachine();
};

namespace {

// The X server as another program sees it, on a connection of its own: the
// windows the manager looks after, where they and their frames lie, and a
// ping the program answers once it has handled every event sent before.
class XServer {
public:
    XServer()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // Qt sends its answer to a ping to the root window.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }
    ~XServer() { xcb_disconnect(m_c); }
    bool ok() const { return !xcb_connection_has_error(m_c); }

    // The managed windows of a process with the given title, splash screens left out.
    std::vector<xcb_window_t> windows(qint64 pid, const QString &title)
    {
        std::vector<xcb_window_t> found;
        const xcb_atom_t splash = atom("_NET_WM_WINDOW_TYPE_SPLASH");
        for (uint32_t w : cardinals(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
            if (cardinals(w, "_NET_WM_PID", XCB_ATOM_CARDINAL).contains(uint32_t(pid)) && text(w, "_NET_WM_NAME") == title
                && !cardinals(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM).contains(splash))
                found.push_back(w);
        }
        return found;
    }
    // Shown and framed: the manager has said how wide its frame is.
    bool framed(xcb_window_t w)
    {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        return viewable && cardinals(w, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).size() == 4;
    }
    // The window's own area in screen pixels.
    QRect client(xcb_window_t w)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        xcb_translate_coordinates_reply_t *t =
            xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr);
        const QRect r = g && t ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
        free(g);
        free(t);
        return r;
    }
    // The manager's frame round it: its outermost ancestor below the root.
    QRect frame(xcb_window_t w) { return WindowManagerSync::frameOf(m_c, w); }
    // True once the program that owns the window has answered a ping.
    bool pong(xcb_window_t w, int timeoutMs)
    {
        const uint32_t stamp = ++m_stamp;
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = w;
        ping.type = atom("WM_PROTOCOLS");
        ping.data.data32[0] = atom("_NET_WM_PING");
        ping.data.data32[1] = stamp;
        ping.data.data32[2] = w;
        xcb_send_event(m_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ping));
        xcb_flush(m_c);
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
                const auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                const bool answer = (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->window == m_root
                                    && m->data.data32[0] == atom("_NET_WM_PING") && m->data.data32[1] == stamp;
                free(e);
                if (answer)
                    return true;
            }
            QThread::msleep(5);
        }
        return false;
    }

private:
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    uint32_t m_stamp = 0;

    xcb_atom_t atom(const char *name) { return WindowManagerSync::detail::atom(m_c, name); }
    QList<uint32_t> cardinals(xcb_window_t w, const char *name, xcb_atom_t type)
    {
        QList<uint32_t> values;
        xcb_get_property_reply_t *p =
            xcb_get_property_reply(m_c, xcb_get_property(m_c, 0, w, atom(name), type, 0, 1024), nullptr);
        if (p && p->format == 32) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(p));
            values = QList<uint32_t>(v, v + xcb_get_property_value_length(p) / 4);
        }
        free(p);
        return values;
    }
    QString text(xcb_window_t w, const char *name)
    {
        xcb_get_property_reply_t *p = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, atom(name), atom("UTF8_STRING"), 0, 1024), nullptr);
        const QString value = p ? QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(p)),
                                                    xcb_get_property_value_length(p))
                                : QString();
        free(p);
        return value;
    }
};

// One start of the program in a home of its own, ended with the check.
class ProgramStart {
public:
    explicit ProgramStart(XServer &x) : m_x(x)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char *xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
            env.remove(QLatin1String(xdg));
        m_program.setProcessEnvironment(env);
        m_program.setStandardOutputFile(QProcess::nullDevice());
        m_program.setStandardErrorFile(QProcess::nullDevice());
        tieToTest(m_program);
        m_program.start(QStringLiteral(TEGWELL_PROGRAM), {});
    }
    ~ProgramStart()
    {
        m_program.kill();
        m_program.waitForFinished();
    }

    // The window with that title once it is shown and framed.
    std::optional<xcb_window_t> shown(const QString &title, int timeoutMs)
    {
        std::optional<xcb_window_t> found;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                for (xcb_window_t w : m_x.windows(m_program.processId(), title))
                    if (m_x.framed(w))
                        found = w;
                return found.has_value() || m_program.state() == QProcess::NotRunning;
            },
            timeoutMs));
        return found;
    }
    bool gone(xcb_window_t w, int timeoutMs)
    {
        return QTest::qWaitFor([&] { return !m_x.framed(w); }, timeoutMs);
    }
    // Still once neither the program nor the window manager has anything
    // more to do with the window: three rounds in a row bring no change.
    bool settled(xcb_window_t w)
    {
        int still = 0;
        for (int round = 0; round < 40 && still < 3; ++round) {
            const QRect client = m_x.client(w);
            const QRect frame = m_x.frame(w);
            if (!m_x.pong(w, 60000) || !WindowManagerSync::caughtUp())
                return false;
            QTest::qWait(20);
            still = client == m_x.client(w) && frame == m_x.frame(w) ? still + 1 : 0;
        }
        return still == 3;
    }

private:
    XServer &m_x;
    QTemporaryDir m_home;
    QProcess m_program;
};

// OK on the guide, by the mouse, at the middle of the button: the guide
// keeps it at its home place across and up from its bottom edge.
bool clickOk(XServer &x, xcb_window_t guide)
{
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    const QRect area = x.client(guide);
    const QPoint ok(area.left() + qRound((twipsToPixels(9450) + twipsToPixels(1365) / 2.0) * scale),
                    area.bottom() + 1 - qRound((twipsToPixels(600) - twipsToPixels(405) / 2.0) * scale));
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(ok.x()),
                              QString::number(ok.y()), QStringLiteral("click"), QStringLiteral("1")})
           == 0;
}

// What went wrong with one start: nothing once the estimate is shown and its
// frame lies on the work area, the client area below its title bar.
QStringList oneStart(XServer &x)
{
    // A window manager of its own each time: one just started is the
    // slowest to tell a frame.
    WindowManagerSync::Openbox windowManager;
    if (!windowManager.start())
        return {QStringLiteral("openbox did not take over the screen")};
    ProgramStart program(x);
    const std::optional<xcb_window_t> guide = program.shown(QStringLiteral("  Tegwell"), 60000);
    if (!guide)
        return {QStringLiteral("no quick start guide")};
    if (!program.settled(*guide))
        return {QStringLiteral("the quick start guide never settled")};
    // A click lost to a busy machine is clicked again, as a user would.
    for (int click = 0; click < 3 && !program.gone(*guide, click ? 5000 : 0); ++click)
        if (!clickOk(x, *guide))
            return {QStringLiteral("xdotool failed")};
    if (!program.gone(*guide, 60000))
        return {QStringLiteral("the guide stayed after OK")};
    const std::optional<xcb_window_t> desk = program.shown(QStringLiteral("Tegwell"), 60000);
    if (!desk)
        return {QStringLiteral("no estimate shown")};
    QStringList wrong;
    if (!program.settled(*desk))
        wrong << QStringLiteral("never settled");
    const QRect frame = x.frame(*desk);
    const QRect client = x.client(*desk);
    const QRect work = WindowManagerSync::workAreaOnServer();
    if (!work.contains(frame))
        wrong << QStringLiteral("frame ") + rectText(frame) + QStringLiteral(" off the work area ") + rectText(work);
    if (client.top() <= frame.top() || !frame.contains(client))
        wrong << QStringLiteral("client area ") + rectText(client) + QStringLiteral(" not below the frame's title bar ")
                     + rectText(frame);
    return wrong;
}

} // namespace

void tst_TEGDESK_processStart_framed::firstStartsOnABusyMachine()
{
    XServer x;
    QVERIFY(x.ok());
    const int starts = busyRepeats(20);
    QStringList failures;
    QElapsedTimer took;
    took.start();
    {
        BusyMachine busy;
        for (int start = 1; start <= starts; ++start) {
            const QStringList wrong = oneStart(x);
            if (!wrong.isEmpty())
                failures << QStringLiteral("start %1: ").arg(start) + wrong.join(QStringLiteral("; "));
        }
    }
    qInfo("%d first starts took %lld ms", starts, took.elapsed());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

TEGWELL_TEST_MAIN(tst_TEGDESK_processStart_framed)
#include "tst_TEGDESK_processStart_framed.moc"
