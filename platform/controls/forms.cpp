#include "platform/controls/forms.h"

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

void unload(QWidget *form)
{
    if (!form)
        return;
    registry().removeAll(form);
    form->hide();
    delete form;
}

void unloadAll()
{
    // Newest first, so a window that owns state read by an older one goes first.
    const QList<QWidget *> forms = loaded();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        unload(*it);
}

} // namespace Forms

bool IsFormLoaded(const QString &name)
{
    return Forms::find(name) != nullptr;
}
