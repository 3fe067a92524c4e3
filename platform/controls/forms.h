#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>

// The program's windows are single instances, loaded on first use and
// found by name. Unloading a window takes it out of the registry at once
// and deletes it; when code may still be running for it, it is only hidden
// then and deleted once that code has returned (see Delivery and
// NestedWait). Everything here belongs to the GUI thread.
namespace Forms {

void registerForm(QWidget *form);
// A window being built (by get) is found too, so that its own load finds
// it instead of building a second one.
QWidget *find(const QString &name);
// Loaded windows, oldest first, each guarded: one that an unload on the
// way deletes reads null. A window still being built is not listed: no
// unload of them all reaches a window under its own constructor.
QList<QPointer<QWidget>> loaded();
// Whether form is registered and not unloaded since.
bool isLoaded(const QWidget *form);
void unload(QWidget *form);
void unloadAll();
// The end of the run: every window still loaded runs its unload code,
// without a question, and is deleted; a failing unload code is handed to
// failed and the other windows still go. Windows still waiting to be
// deleted go too.
void endRun(const std::function<void(const std::exception &)> &failed = {});

// An event on its way to receiver on the GUI thread, for as long as the
// object lives (one made on another thread marks nothing). The application
// object marks every event so. A window unloaded while an event of its own
// (or of one of its children, menus included) is being delivered is only
// hidden then, and deleted once that event has returned: deleting it under
// its event would pull the control out from under the code that handles
// it. The same holds for every window while a nested event loop runs (a
// NestedWait, or any event loop started under an event): the code that
// waits in it may belong to any window, and comes back to it afterwards.
class Delivery {
public:
    explicit Delivery(QObject *receiver);
    ~Delivery();
    Delivery(const Delivery &) = delete;
    Delivery &operator=(const Delivery &) = delete;

private:
    bool m_tracked;
};
// Whether an event of form or of a child of it is being delivered.
bool underOwnEvent(const QObject *form);
// Whether a window unloaded now would have to wait to be deleted: an event
// of its own is being delivered, a nested event loop runs, or it is still
// being built.
bool deletionWaits(const QWidget *form);
// For the application object, before it delivers a deferred delete (a
// deleteLater, a close of a window that deletes itself on close): true
// when object is a window whose deletion has to wait as above. The window
// is then hidden, leaves the registry and is deleted later; the event is
// to be dropped.
bool holdDeletion(QObject *object);
// Windows unloaded and hidden that still wait to be deleted.
int waitingToGo();

// A command of a window that waits in an event loop (a notice, a DoEvents,
// a progress loop) goes on with the window's state afterwards. A close of
// the window asked for meanwhile is held: the close event is ignored, and
// the window is closed again, through its own close and its questions,
// once the command has returned. A command is an event of the window or of
// a child of it being delivered, or a Command scope for it.
class Command {
public:
    // Code of another window working on form (the address book filling the
    // estimate) is form's command too for the scope's life.
    explicit Command(QWidget *form);
    ~Command();
    Command(const Command &) = delete;
    Command &operator=(const Command &) = delete;

private:
    bool m_tracked;
};
// Called first by a window's closeEvent: true when a command of form, or of
// a loaded window named in alsoFor (the windows its close takes down, whose
// commands come back to it), waits now; the event is then ignored and the
// close follows the command.
bool holdCloseForCommand(QWidget *form, QEvent *event, const QStringList &alsoFor = {});
// Whether a command of form waits now in an event loop begun under it.
bool commandWaits(const QWidget *form);

// The building of a window of class meta by get: a window of that class
// registered meanwhile (by its own constructor) is found but not loaded
// until built() says it is whole; an unload asked for meanwhile follows then.
class Building {
public:
    explicit Building(const QMetaObject *meta);
    ~Building();
    Building(const Building &) = delete;
    Building &operator=(const Building &) = delete;
    void built(QWidget *form);

private:
    const QMetaObject *m_meta;
    bool m_open = true;
};

// The window of class T, created when it is not loaded. The window's
// objectName is its class name. It is registered only once its constructor
// has returned.
template<typename T>
T *get()
{
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    if (QWidget *w = find(name))
        return static_cast<T *>(w);
    Building building(&T::staticMetaObject);
    T *form = new T();
    if (form->objectName().isEmpty())
        form->setObjectName(name);
    building.built(form);
    return form;
}

} // namespace Forms

// Names compare without regard to letter case.
bool IsFormLoaded(const QString &name);
