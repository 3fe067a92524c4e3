#include "support/TiedProcess.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <optional>

// The program's start, from launch to its estimate window mapped on the X
// server, against a bare Qt window with a menu and six boxes: started in
// pairs, in turn first and second, on one X server (run under xvfb-run).
// A benchmark that reports its figures; it asserts none.
class tst_StartupBenchmark : public QObject {
    Q_OBJECT
private slots:
    void startToEstimateWindow();
};

namespace {

// Watches the X server for a normal top-level window with a given title
// mapped: the program's splash is a splash window, and on a first start its
// quick-start guide comes before the estimate window, under another title.
class MapWatch {
public:
    ~MapWatch()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }

    bool open()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_type = atom("_NET_WM_WINDOW_TYPE");
        m_normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        return m_type && m_normal;
    }

    // Forgets the windows of earlier runs.
    void drain()
    {
        xcb_flush(m_c);
        xcb_aux_sync();
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            free(e);
    }

    // Milliseconds on the timer when the window was mapped; none when it was
    // not within the limit.
    std::optional<double> waitForWindow(const QByteArray &title, const QElapsedTimer &timer, int limitMs)
    {
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        while (timer.elapsed() < limitMs) {
            xcb_generic_event_t *e = xcb_poll_for_event(m_c);
            if (!e) {
                poll(&fd, 1, 50);
                continue;
            }
            const double at = timer.nsecsElapsed() / 1e6;
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(e)->window : 0;
            free(e);
            if (mapped && isNormal(window) && titleOf(window) == title)
                return at;
        }
        return std::nullopt;
    }

private:
    QByteArray titleOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        const QByteArray title = r ? QByteArray(static_cast<const char *>(xcb_get_property_value(r)),
                                                xcb_get_property_value_length(r))
                                   : QByteArray();
        free(r);
        return title;
    }

    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        free(r);
        return a;
    }

    void xcb_aux_sync()
    {
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    // A window's first type names what it is; Qt's helper windows have none.
    bool isNormal(xcb_window_t window)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_type, XCB_ATOM_ATOM, 0, 1), nullptr);
        const bool normal = r && xcb_get_property_value_length(r) >= 4
                            && *static_cast<xcb_atom_t *>(xcb_get_property_value(r)) == m_normal;
        free(r);
        return normal;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_type = 0;
    xcb_atom_t m_normal = 0;
};

struct Starter {
    const char *name;
    QString program;
    QByteArray title;
};

// Wall time to the window mapped, and the processor time the program used
// to the end (it only waits once its window is up).
struct Start {
    double ms = -1;
    double cpuMs = 0;
};

// User and system time of the children reaped so far.
double childrenCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

void tst_StartupBenchmark::startToEstimateWindow()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server");
    MapWatch watch;
    QVERIFY(watch.open());
    // One home for every run, as on a machine where both have run before.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const char *xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        env.remove(QLatin1String(xdg));

    const Starter program{"estimate window", QStringLiteral(TEGWELL_PROGRAM), "Tegwell"};
    const Starter bare{"bare window", QStringLiteral(TEGWELL_BARE_WINDOW), "Bare window"};
    auto start = [&](const Starter &s) -> Start {
        watch.drain();
        const double cpuBefore = childrenCpuMs();
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProgram(s.program);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        tieToTest(p);
        p.start();
        const std::optional<double> ms = watch.waitForWindow(s.title, timer, 120000);
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
        return {ms.value_or(-1), childrenCpuMs() - cpuBefore};
    };

    // Settings already written: a usual start, without the first start's
    // quick-start guide. The first start of each writes the data folder and
    // the font cache and is not counted.
    const QString folder = home.filePath(QStringLiteral("Documents/Tegwell/AppFolder"));
    QVERIFY(QDir().mkpath(folder));
    QFile settings(folder + QStringLiteral("/Appsettings.ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Options]\r\nAutoCheckForUpdates=False\r\n");
    settings.close();
    QVERIFY2(start(program).ms > 0, "the estimate window was not shown");
    start(bare);
    const int pairs = qEnvironmentVariableIntValue("TEGWELL_STARTUP_PAIRS") > 0
                          ? qEnvironmentVariableIntValue("TEGWELL_STARTUP_PAIRS") : 9;
    QList<double> programMs, bareMs, ratios, programCpu, bareCpu, cpuRatios;
    for (int i = 0; i < pairs; ++i) {
        Start a, b;
        if (i % 2) {
            b = start(bare);
            a = start(program);
        } else {
            a = start(program);
            b = start(bare);
        }
        QVERIFY2(a.ms > 0, "the estimate window was not shown");
        QVERIFY2(b.ms > 0, "the bare window was not shown");
        programMs << a.ms;
        bareMs << b.ms;
        ratios << a.ms / b.ms;
        programCpu << a.cpuMs;
        bareCpu << b.cpuMs;
        cpuRatios << a.cpuMs / qMax(b.cpuMs, 1.0);
        qInfo("pair %2d: %s %7.1f ms (cpu %6.1f)   %s %7.1f ms (cpu %6.1f)   %5.2f x (cpu %5.2f x)", i + 1,
              program.name, a.ms, a.cpuMs, bare.name, b.ms, b.cpuMs, a.ms / b.ms, a.cpuMs / qMax(b.cpuMs, 1.0));
    }
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    qInfo("median: %s %7.1f ms (cpu %6.1f)   %s %7.1f ms (cpu %6.1f)", program.name, median(programMs),
          median(programCpu), bare.name, median(bareMs), median(bareCpu));
    qInfo("start to the estimate window: %.2f x the bare window (pairs %.2f-%.2f; goal 1.40), processor time %.2f x",
          median(ratios), *lo, *hi, median(cpuRatios));
}

QTEST_GUILESS_MAIN(tst_StartupBenchmark)
#include "tst_StartupBenchmark.moc"
