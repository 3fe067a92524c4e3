#pragma once

// The processor time the test program spends, for a bound on how long work
// takes: unlike the clock on the wall it does not count the time other
// programs hold the processors, so a bound holds on a loaded machine. Every
// thread counts, user and system time alike (Qt reads files and decodes
// pictures on threads of its own), so a test that keeps processors busy
// itself measures with nsOf (Floor.h) instead.

#include <QtGlobal>

#include <ctime>

inline qint64 processorNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Used as QElapsedTimer is.
class ProcessorTimer {
public:
    void start() { m_start = processorNs(); }
    qint64 nsecsElapsed() const { return processorNs() - m_start; }
    qint64 elapsed() const { return nsecsElapsed() / 1'000'000; }

private:
    qint64 m_start = processorNs();
};
