#include "platform/controls/ComboBox.h"

#include "platform/controls/CodePageGuard.h"
#include "platform/controls/listcollation.h"
#include "platform/runtime/AppError.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace {
// Where an entry of a sorted box keeps its collation key.
constexpr int kSortKeyRole = Qt::UserRole + 1;

listcollation::Key sortKeyOf(const QComboBox *box, int index)
{
    const QVariant stored = box->itemData(index, kSortKeyRole);
    return stored.isValid() ? stored.value<listcollation::Key>() : listcollation::key(box->itemText(index));
}
} // namespace

ComboBox::ComboBox(QWidget *parent, bool editable) : QComboBox(parent), Control(this)
{
    if (editable)
        makeEditable();
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &ComboBox::Click);
    if (editable)
        keepTypedText();
}

// Editable from the start, as setEditable makes it, except that the drop-down
// list is made when it first drops down (Qt makes it on first use, with the
// look an editable box's list has) rather than with every box.
void ComboBox::makeEditable()
{
    auto *edit = new QLineEdit(this);
    edit->setPalette(palette());
    setLineEdit(edit);
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
}

void ComboBox::keepTypedText()
{
    // The typed text is the text: no inline completion, and neither Enter nor
    // leaving the box picks the entry that has the text.
    setCompleter(nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        unselectKeepingText();
        emit Change();
    });
    // Keys typed into the edit part go through the key events too.
    lineEdit()->installEventFilter(this);
}

void ComboBox::unselectKeepingText()
{
    if (currentIndex() < 0)
        return;
    const QString text = lineEdit()->text();
    const int caret = lineEdit()->cursorPosition();
    QComboBox::setCurrentIndex(-1);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(caret);
}

void ComboBox::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        Raise(ErrNo::InvalidPropertyArrayIndex);
}

void ComboBox::AddItem(const QString &item, int index)
{
    // Worked out once: a long entry costs its length, not its length at
    // every comparison.
    const listcollation::Key key = m_sorted ? listcollation::key(item) : listcollation::Key();
    if (index == -1)
        index = m_sorted ? sortedPlace(key) : count();
    if (index < 0 || index > count())
        Raise(ErrNo::InvalidPropertyArrayIndex);
    const QString text = currentText();
    insertItem(index, item);
    if (m_sorted)
        QComboBox::setItemData(index, QVariant::fromValue(key), kSortKeyRole);
    m_newIndex = index;
    // Qt makes the first entry current; a Windows combo box keeps none and keeps the text.
    if (count() == 1) {
        QComboBox::setCurrentIndex(-1);
        if (isEditable())
            setEditText(text);
    }
}

void ComboBox::keepSortKey(int index)
{
    QComboBox::setItemData(index, QVariant::fromValue(listcollation::key(itemText(index))), kSortKeyRole);
}

// After the entries that sort equal, so equal texts keep the order they came in.
int ComboBox::sortedPlace(const listcollation::Key &key) const
{
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (listcollation::compare(key, sortKeyOf(this, mid)) < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void ComboBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (!sorted || count() < 2)
        return;
    struct Entry {
        QString text;
        QVariant data;
        bool current;
        listcollation::Key key;
    };
    QList<Entry> all;
    for (int i = 0; i < count(); ++i)
        all.append({itemText(i), itemData(i), i == currentIndex(), sortKeyOf(this, i)});
    std::stable_sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) {
        return listcollation::compare(a.key, b.key) < 0;
    });
    const QString text = currentText();
    const QSignalBlocker quiet(this);
    clear();
    int current = -1;
    for (int i = 0; i < all.size(); ++i) {
        addItem(all[i].text, all[i].data);
        QComboBox::setItemData(i, QVariant::fromValue(all[i].key), kSortKeyRole);
        if (all[i].current)
            current = i;
    }
    QComboBox::setCurrentIndex(current);
    if (isEditable())
        setEditText(text);
}

void ComboBox::RemoveItem(int index)
{
    checkIndex(index);
    const bool selected = index == currentIndex();
    const QString text = currentText();
    removeItem(index);
    // Qt moves the selection to a neighbour; the program's lists expect none left selected.
    if (selected) {
        QComboBox::setCurrentIndex(-1);
        if (isEditable())
            setEditText(text);
    }
}

void ComboBox::Clear()
{
    const QString before = currentText();
    clear();
    if (isEditable() && !before.isEmpty())
        emit Change();
}

QString ComboBox::List(int index) const
{
    // Past the end the text is empty, as callers that count past the list expect.
    return index >= 0 && index < count() ? itemText(index) : QString();
}

void ComboBox::setList(int index, const QString &text)
{
    checkIndex(index);
    setItemText(index, text);
    if (m_sorted)
        keepSortKey(index);
    else
        QComboBox::setItemData(index, QVariant(), kSortKeyRole);
}

int ComboBox::ItemData(int index) const
{
    checkIndex(index);
    return itemData(index).toInt();
}

void ComboBox::setItemData(int index, int value)
{
    checkIndex(index);
    QComboBox::setItemData(index, value);
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        Raise(ErrNo::InvalidPropertyValue);
    QComboBox::setCurrentIndex(index);
    emit Click();
}

void ComboBox::setText(const QString &text)
{
    if (!isEditable()) {
        // A drop-down list takes a text only when an entry has it.
        const int index = findText(text, Qt::MatchFixedString);
        if (index < 0)
            Raise(383, QStringLiteral("'Text' property is read-only"));
        setListIndex(index);
        return;
    }
    const int index = findText(text, Qt::MatchFixedString);
    const bool changed = text != currentText();
    if (index != currentIndex())
        QComboBox::setCurrentIndex(index);
    if (lineEdit()->text() != text)
        setEditText(text);
    if (changed)
        emit Change();
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    std::unique_ptr<QKeyEvent> replaced;
    if (keyPressed(event, replaced))
        QComboBox::keyPressEvent(replaced ? replaced.get() : event);
}

void ComboBox::keyReleaseEvent(QKeyEvent *event)
{
    QComboBox::keyReleaseEvent(event);
    keyReleased(event);
}

void ComboBox::setCodePageOnly(bool on)
{
    Control::setCodePageOnly(on);
    if (!lineEdit())
        return;
    if (on)
        CodePageGuard::attach(lineEdit(), this);
    else
        CodePageGuard::detach(lineEdit());
}

void ComboBox::showPopup()
{
    emit DropDown();
    QComboBox::showPopup();
}

bool ComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        std::unique_ptr<QKeyEvent> replaced;
        if (!keyPressed(key, replaced))
            return true;
        if (replaced) {
            QCoreApplication::sendEvent(lineEdit(), replaced.get());
            return true;
        }
    }
    if (watched == lineEdit() && event->type() == QEvent::KeyRelease)
        keyReleased(static_cast<QKeyEvent *>(event));
    return QComboBox::eventFilter(watched, event);
}
