#include "platform/system/LazyModule.h"

#include "platform/system/ModuleFile.h"

#include <QHash>

namespace LazyModule {
namespace {

// The modules loaded by this run; a module that failed is not kept, so the
// next use reads its file again (a module put back works without a restart).
QHash<QString, void *> &modules()
{
    static QHash<QString, void *> loaded;
    return loaded;
}

// Where the module is looked for: beside the library this code is in, as
// the program and the tests run from different folders and share it.
QString pathOf(const QString &name)
{
    static const QString folder = ModuleFile::folderOf(reinterpret_cast<const void *>(&pathOf));
    return folder + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

} // namespace

QFunctionPointer resolve(const char *name, const char *symbol, QString *error)
{
    const QString key = QString::fromLatin1(name);
    const QString path = pathOf(key);
    void *library = modules().value(key);
    if (!library) {
        library = ModuleFile::open(path, error);
        if (!library)
            return nullptr;
        modules().insert(key, library);
    }
    return reinterpret_cast<QFunctionPointer>(ModuleFile::function(library, symbol, path, error));
}

bool isLoaded(const char *name)
{
    return modules().contains(QString::fromLatin1(name));
}

} // namespace LazyModule
