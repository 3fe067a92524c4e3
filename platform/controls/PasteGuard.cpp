#include "platform/controls/PasteGuard.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool editable(const QWidget *w)
{
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return !p->isReadOnly();
    return false;
}

// The editor a key (on the editor) or a mouse or drop (on its viewport)
// is meant for, when it takes pastes.
QAbstractScrollArea *editorOf(QObject *watched)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return nullptr;
    if (editable(w))
        return static_cast<QAbstractScrollArea *>(w);
    auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
    return area && area->viewport() == w && editable(area) ? area : nullptr;
}

// The clipboard a paste key reads: Ctrl+Shift+Insert takes the X selection,
// as the text control decides it.
QClipboard::Mode modeOf(const QKeyEvent *key)
{
    const bool selection = key->key() == Qt::Key_Insert
        && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
        && QGuiApplication::clipboard()->supportsSelection();
    return selection ? QClipboard::Selection : QClipboard::Clipboard;
}

bool refusedKey(QObject *watched, const QKeyEvent *key)
{
    return editorOf(watched) && key->matches(QKeySequence::Paste) && PasteGuard::clipboardHoldsNothing(modeOf(key));
}

bool refusedMiddleClick(QObject *watched, const QMouseEvent *mouse)
{
    return mouse->button() == Qt::MiddleButton && editorOf(watched)
        && QGuiApplication::clipboard()->supportsSelection()
        && PasteGuard::clipboardHoldsNothing(QClipboard::Selection);
}

// A text box's own menu enabled its Paste when it opened; the clipboard's
// owner may have ended since. Checked again before the menu takes a choice.
void recheckMenuPaste(QObject *watched)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return;
    auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"), Qt::FindDirectChildrenOnly);
    if (paste && paste->isEnabled() && PasteGuard::clipboardHoldsNothing())
        paste->setEnabled(false);
}

} // namespace

void PasteGuard::install()
{
    auto *app = QCoreApplication::instance();
    if (!app || app->findChild<PasteGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new PasteGuard(app));
}

bool PasteGuard::holdsNothing(const QMimeData *data)
{
    return !data || data->formats().isEmpty();
}

bool PasteGuard::clipboardHoldsNothing(QClipboard::Mode mode)
{
    return holdsNothing(QGuiApplication::clipboard()->mimeData(mode));
}

bool PasteGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        recheckMenuPaste(watched);
        return refusedKey(watched, static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonRelease:
        recheckMenuPaste(watched);
        return refusedMiddleClick(watched, static_cast<QMouseEvent *>(event));
    case QEvent::Drop:
        // Qt refuses such a drop itself today; a box that takes more kinds
        // of data than Qt's own must not pass it on either.
        return editorOf(watched) && holdsNothing(static_cast<QDropEvent *>(event)->mimeData());
    default:
        return false;
    }
}
