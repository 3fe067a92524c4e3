/*
 * Creates objects by class name from plugins in one folder, and calls their methods by name.
 * CreateObject() asks each file's metadata whether it offers the class, loads the match through
 * ModuleFile and lets the plugin's factory make the object. Loaded plugins stay in a table for the
 * rest of the run, so a later request for the same path does not load it again. CallByName() works
 * on any QObject, fitting the arguments to the method's parameter types before the call.
 */
#include "platform/system/components.h"

#include "platform/runtime/AppError.h"
#include "platform/system/ComponentFactory.h"
#include "platform/system/ModuleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaMethod>
#include <QPluginLoader>

#include <algorithm>

namespace components {

namespace {

// Empty means no override: folder() then gives the components folder beside the program.
QString &folderOverride()
{
    static QString path;
    return path;
}

bool offersClass(const QJsonObject &metaData, const QString &progId)
{
    // Qt keeps the plugin's own JSON under "MetaData". Where a key is missing the lists come out
    // empty, and the answer is false.
    const QJsonObject meta = metaData.value(QStringLiteral("MetaData")).toObject();
    const QJsonArray classes = meta.value(QStringLiteral("classes")).toArray();
    for (const QJsonValue &name : classes) {
        // Class names are not case-sensitive, as the system registry's are not.
        if (name.toString().compare(progId, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

struct Plugin {
    QtPluginInstanceFunction instance = nullptr;
    QJsonObject metaData;
};

// The plugins this run loaded, by path; one that failed is not kept, so a
// plugin put back works without a restart.
QHash<QString, Plugin> &loadedPlugins()
{
    static QHash<QString, Plugin> plugins;
    return plugins;
}

// The plugin at path, loaded from the bytes the loader checked (Qt's own
// loader would open the path again); nullptr when it is none.
const Plugin *pluginAt(const QString &path)
{
    // The result points into the table, so use it before another plugin is inserted, which can
    // move the entries.
    const auto known = loadedPlugins().constFind(path);
    if (known != loadedPlugins().constEnd())
        return &*known;
    void *library = ModuleFile::open(path, nullptr);
    if (!library)
        return nullptr;
    const auto metaData = reinterpret_cast<QtPluginMetaDataFunction>(
        ModuleFile::function(library, "qt_plugin_query_metadata_v2", path, nullptr));
    const auto instance = reinterpret_cast<QtPluginInstanceFunction>(
        ModuleFile::function(library, "qt_plugin_instance", path, nullptr));
    if (!metaData || !instance)
        return nullptr;
    // The metadata kept is that of the loaded library, not what was read from the path earlier;
    // CreateObject() checks the class against it once more.
    return &*loadedPlugins().insert(path, Plugin{instance, QStaticPlugin(instance, metaData).metaData()});
}

QObject *createFrom(const Plugin &plugin, const QString &progId)
{
    // Null when the plugin's root object is no ComponentFactory; the search then goes on with the
    // next file.
    auto *factory = qobject_cast<ComponentFactory *>(plugin.instance());
    if (!factory)
        return nullptr;
    for (const QString &name : factory->classNames()) {
        // The factory gets its own spelling of the name, so create() need not ignore case itself.
        if (name.compare(progId, Qt::CaseInsensitive) == 0)
            return factory->create(name);
    }
    return nullptr;
}

[[noreturn]] void cannotCreate()
{
    Raise(ErrNo::CannotCreateObject);
}

// Invokable members (not slots, so deleteLater and friends stay out of reach).
QList<QMetaMethod> membersNamed(const QMetaObject *meta, const QString &member)
{
    // Includes inherited methods and overloads, base class first, as Qt numbers them.
    QList<QMetaMethod> found;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Method && m.access() == QMetaMethod::Public
            && QString::fromLatin1(m.name()).compare(member, Qt::CaseInsensitive) == 0)
            found.append(m);
    }
    return found;
}

} // namespace

void setFolder(const QString &path)
{
    folderOverride() = path;
}

QString folder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/components");
}

QObject *CreateObject(const QString &progId)
{
    const QDir dir(folder());
    if (progId.isEmpty() || !dir.exists())
        cannotCreate();
    // Files are tried in name order and the first that yields an object wins. One that cannot be
    // loaded or makes nothing is passed over, and the error comes only after the last.
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        // The file's metadata, read without loading it, picks the plugin;
        // what is created comes from the copy whose bytes were checked.
        if (!offersClass(QPluginLoader(dir.filePath(file)).metaData(), progId))
            continue;
        const Plugin *plugin = pluginAt(dir.filePath(file));
        if (!plugin || !offersClass(plugin->metaData, progId))
            continue;
        if (QObject *object = createFrom(*plugin, progId))
            return object;
    }
    cannotCreate();
}

QString MissingPlugin(const QString &progId)
{
    // The part before the first dot names the file: "Sheet.Table" gives libsheet.so.
    // CreateObject() does not depend on this naming, as it looks through all files.
    const QString library = progId.section(QLatin1Char('.'), 0, 0).toLower();
    const QString path = QDir(folder()).filePath(QStringLiteral("lib%1.so").arg(library));
    QString why = ModuleFile::damage(path);
    // A whole file leaves the class as the reason.
    if (why.isEmpty())
        why = QObject::tr("it offers no class %1").arg(progId);
    return path + QStringLiteral(": ") + why;
}

QVariant CallByName(QObject *object, const QString &member, const QVariantList &args)
{
    if (!object)
        Raise(91, QStringLiteral("Object variable or With block variable not set"));
    const QList<QMetaMethod> candidates = membersNamed(object->metaObject(), member);
    if (candidates.isEmpty())
        Raise(ErrNo::ObjectDoesNotSupport);
    // Only the number of arguments decides between overloads: the first with the right count is
    // taken, whatever its types.
    const auto match = std::find_if(candidates.begin(), candidates.end(), [&](const QMetaMethod &m) {
        return m.parameterCount() == args.size();
    });
    // Ten is the size of the arrays below and the number of arguments passed to invoke().
    if (match == candidates.end() || args.size() > 10)
        Raise(450, QStringLiteral("Wrong number of arguments or invalid property assignment"));
    const QMetaMethod method = *match;

    // A copy, since conversion changes the values in place. The generic arguments point into this
    // list, so it must not change size before the call.
    QVariantList values = args;
    // QGenericArgument keeps only a pointer to the type name: the names must outlive the call.
    QByteArray typeNames[10];
    QGenericArgument generic[10];
    for (int i = 0; i < values.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        QVariant &v = values[i];
        // A QVariant parameter takes the value as it is, even an empty one, with no conversion.
        if (type == QMetaType::fromType<QVariant>()) {
            generic[i] = QGenericArgument("QVariant", &v);
            continue;
        }
        if (!v.isValid())
            v = QVariant(type);   // an empty argument is the type's empty value
        else if (!v.convert(type))
            Raise(ErrNo::TypeMismatch);
        typeNames[i] = method.parameterTypeName(i);
        generic[i] = QGenericArgument(typeNames[i].constData(), v.constData());
    }

    const QMetaType returnType = method.returnMetaType();
    QVariant result;
    QGenericReturnArgument ret;
    // For a QVariant return the method writes straight into result. For other types result first
    // gets a default value of that type, whose storage the method fills. A void method leaves it
    // invalid.
    if (returnType == QMetaType::fromType<QVariant>())
        ret = QGenericReturnArgument("QVariant", &result);
    else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        ret = QGenericReturnArgument(method.typeName(), result.data());
    }
    // A direct call runs in this thread, so result is filled and the argument pointers are done
    // with when it returns.
    const bool ok = method.invoke(object, Qt::DirectConnection, ret, generic[0], generic[1],
                                  generic[2], generic[3], generic[4], generic[5], generic[6],
                                  generic[7], generic[8], generic[9]);
    if (!ok)
        Raise(ErrNo::ObjectDoesNotSupport);
    return result;
}

} // namespace components
