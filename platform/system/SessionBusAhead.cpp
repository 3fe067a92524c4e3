#include "platform/system/SessionBusAhead.h"

#include <QDBusConnection>
#include <QThread>

namespace SessionBusAhead {

bool reachableWithoutStart()
{
    // Unnamed, the bus library asks the desktop to start one.
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return !address.isEmpty() && !address.contains("autolaunch:");
}

std::future<void> start()
{
    // A bus that must be started is started by a child process forked from
    // the worker; forked while this thread works, the child can stop on a
    // lock this thread held. That bus is left to its first use, as without this.
    if (!reachableWithoutStart())
        return {};
    // Qt takes the first thread that asks for its thread data as the main
    // thread: this one must, before the worker does.
    QThread::currentThread();
    try {
        return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error &) {
        return {};   // no thread: the first use opens it, as without this
    }
}

} // namespace SessionBusAhead
