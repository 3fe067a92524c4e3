#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Objects created by class name from the component plugins in the program
// folder's "components" folder, and their members called by name.
namespace components {

// The folder searched for plugins; empty restores the program's own.
void setFolder(const QString &folder);
QString folder();

// A new object the caller owns. Raises error 429 when no plugin offers the
// class or the plugin cannot be loaded.
QObject *CreateObject(const QString &progId);

// For a user told that a class could not be created: the plugin file it
// belongs in (lib<library>.so for "Library.Class", in folder()) and why
// that file gave none, e.g. "/opt/tegwell/components/libwirebox.so: No
// such file or directory".
QString MissingPlugin(const QString &progId);

// Calls the invokable member of that name (any case) taking args.size()
// arguments, converting each argument to the parameter's type. Raises 438
// for an unknown member, 450 for a wrong argument count, 13 when an argument
// cannot be converted. A member without a result gives an invalid QVariant.
QVariant CallByName(QObject *object, const QString &member, const QVariantList &args = {});

} // namespace components

using components::CallByName;
using components::CreateObject;
