#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

// The program's windows are single instances, loaded on first use and
// found by name. Unloading a window deletes it.
namespace Forms {

void registerForm(QWidget *form);
QWidget *find(const QString &name);
// Loaded windows, oldest first.
QList<QWidget *> loaded();
void unload(QWidget *form);
void unloadAll();

// The window of class T, created when it is not loaded. The window's
// objectName is its class name.
template<typename T>
T *get()
{
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    if (QWidget *w = find(name))
        return static_cast<T *>(w);
    T *form = new T();
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    registerForm(form);
    return form;
}

} // namespace Forms

// Names compare without regard to letter case.
bool IsFormLoaded(const QString &name);
