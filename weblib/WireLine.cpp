#include "weblib/WireLine.h"

#include <dlfcn.h>

namespace Wirebox {

namespace {

// Loaded once and kept; a failed load is tried again next time. The plugin
// finds its network part beside itself (its run path is its own folder).
OpenLineFunction openLineFunction(QString *error)
{
    static OpenLineFunction function = nullptr;
    if (function)
        return function;
    void *part = ::dlopen(kNetworkPart, RTLD_NOW | RTLD_LOCAL);
    if (part)
        function = reinterpret_cast<OpenLineFunction>(::dlsym(part, kOpenLineSymbol));
    if (!function && error)
        *error = QString::fromLocal8Bit(::dlerror());
    return function;
}

} // namespace

std::unique_ptr<WireLine> WireLine::open(const Events &events, QString *error)
{
    const OpenLineFunction make = openLineFunction(error);
    return std::unique_ptr<WireLine>(make ? make(&events) : nullptr);
}

} // namespace Wirebox
