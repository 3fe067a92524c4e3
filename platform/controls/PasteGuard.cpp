#include "platform/controls/PasteGuard.h"

#include "platform/controls/LongRunWrap.h"
#include "platform/controls/TextBox.h"
#include "platform/system/msgbox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

const char *const kBoundByBox = "tegwellPasteBoundByBox";
const char *const kAsPasted = "tegwellPasteAsPasted";

bool editable(const QWidget *w)
{
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return !p->isReadOnly();
    if (auto *l = qobject_cast<const QLineEdit *>(w))
        return !l->isReadOnly();
    return false;
}

// The box a key (on the box, or on a combo box that hands it to its line),
// or a mouse or drop (on an editor's viewport) is meant for, when it takes
// pastes.
QWidget *boxOf(QObject *watched)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    if (w && editable(w))
        return w;
    auto *area = w ? qobject_cast<QAbstractScrollArea *>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w && editable(area) ? area : nullptr;
}

QTextDocument *documentOf(QObject *box)
{
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return rich->document();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->document();
    return nullptr;
}

// An editor lays out what it holds within a few seconds, a long run of
// text without a blank or line break too; it is watched from before it
// shows, and again before a paste (its document may have been replaced).
void watchLongRuns(QObject *box)
{
    LongRunWrap::attach(documentOf(box));
}

// A multi-line text box saves a line break as two characters and holds
// at most its MaxLength of them.
TextBox *textBoxOfLines(QWidget *box)
{
    auto *owner = qobject_cast<TextBox *>(box->parentWidget());
    return owner && qobject_cast<QPlainTextEdit *>(box) && owner->MaxLength() > 0 ? owner : nullptr;
}

qsizetype savedLength(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.size() + text.count(QLatin1Char('\n'));
}

qsizetype holdsOf(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return std::min<qsizetype>(line->maxLength(), PasteGuard::kMaxChars);
    if (TextBox *owner = textBoxOfLines(box))
        return owner->MaxLength();
    return PasteGuard::kMaxChars;
}

// What the box takes of data: a rich-text editor reads HTML first, at a
// cost that grows with all of it.
QString takenFrom(QWidget *box, const QMimeData *data)
{
    auto *rich = qobject_cast<QTextEdit *>(box);
    return rich && rich->acceptRichText() && data->hasHtml() ? data->html() : data->text();
}

// How long the box's text would be with text put in (in place of the
// selection when it replaces it), in the characters that holdsOf counts.
qsizetype lengthWith(QWidget *box, const QString &text, bool replacesSelection)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text().size() - (replacesSelection ? line->selectedText().size() : 0) + text.size();
    QTextDocument *doc = nullptr;
    QTextCursor cursor;
    if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        doc = rich->document();
        cursor = rich->textCursor();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        doc = plain->document();
        cursor = plain->textCursor();
    }
    if (!doc)
        return 0;
    if (TextBox *owner = textBoxOfLines(box)) {
        const qsizetype selected = replacesSelection ? savedLength(cursor.selection().toPlainText()) : 0;
        return owner->Text().size() - selected + savedLength(text);
    }
    const qsizetype selected = replacesSelection ? cursor.selectionEnd() - cursor.selectionStart() : 0;
    return doc->characterCount() - 1 - selected + text.size();
}

