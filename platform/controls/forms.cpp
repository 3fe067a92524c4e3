#include "platform/controls/forms.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/runtime/NestedWait.h"

#include <QCoreApplication>
#include <QThread>

#include <utility>

namespace Forms {

namespace {

struct Entry {
    QPointer<QWidget> form;
    bool building = false;        // registered by its constructor, not yet whole
    bool unloadWhenBuilt = false; // an unload was asked for meanwhile
};

// All of this is the GUI thread's: the application object marks events of
// other threads with nothing.
QList<Entry> &registry()
{
    static QList<Entry> forms;
    return forms;
}

// The classes get is building, innermost last.
QList<const QMetaObject *> &building()
{
    static QList<const QMetaObject *> classes;
    return classes;
}

struct Deliveries {
    // The receivers of the events being delivered, outermost first, and
    // how deep in waits each began.
    QList<QPointer<QObject>> receivers;
    QList<int> depths;
    // The thread's event-loop level when the outermost of them began: a
    // deeper level under it is an event loop that code under an event runs.
    int baseLevel = 0;
};

Deliveries &deliveries()
{
    static Deliveries d;
    return d;
}

// Command scopes opened by other windows' code, and how deep in waits each began.
struct Scope {
    QPointer<QWidget> form;
    int depth = 0;
};

QList<Scope> &scopes()
{
    static QList<Scope> list;
    return list;
}

// Windows whose close waits for a command of theirs, or of the windows
// named with it, to return.
struct HeldClose {
    QPointer<QWidget> form;
    QStringList alsoFor;
};

QList<HeldClose> &closesHeld()
{
    static QList<HeldClose> forms;
    return forms;
}

bool commandsWait(const QWidget *form, const QStringList &alsoFor)
{
    if (commandWaits(form))
        return true;
    for (const QString &name : alsoFor)
        if (commandWaits(find(name)))
            return true;
    return false;
}

// Unloaded windows, hidden, that wait to be deleted.
QList<QPointer<QWidget>> &held()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

void prune()
{
    registry().removeIf([](const Entry &e) { return e.form.isNull(); });
}

Entry *entryOf(const QWidget *form)
{
    for (Entry &e : registry())
        if (e.form == form)
            return &e;
    return nullptr;
}

void leaveRegistry(const QWidget *form)
{
    registry().removeIf([form](const Entry &e) { return e.form == form; });
}

bool isHeld(const QWidget *form)
{
    return form && held().contains(form);
}

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// Event loops and waits running on the GUI thread, one inside the other:
// a processEvents wait adds none of Qt's loop levels.
int waitDepth()
{
    return loopLevel() + NestedWait::depth();
}

bool inside(const QObject *object, const QObject *form)
{
    for (const QObject *o = object; o; o = o->parent())
        if (o == form)
            return true;
    return false;
}

// The held closes whose commands have returned happen now, each as a
// close of its own once the code that runs now has returned too.
void releaseCloses()
{
    QList<HeldClose> &forms = closesHeld();
    if (forms.isEmpty())
        return;
    QList<QPointer<QWidget>> ready;
    forms.removeIf([&](const HeldClose &h) {
        if (!h.form)
            return true;
        if (commandsWait(h.form, h.alsoFor))
            return false;
        ready.append(h.form);
        return true;
    });
    for (const QPointer<QWidget> &w : std::as_const(ready))
        QMetaObject::invokeMethod(
            w.data(),
            [w] {
                // One the command closed or hid meanwhile is not closed twice.
                if (w && !isHeld(w) && w->isVisible())
                    w->close();
            },
            Qt::QueuedConnection);
}

// An event loop runs under an event being delivered: a box, a dialog, a
// wait whose code may be any window's.
bool nestedLoopUnderAnEvent()
{
    const Deliveries &d = deliveries();
    return !d.receivers.isEmpty() && loopLevel() > d.baseLevel;
}

bool related(const QObject *a, const QObject *b)
{
    for (const QObject *o = a; o; o = o->parent())
        if (o == b)
            return true;
    for (const QObject *o = b; o; o = o->parent())
        if (o == a)
            return true;
    return false;
}

bool beingBuilt(const QWidget *form)
{
    for (const Entry &e : registry())
        if (e.building && e.form && related(e.form, form))
            return true;
    return false;
}

void hold(QWidget *form)
{
    if (!held().contains(form))
        held().append(form);
}

// Deletes (once the event loop is back at the level of the code that runs
// now) every held window that nothing runs for any more.
void sweep()
{
    QList<QPointer<QWidget>> &forms = held();
    if (forms.isEmpty())
        return;
    QList<QWidget *> free;
    forms.removeIf([&](const QPointer<QWidget> &w) {
        if (!w)
            return true;
        if (deletionWaits(w))
            return false;
        free.append(w);
        return true;
    });
    for (QWidget *w : free)
        w->deleteLater();
}

const bool sweepsAfterWaits = [] {
    NestedWait::setEndedHook(&sweep);
    return true;
}();

void forget(QWidget *form)
{
    leaveRegistry(form);
    form->hide();
    if (deletionWaits(form))
        hold(form);
    else
        delete form;
}

} // namespace

Delivery::Delivery(QObject *receiver) : m_tracked(NestedWait::onGuiThread())
{
    if (!m_tracked)
        return;
    Deliveries &d = deliveries();
    if (d.receivers.isEmpty())
        d.baseLevel = loopLevel();
    d.receivers.append(receiver);
    d.depths.append(waitDepth());
}

Delivery::~Delivery()
{
    if (!m_tracked)
        return;
    deliveries().receivers.removeLast();
    deliveries().depths.removeLast();
    sweep();
    releaseCloses();
}

Command::Command(QWidget *form) : m_tracked(NestedWait::onGuiThread())
{
    if (m_tracked)
        scopes().append({form, waitDepth()});
}

Command::~Command()
{
    if (!m_tracked)
        return;
    scopes().removeLast();
    releaseCloses();
}

bool commandWaits(const QWidget *form)
{
    if (!form || !NestedWait::onGuiThread())
        return false;
    const int now = waitDepth();
    const Deliveries &d = deliveries();
    for (qsizetype i = 0; i < d.receivers.size(); ++i)
        if (d.depths.at(i) < now && inside(d.receivers.at(i), form))
            return true;
    for (const Scope &s : std::as_const(scopes()))
        if (s.form == form && s.depth < now)
            return true;
    return false;
}

bool holdCloseForCommand(QWidget *form, QEvent *event, const QStringList &alsoFor)
{
    if (!commandsWait(form, alsoFor))
        return false;
    event->ignore();
    for (const HeldClose &h : std::as_const(closesHeld()))
        if (h.form == form)
            return true;
    closesHeld().append({form, alsoFor});
    return true;
}

bool underOwnEvent(const QObject *form)
{
    if (!form)
        return false;
    for (const QPointer<QObject> &receiver : std::as_const(deliveries().receivers))
        for (const QObject *o = receiver.data(); o; o = o->parent())
            if (o == form)
                return true;
    return false;
}

bool deletionWaits(const QWidget *form)
{
    if (!form || !NestedWait::onGuiThread())
        return false;
    return underOwnEvent(form) || NestedWait::running() || nestedLoopUnderAnEvent() || beingBuilt(form);
}

bool holdDeletion(QObject *object)
{
    if (!object || !object->isWidgetType() || !NestedWait::onGuiThread())
        return false;
    auto *w = static_cast<QWidget *>(object);
    // Qt's own passing windows (menus, tips) are none of the program's.
    const Qt::WindowType type = w->windowType();
    if (!w->isWindow() || type == Qt::Popup || type == Qt::ToolTip)
        return false;
    if (!deletionWaits(w))
        return false;
    leaveRegistry(w);
    w->hide();
    hold(w);
    return true;
}

int waitingToGo()
{
    held().removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    return int(held().size());
}

Building::Building(const QMetaObject *meta) : m_meta(meta)
{
    building().append(meta);
}

Building::~Building()
{
    if (m_open)
        building().removeOne(m_meta);
}

void Building::built(QWidget *form)
{
    building().removeOne(m_meta);
    m_open = false;
    prune();
    Entry *e = entryOf(form);
    if (!e) {
        registry().append({form});
        return;
    }
    e->building = false;
    if (!e->unloadWhenBuilt)
        return;
    // Unloaded while it was being built: the caller still gets it, and it
    // goes once the code that asked for it has returned.
    if (auto *code = dynamic_cast<UnloadCode *>(form))
        code->runUnloadCode();
    leaveRegistry(form);
    form->hide();
    hold(form);
    sweep();
}

void registerForm(QWidget *form)
{
    prune();
    if (!form || entryOf(form))
        return;
    Entry e{form};
    e.building = building().contains(form->metaObject());
    registry().append(e);
}

QWidget *find(const QString &name)
{
    prune();
    for (const Entry &e : std::as_const(registry())) {
        if (e.form->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return e.form;
    }
    return nullptr;
}

QList<QPointer<QWidget>> loaded()
{
    prune();
    QList<QPointer<QWidget>> out;
    for (const Entry &e : std::as_const(registry()))
        if (!e.building)
            out.append(e.form);
    return out;
}

bool isLoaded(const QWidget *form)
{
    return form && entryOf(form);
}

bool tryUnload(QWidget *form)
{
    if (!form || isHeld(form))
        return true;
    if (Entry *e = entryOf(form); e && e->building) {
        // Its constructor is still running: it goes once it is whole.
        e->unloadWhenBuilt = true;
        form->hide();
        return true;
    }
    const QPointer<QWidget> guard(form);
    // Its questions and unload code may wait (a save's notice): a close
    // asked meanwhile follows them, and finds the window gone or kept.
    const Command unloading(form);
    const bool registered = isLoaded(form);
    // Unloaded by its own answer or unload code meanwhile.
    const auto went = [&] { return !guard || isHeld(guard) || (registered && !isLoaded(guard)); };
    if (auto *query = dynamic_cast<UnloadQuery *>(form)) {
        const bool mayGo = query->queryUnloadByCode();
        if (went())
            return true;
        if (!mayGo)
            return false;
    } else if (auto *code = dynamic_cast<UnloadCode *>(form)) {
        code->runUnloadCode();
        if (went())
            return true;
    }
    forget(form);
    return true;
}

bool tryUnloadAll()
{
    // Newest first, so a window that owns state read by an older one goes
    // first. Each is guarded: an earlier unload may take a later window.
    const QList<QPointer<QWidget>> forms = loaded();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        const QPointer<QWidget> &w = *it;
        if (w && isLoaded(w) && !tryUnload(w))
            return false;
    }
    return true;
}

void unload(QWidget *form)
{
    tryUnload(form);
}

void unloadAll()
{
    tryUnloadAll();
}

void endRun(const std::function<void(const std::exception &)> &failed)
{
    const QList<QPointer<QWidget>> forms = loaded();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        const QPointer<QWidget> w = *it;
        if (!w || !isLoaded(w))
            continue;
        if (auto *code = dynamic_cast<UnloadCode *>(w.data())) {
            try {
                code->runUnloadCode();
            } catch (const std::exception &e) {
                // One window's failure leaves the others their unload code.
                if (failed)
                    failed(e);
            }
        }
        if (w && isLoaded(w))
            forget(w);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The run is over: what still waited to go goes now.
    const QList<QPointer<QWidget>> rest = std::exchange(held(), {});
    for (const QPointer<QWidget> &w : rest)
        delete w.data();
}

} // namespace Forms

bool IsFormLoaded(const QString &name)
{
    return Forms::find(name) != nullptr;
}
