/*
 * Tells the time and waits, going to the system for both unless a global pointer names a
 * FixedClock. While one is set, the moment it holds is the time, and a wait is recorded and added
 * to that moment. Each FixedClock saves the pointer it replaces and puts it back, so nested ones
 * must be destroyed in reverse order.
 */
#include "platform/runtime/clock.h"

#include "platform/runtime/NestedWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace Clock {

namespace {
FixedClock *g_fixed = nullptr;
}

QDateTime now()
{
    return g_fixed ? g_fixed->m_now : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void pause(int ms)
{
    if (g_fixed) {
        g_fixed->m_pauses.append(ms);
        g_fixed->m_now = g_fixed->m_now.addMSecs(ms);
        // A copy is called, so during may install another callback while it runs.
        if (const std::function<void(int)> during = g_fixed->m_during) {
            const NestedWait wait;
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                during(ms);
                // The quit is queued, so events that during posted to this thread at normal
                // priority are delivered before it.
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
            });
            loop.exec();
        }
        return;
    }
    if (ms <= 0 || !QCoreApplication::instance())
        return;
    const NestedWait wait;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void sleep(int ms)
{
    if (g_fixed) {
        g_fixed->m_pauses.append(ms);
        g_fixed->m_now = g_fixed->m_now.addMSecs(ms);
        return;
    }
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

FixedClock::FixedClock(const QDateTime &at) : m_now(at), m_previous(g_fixed)
{
    g_fixed = this;
}

FixedClock::~FixedClock()
{
    g_fixed = m_previous;
}

} // namespace Clock
