/*
 * Creates transfers through a function looked up by name in the network module; a failed load
 * gives nullptr, and the caller may pass no error string.
 */
#include "platform/system/HttpTransfer.h"

#include "platform/system/LazyModule.h"
#include "platform/system/NetworkModule.h"

HttpTransfer *HttpTransfer::create(QObject *parent, QString *error)
{
    QString why;
    const auto make = reinterpret_cast<NetworkModule::TransferFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::TransferSymbol, &why));
    if (!make && error)
        *error = NetworkModule::unloadedText(why);
    return make ? make(parent) : nullptr;
}
