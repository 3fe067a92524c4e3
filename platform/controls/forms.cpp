#include "platform/controls/forms.h"
#include "platform/controls/UnloadQuery.h"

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
} // namespace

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
    if (auto *query = dynamic_cast<UnloadQuery *>(form)) {
        const QPointer<QWidget> guard(form);
        const bool mayGo = query->queryUnloadByCode();
        if (!guard)
            return true; // it went while it was asked
        if (!mayGo)
            return false;
    }
    registry().removeAll(form);
    form->hide();
    delete form;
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

} // namespace Forms

bool IsFormLoaded(const QString &name)
{
    return Forms::find(name) != nullptr;
}
