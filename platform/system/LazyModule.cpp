#include "platform/system/LazyModule.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <dlfcn.h>

#include <memory>

namespace LazyModule {
namespace {

// The folder of the library this code is in: the program and the tests run
// from different folders and share the core library.
QString coreFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&coreFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

QHash<QString, std::shared_ptr<QLibrary>> &modules()
{
    static QHash<QString, std::shared_ptr<QLibrary>> loaded;
    return loaded;
}

} // namespace

QFunctionPointer resolve(const char *name, const char *symbol, QString *error)
{
    const QString key = QString::fromLatin1(name);
    std::shared_ptr<QLibrary> &library = modules()[key];
    if (!library) {
        library = std::make_shared<QLibrary>(coreFolder() + QStringLiteral("/lib") + key + QStringLiteral(".so"));
    }
    QFunctionPointer function = library->resolve(symbol);
    if (!function && error)
        *error = library->errorString();
    return function;
}

bool isLoaded(const char *name)
{
    const auto it = modules().constFind(QString::fromLatin1(name));
    return it != modules().constEnd() && it.value()->isLoaded();
}

} // namespace LazyModule
