#pragma once

// A test that guards against a slow path never holds a figure against a
// fixed time: a busy machine slows everything. It times the work beside a
// floor measured in the same run (the same work on a smaller input, or a
// bare operation the work cannot beat) and bounds the ratio generously.

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <ctime>
#include <limits>

// Processor nanoseconds the calling thread spends on one call of work,
// never 0: unlike the clock on the wall it does not count the time others
// hold the processor, which on a busy machine outweighs a short task.
template<typename Work>
qint64 nsOf(Work &&work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    const qint64 start = now();
    work();
    return std::max<qint64>(now() - start, 1);
}

// Nanoseconds on the wall, for work that waits on a timer or a process.
template<typename Work>
qint64 wallNsOf(Work &&work)
{
    QElapsedTimer t;
    t.start();
    work();
    return std::max<qint64>(t.nsecsElapsed(), 1);
}

struct FloorAndWork {
    qint64 floor = std::numeric_limits<qint64>::max();
    qint64 work = std::numeric_limits<qint64>::max();
    double ratio() const { return double(work) / double(floor); }
    QString text() const
    {
        return QStringLiteral("floor %1 ms, work %2 ms, ratio %3")
            .arg(floor / 1e6, 0, 'f', 2)
            .arg(work / 1e6, 0, 'f', 2)
            .arg(ratio(), 0, 'f', 2);
    }
};

// The best of several runs of each, taken in turns so that a spell of load
// weighs on both alike. Each callable returns the nanoseconds it measured
// (through nsOf), so that it can prepare its input untimed.
template<typename Floor, typename Work>
FloorAndWork bestOfEach(Floor &&floor, Work &&work, int tries = 3)
{
    FloorAndWork best;
    for (int i = 0; i < tries; ++i) {
        best.floor = std::min<qint64>(best.floor, floor());
        best.work = std::min<qint64>(best.work, work());
    }
    return best;
}

// Work that grows with its input in proportion takes about `factor` times as
// long on `factor` times the input (more where caches run out); work that
// grows with its square takes `factor` squared. For a factor of 8 the bound
// is 32: twice the linear figure, half the square.
constexpr double linearBound(int factor)
{
    return 4.0 * factor;
}
