/*
 * Counts the waits alive on the GUI thread, one per object, and calls the hook when the outermost
 * ends.
 */
#include "platform/runtime/NestedWait.h"

#include <QCoreApplication>
#include <QThread>

namespace {
// Touched on the GUI thread only.
int g_running = 0;
void (*g_endedHook)() = nullptr;
} // namespace

bool NestedWait::onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The answer is kept in m_counted, so that the destructor takes back exactly what was added here.
NestedWait::NestedWait() : m_counted(onGuiThread())
{
    if (m_counted)
        ++g_running;
}

NestedWait::~NestedWait()
{
    if (!m_counted)
        return;
    if (--g_running == 0 && g_endedHook)
        g_endedHook();
}

bool NestedWait::running()
{
    return g_running > 0;
}

int NestedWait::depth()
{
    return g_running;
}

void NestedWait::setEndedHook(void (*hook)())
{
    g_endedHook = hook;
}
