#pragma once

// A figure of time is a benchmark's, never a test's verdict: a busy or a
// quiet machine, or the sanitizers, move it. Every run prints it; only a run
// as a benchmark (TEGWELL_BENCH=1), with work large enough that each side of
// a ratio takes hundreds of milliseconds, holds it to its bound. What the
// code does (decodes, copies, conversions, rewrites) is what a test checks.

#include "support/Sanitized.h"

#include <QString>
#include <QtTest>

inline bool benchmarking()
{
    return qEnvironmentVariable("TEGWELL_BENCH") == QLatin1String("1");
}

// The size of the work: `usual` in the suite, `bench` as a benchmark.
template<typename T>
T benchSize(T usual, T bench)
{
    return benchmarking() ? bench : usual;
}

inline QString benchLine(const QString &what, double figure, double bound)
{
    return QStringLiteral("%1: %2 (bound %3%4)")
        .arg(what)
        .arg(figure, 0, 'f', 2)
        .arg(bound, 0, 'f', 2)
        .arg(benchmarking() ? QString() : QStringLiteral(", held with TEGWELL_BENCH=1"));
}

// Prints the figure; as a benchmark, fails the test when it is over its bound.
#define BENCH_FIGURE(what, figure, bound)                                                   \
    do {                                                                                    \
        const double benchFigure_ = double(figure), benchBound_ = double(bound);           \
        const QString benchText_ = benchLine(QString(what), benchFigure_, benchBound_);   \
        qInfo("%s", qPrintable(benchText_));                                                \
        if (benchmarking())                                                                 \
            QVERIFY2(benchFigure_ <= benchBound_, qPrintable(benchText_));                  \
    } while (false)

// A guard against work gone wrong by an order (a pass over the input for
// each line, a hang): processor time, held in every run, its bound many
// times what the work takes under the sanitizers on a loaded machine.
// Prints the figure so that the margin can be seen.
#define PROCESSOR_GUARD(what, ms, boundMs)                                                   \
    do {                                                                                     \
        const qint64 guardMs_ = qint64(ms), guardBound_ = qint64(boundMs);                   \
        const QString guardText_ = QStringLiteral("%1: %2 ms of processor time (guard %3 ms)") \
                                       .arg(QString(what))                                   \
                                       .arg(guardMs_)                                        \
                                       .arg(guardBound_);                                    \
        qInfo("%s", qPrintable(guardText_));                                                 \
        QVERIFY2(guardMs_ < guardBound_, qPrintable(guardText_));                            \
    } while (false)
