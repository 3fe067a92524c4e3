#include "platform/system/HttpTransfer.h"

#include "platform/system/LazyModule.h"
#include "platform/system/NetworkModule.h"

HttpTransfer *HttpTransfer::create(QObject *parent, QString *error)
{
    const auto make = reinterpret_cast<NetworkModule::TransferFunction>(
        LazyModule::resolve(NetworkModule::Name, NetworkModule::TransferSymbol, error));
    return make ? make(parent) : nullptr;
}
