#include "platform/system/MailSocket.h"

#include "platform/system/LazyModule.h"
#include "platform/system/NetworkModule.h"

MailSocket *MailSocket::create(QString *error)
{
    const auto make = reinterpret_cast<NetworkModule::MailSocketFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::MailSocketSymbol, error));
    return make ? make() : nullptr;
}

bool MailSocket::sslAvailable()
{
    const auto available = reinterpret_cast<NetworkModule::SslAvailableFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::SslAvailableSymbol));
    return available && available();
}
