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
    // Qt takes the first thread that asks for its thread data as the main
    // thread: this one must, before the worker does.
    QThread::currentThread();
    // A bus that must be started is started by a child process forked from
    // Qt's bus thread. Forked while another thread works, the child can stop
    // on a lock that thread held; so it is opened here, while this thread
    // waits and no other thread of the program runs yet, and while the
    // process is still small enough to fork cheaply.
    if (!reachableWithoutStart()) {
        QDBusConnection::sessionBus();
        return {};
    }
    try {
        return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
    } catch (const std::system_error &) {
        return {};   // no thread: the first use opens it, as without this
    }
}

} // namespace SessionBusAhead
