/*
 * Reaches the socket code through functions looked up by name in the network module, so even
 * asking whether TLS is available loads it.
 */
#include "platform/system/MailSocket.h"

#include "platform/system/LazyModule.h"
#include "platform/system/NetworkModule.h"

MailSocket *MailSocket::create(QString *error)
{
    QString why;
    const auto make = reinterpret_cast<NetworkModule::MailSocketFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::MailSocketSymbol, &why));
    if (!make && error)
        *error = NetworkModule::unloadedText(why);
    return make ? make() : nullptr;
}

bool MailSocket::sslAvailable()
{
    const auto available = reinterpret_cast<NetworkModule::SslAvailableFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::SslAvailableSymbol));
    // A module that cannot be loaded counts as no TLS.
    return available && available();
}
