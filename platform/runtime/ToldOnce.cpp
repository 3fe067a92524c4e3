/*
 * Keeps one set of keys for the whole process: first() adds a key and reports whether it was new,
 * and forget() takes it out again.
 */
#include "platform/runtime/ToldOnce.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace ToldOnce {

namespace {

struct Told {
    QMutex lock;
    QSet<QString> keys;
};

Told &told()
{
    static Told t;
    return t;
}

QString keyOf(const QString &what, const QString &path, const QByteArray &state)
{
    // Made absolute and cleaned, so that "a/../b.rtf" and "b.rtf" give one key.
    return what + u'\n' + QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + u'\n'
           + QString::fromLatin1(state.toHex());
}

} // namespace

bool first(const QString &what, const QString &path, const QByteArray &state)
{
    const QString key = keyOf(what, path, state);
    Told &t = told();
    const QMutexLocker locker(&t.lock);
    // Test and insert share one lock; otherwise two threads could both be first.
    if (t.keys.contains(key))
        return false;
    t.keys.insert(key);
    return true;
}

void forget(const QString &what, const QString &path)
{
    // Keys made with a state differ from this one and stay.
    const QString key = keyOf(what, path, {});
    Told &t = told();
    const QMutexLocker locker(&t.lock);
    t.keys.remove(key);
}

} // namespace ToldOnce
