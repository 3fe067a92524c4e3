#include "weblib/WireLine.h"

#include "platform/system/ModuleFile.h"

namespace Wirebox {

namespace {

// The network part beside the plugin, by its full path: nothing else of the
// same name, wherever the system looks for libraries, stands in for it.
QString networkPartPath()
{
    static const QString folder = ModuleFile::folderOf(reinterpret_cast<const void *>(&networkPartPath));
    return folder + QLatin1Char('/') + QLatin1String(kNetworkPart);
}

// Loaded once and kept; a part missing or damaged is tried again next time.
OpenLineFunction openLineFunction(QString *error)
{
    static OpenLineFunction function = nullptr;
    if (function)
        return function;
    const QString path = networkPartPath();
    if (void *part = ModuleFile::open(path, error))
        function = reinterpret_cast<OpenLineFunction>(ModuleFile::function(part, kOpenLineSymbol, path, error));
    return function;
}

} // namespace

std::unique_ptr<WireLine> WireLine::open(const Events &events, QString *error)
{
    const OpenLineFunction make = openLineFunction(error);
    return std::unique_ptr<WireLine>(make ? make(&events) : nullptr);
}

} // namespace Wirebox
