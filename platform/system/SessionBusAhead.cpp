#include "platform/system/SessionBusAhead.h"

#include <QDBusConnection>
#include <QThread>

namespace SessionBusAhead {

std::future<void> start()
{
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
