/*
 * Answers the connection check through a function looked up in a library loaded at run time,
 * unless a living fake answers first. Fakes form a stack through m_previous, so they must be
 * destroyed in reverse order of creation.
 */
#include "platform/system/net.h"

#include "platform/system/LazyModule.h"
#include "platform/system/NetworkModule.h"

#include <QCoreApplication>

namespace Net {

namespace {
FakeConnectionProbe *g_fake = nullptr;
} // namespace

bool probeConnection()
{
    if (g_fake) {
        ++g_fake->m_calls;
        return g_fake->m_online;
    }
    // Without an application object the answer is no, before the library is even looked up.
    if (!QCoreApplication::instance())
        return false;
    const auto connected = reinterpret_cast<NetworkModule::ConnectedFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::ConnectedSymbol));
    return connected && connected();
}

QString supportMissingText()
{
    if (g_fake)
        return QString();
    QString why;
    if (LazyModule::resolve(NetworkModule::Name, NetworkModule::ConnectedSymbol, &why))
        return QString();
    return NetworkModule::unloadedText(why);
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
