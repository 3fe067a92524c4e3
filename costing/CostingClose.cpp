/*
 * Closes a costing window step by step; a refusal stops the sequence before the unload and leaves
 * closeAccepted untouched.
 */
#include "costing/CostingClose.h"

#include "platform/controls/forms.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

namespace CostingClose {

bool Ask(const Steps &steps, int UnloadMode)
{
    steps.commitOpenEditor();
    int cancel = 0;
    steps.queryUnload(cancel, UnloadMode);
    if (cancel)
        return false;
    steps.unload();
    steps.closeAccepted = true;
    return true;
}

void CloseByUser(QWidget *window, QCloseEvent *event, const Steps &steps)
{
    if (!Ask(steps, kFromUser)) {
        event->ignore();
        return;
    }
    event->accept();
    // The window may be deleted before the timer fires; the guarded pointer is then null.
    QPointer<QWidget> self(window);
    QTimer::singleShot(0, [self] {
        if (self)
            Forms::unload(self);
    });
}

} // namespace CostingClose
