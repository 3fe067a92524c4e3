#pragma once

#include <QRect>
#include <QtGlobal>
#include <QString>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

// A busy loop on every processor, as threads of the test itself: they end
// with the test however it ends, and never spin on after it.
class BusyMachine {
public:
    BusyMachine()
    {
        for (int k = 0; k < QThread::idealThreadCount(); ++k)
            m_loops.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyMachine()
    {
        m_stop = true;
        for (std::thread &loop : m_loops)
            loop.join();
    }
    BusyMachine(const BusyMachine &) = delete;
    BusyMachine &operator=(const BusyMachine &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};

// How many times a test repeats its work on the busy machine: few enough to
// stay well inside a test's time on two busy processors, yet enough to catch
// a window placed before its frame was known. TEGWELL_BUSY_REPEATS sets more
// (100 for the long run).
inline int busyRepeats(int usual)
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("TEGWELL_BUSY_REPEATS", &ok);
    return ok && asked > 0 ? asked : usual;
}

// A rectangle as a failure message shows it.
inline QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
