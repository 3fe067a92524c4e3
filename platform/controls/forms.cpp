#include "platform/controls/forms.h"
#include "platform/controls/UnloadQuery.h"

#include <QCoreApplication>

namespace Forms {

namespace {
QList<QPointer<QWidget>> &registry()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

void prune()
{
    registry().removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
}

// The receivers of the events being delivered, outermost first.
QList<QPointer<QObject>> &deliveries()
{
    static QList<QPointer<QObject>> receivers;
    return receivers;
}

void forget(QWidget *form)
{
    registry().removeAll(form);
    form->hide();
    if (underOwnEvent(form))
        form->deleteLater();
    else
        delete form;
}
} // namespace

Delivery::Delivery(QObject *receiver)
{
    deliveries().append(receiver);
}

Delivery::~Delivery()
{
    deliveries().removeLast();
}

bool underOwnEvent(const QObject *form)
{
    if (!form)
        return false;
    for (const QPointer<QObject> &receiver : deliveries())
        for (const QObject *o = receiver.data(); o; o = o->parent())
            if (o == form)
                return true;
    return false;
}

void registerForm(QWidget *form)
{
    prune();
    if (form && !registry().contains(form))
        registry().append(form);
}

QWidget *find(const QString &name)
{
    prune();
    for (const QPointer<QWidget> &p : registry()) {
        if (p->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return nullptr;
}

QList<QWidget *> loaded()
{
    prune();
    QList<QWidget *> out;
    for (const QPointer<QWidget> &p : registry())
        out.append(p);
    return out;
}

bool tryUnload(QWidget *form)
{
    if (!form)
        return true;
    const QPointer<QWidget> guard(form);
    const bool registered = registry().contains(form);
    // Unloaded by its own answer or unload code meanwhile.
    const auto went = [&] { return !guard || (registered && !registry().contains(guard)); };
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
    // Newest first, so a window that owns state read by an older one goes first.
    const QList<QWidget *> forms = loaded();
    QList<QPointer<QWidget>> order;
    for (QWidget *w : forms)
        order.prepend(w);
    for (const QPointer<QWidget> &w : order) {
        if (w && !tryUnload(w))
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
    const QList<QWidget *> forms = loaded();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
        const QPointer<QWidget> w(*it);
        if (!w || !registry().contains(w))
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
        if (w)
            forget(w);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Forms

bool IsFormLoaded(const QString &name)
{
    return Forms::find(name) != nullptr;
}