// False, the user told, when the box cannot hold what data brings with the
// text it has.
bool fits(QWidget *box, const QMimeData *data, bool replacesSelection, const QString &how)
{
    watchLongRuns(box);
    if (box->property(kBoundByBox).toBool())
        return true;
    const qsizetype holds = holdsOf(box);
    if (lengthWith(box, takenFrom(box, data), replacesSelection) <= holds)
        return true;
    PasteGuard::tellTooLong(holds, how);
    return false;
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

// A paste of nothing changes nothing: a line edit reads only text, and
// would put an empty one over its selection; an editor takes nothing from
// data whose every format is empty, and Qt's crashes on data with none.
bool bringsNothing(const QWidget *box, const QMimeData *data)
{
    if (PasteGuard::holdsNothing(data))
        return true;
    if (qobject_cast<const QLineEdit *>(box))
        return data->text().isEmpty();
    // A picture file's bytes (a preview's photo) bring it, not decoded here.
    const QStringList formats = data->formats();
    if (std::any_of(formats.cbegin(), formats.cend(), [data](const QString &f) {
            return f.startsWith(QLatin1String("image/")) && !data->data(f).isEmpty();
        }))
        return false;
    // An image this program put there (a capture, a preview) is held as an
    // image, not as bytes of a format.
    if (data->hasImage() && !qvariant_cast<QImage>(data->imageData()).isNull())
        return false;
    return std::all_of(formats.cbegin(), formats.cend(), [data](const QString &f) { return data->data(f).isEmpty(); });
}

bool refusedEmpty(QWidget *box, QClipboard::Mode mode)
{
    return bringsNothing(box, QGuiApplication::clipboard()->mimeData(mode));
}

bool refusedKey(QObject *watched, const QKeyEvent *key)
{
    QWidget *box = boxOf(watched);
    if (!box || !key->matches(QKeySequence::Paste))
        return false;
    const QClipboard::Mode mode = modeOf(key);
    if (refusedEmpty(box, mode))
        return true;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !fits(box, data, true, QStringLiteral("pasted"));
}

// A middle click pastes the X selection where it clicks, beside what is selected.
bool refusedMiddleClick(QObject *watched, const QMouseEvent *mouse)
{
    QWidget *box = mouse->button() == Qt::MiddleButton ? boxOf(watched) : nullptr;
    if (!box || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    if (refusedEmpty(box, QClipboard::Selection))
        return true;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
    return data && !fits(box, data, false, QStringLiteral("pasted"));
}

bool refusedDrop(QObject *watched, QDropEvent *drop)
{
    QWidget *box = boxOf(watched);
    if (!box)
        return false;
    // Qt refuses an empty drop itself today; a box that takes more kinds of
    // data than Qt's own must not pass it on either.
    if (PasteGuard::holdsNothing(drop->mimeData()))
        return !qobject_cast<QLineEdit *>(box);
    // Text moved inside the box leaves its length as it was.
    const bool within = drop->source() == box || drop->source() == watched;
    if (within && drop->dropAction() == Qt::MoveAction)
        return false;
    watchLongRuns(box);
    if (box->property(kBoundByBox).toBool())
        return false;
    const qsizetype holds = holdsOf(box);
    if (lengthWith(box, takenFrom(box, drop->mimeData()), false) <= holds)
        return false;
    drop->setDropAction(Qt::IgnoreAction);
    drop->ignore();
    // Told once the drop has ended: the program that dragged waits for its answer.
    QTimer::singleShot(0, box, [holds] { PasteGuard::tellTooLong(holds, QStringLiteral("dropped")); });
    return true;
}

QAction *pasteEntryOf(const QMenu *menu)
{
    if (auto *named = menu->findChild<QAction *>(QStringLiteral("edit-paste"), Qt::FindDirectChildrenOnly))
        return named;
    for (QAction *a : menu->actions())
        if (a->text().startsWith(QLatin1String("&Paste")))
            return a;
    return nullptr;
}

// A text box's own menu enabled its Paste when it opened; the clipboard's
// owner may have ended since. Checked again before the menu takes a choice.
void recheckMenuPaste(QObject *watched)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    if (!menu)
        return;
    auto *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"), Qt::FindDirectChildrenOnly);
    QWidget *box = boxOf(menu->parentWidget());
    if (paste && paste->isEnabled() && (box ? bringsNothing(box, QGuiApplication::clipboard()->mimeData())
                                            : PasteGuard::clipboardHoldsNothing()))
        paste->setEnabled(false);
}

// The receiver of a box's own Paste entry: the line edit, or the text
// control inside an editor.
QObject *pasteReceiverOf(QWidget *box)
{
    if (qobject_cast<QLineEdit *>(box))
        return box;
    for (QObject *child : box->children())
        if (child->inherits("QWidgetTextControl"))
            return child;
    return nullptr;
}

void pasteInto(QWidget *box)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (bringsNothing(box, data) || !fits(box, data, true, QStringLiteral("pasted")))
        return;
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->paste();
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->paste();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->paste();
}

// A box's own menu pastes through the same check as its keys, made when
// Paste is chosen.
void guardMenuPaste(QObject *watched)
{
    auto *menu = qobject_cast<QMenu *>(watched);
    QWidget *box = menu ? boxOf(menu->parentWidget()) : nullptr;
    if (!box || box->property(kBoundByBox).toBool())
        return;
    QAction *paste = pasteEntryOf(menu);
    QObject *receiver = pasteReceiverOf(box);
    if (!paste || !receiver || paste->property(kBoundByBox).toBool())
        return;
    QObject::disconnect(paste, nullptr, receiver, nullptr);
    QObject::connect(paste, &QAction::triggered, box, [box] { pasteInto(box); });
    paste->setProperty(kBoundByBox, true);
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

void PasteGuard::leaveToBox(QWidget *box)
{
    box->setProperty(kBoundByBox, true);
}

void PasteGuard::takeAsPasted(QWidget *box)
{
    box->setProperty(kAsPasted, true);
}

bool PasteGuard::takesAsPasted(const QWidget *box)
{
    return box->property(kAsPasted).toBool();
}

void PasteGuard::tellTooLong(qsizetype holds, const QString &how)
{
    MsgBox(QStringLiteral("This box holds at most %1 characters: the %2 text does not fit.\r\n"
                          "Nothing was changed.")
               .arg(QLocale().toString(qlonglong(holds)), how),
           MsgBoxStyle::vbExclamation, how == QLatin1String("dropped") ? QStringLiteral("Drop") : QStringLiteral("Paste"));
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
        return refusedDrop(watched, static_cast<QDropEvent *>(event));
    case QEvent::Show:
        guardMenuPaste(watched);
        return false;
    case QEvent::Polish:
        watchLongRuns(watched);
        return false;
    default:
        return false;
    }
}
