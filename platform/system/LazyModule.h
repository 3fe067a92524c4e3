#pragma once

#include <QFunctionPointer>
#include <QString>

// Code the first window does not need is kept in modules beside the core
// library and loaded when it is first used, so that the start does not map
// and relocate it: the keyring (with its D-Bus client) when a secret is first
// read or kept, the update's signature check when an update is checked, the
// network when mail, a fetch or the connection check first needs it, Qt's
// print support when something is first printed, previewed or set up.
namespace LazyModule {

// The C function `symbol` of module `name` (lib<name>.so in the core
// library's folder); nullptr, with words that name the file in *error, when
// the module is missing or damaged or lacks the function. A loaded module
// stays loaded; one that failed is looked for again at the next call.
QFunctionPointer resolve(const char *name, const char *symbol, QString *error = nullptr);

// True when the module has been loaded by this run.
bool isLoaded(const char *name);

} // namespace LazyModule
