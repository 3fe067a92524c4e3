#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

// The program's windows are single instances, loaded on first use and
// found by name. Unloading a window takes it out of the registry at once
// and deletes it.
namespace Forms {

void registerForm(QWidget *form);
QWidget *find(const QString &name);
// Loaded windows, oldest first.
QList<QWidget *> loaded();
void unload(QWidget *form);
void unloadAll();
// The end of the run: every window still loaded runs its unload code,
// without a question, and is deleted; a failing unload code is handed to
// failed and the other windows still go.
void endRun(const std::function<void(const std::exception &)> &failed = {});

// An event on its way to receiver, for as long as the object lives. A
// window unloaded while an event of its own (or of one of its children,
// menus included) is being delivered is only hidden then, and deleted once
// the event loop is back: deleting it under its event would pull the
// control out from under the code that handles it. The application object
// marks every event so.
class Delivery {
public:
    explicit Delivery(QObject *receiver);
    ~Delivery();
    Delivery(const Delivery &) = delete;
    Delivery &operator=(const Delivery &) = delete;
};
// Whether an event of form or of a child of it is being delivered.
bool underOwnEvent(const QObject *form);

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
