#include "platform/system/net.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace Net {

namespace {
FakeConnectionProbe *g_fake = nullptr;
ProbeTarget g_target;
}

ProbeTarget probeTarget()
{
    return g_target;
}

void setProbeTarget(const ProbeTarget &target)
{
    g_target = target;
}

bool probeConnection()
{
    if (g_fake) {
        ++g_fake->m_calls;
        return g_fake->m_online;
    }
    if (!QCoreApplication::instance() || g_target.host.isEmpty())
        return false;
    QTcpSocket socket;
    QEventLoop loop;
    bool online = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        online = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(g_target.timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToHost(g_target.host, g_target.port);
    if (!online && socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    socket.abort();
    return online;
}

FakeConnectionProbe::FakeConnectionProbe(bool online) : m_online(online), m_previous(g_fake)
{
    g_fake = this;
}

FakeConnectionProbe::~FakeConnectionProbe()
{
    g_fake = m_previous;
}

} // namespace Net
