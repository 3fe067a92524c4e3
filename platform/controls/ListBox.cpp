/*
 * Adapts Qt's list widget so that code and the user raise clicks by different routes. Methods that
 * insert, remove or select set m_settingIndex around their Qt calls, which keeps the constructor's
 * handler quiet. An entry's number is stored in its item under Qt::UserRole and so travels with
 * it. Sorted order comes from sortedPlace for one entry and from AddItems for many.
 */
#include "platform/controls/ListBox.h"

#include "platform/controls/listcollation.h"
#include "platform/runtime/AppError.h"

#include <QKeyEvent>

#include <algorithm>
#include <numeric>
#include <vector>

ListBox::ListBox(QWidget *parent) : QListWidget(parent), Control(this)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A user's move of the current entry is a click; code moves raise their own.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!m_settingIndex)
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, &ListBox::DblClick);
}

void ListBox::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        Raise(ErrNo::InvalidPropertyArrayIndex);
}

void ListBox::AddItem(const QString &item, int index)
{
    if (index == -1)
        index = m_sorted ? sortedPlace(item) : count();
    if (index < 0 || index > count())
        Raise(ErrNo::InvalidPropertyArrayIndex);
    m_settingIndex = true;
    insertItem(index, item);
    m_settingIndex = false;
    m_newIndex = index;
}

namespace {

bool textBefore(const QString &a, const QString &b)
{
    return listcollation::compare(a, b) < 0;
}

} // namespace

// After the entries that sort equal, so equal texts keep the order they came in.
int ListBox::sortedPlace(const QString &text) const
{
    // A binary search, which needs the entries to be in order already. With a, b, b, c and the
    // text b: mid 2 is not after b, so lo is 3; mid 3 is c, so hi is 3, the place after both b's.
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (textBefore(text, item(mid)->text()))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

void ListBox::setSorted(bool sorted)
{
    m_sorted = sorted;
    // Adding nothing rebuilds the list in order, which also drops the selection. Turning sorting
    // off leaves the order as it is.
    if (sorted && count() > 1)
        AddItems({});
}

void ListBox::AddItems(const QList<std::pair<QString, int>> &items)
{
    QList<std::pair<QString, int>> all;
    all.reserve(count() + items.size());
    // Texts and numbers are copied out first, because clear() below deletes the items.
    for (int i = 0; i < count(); ++i)
        all.append({item(i)->text(), item(i)->data(Qt::UserRole).toInt()});
    all.append(items);
    // Each text is put in order once, not again at every comparison.
    std::vector<int> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    if (m_sorted) {
        std::vector<listcollation::Key> keys;
        keys.reserve(all.size());
        for (const auto &entry : all)
            keys.push_back(listcollation::key(entry.first));
        // Only positions in all are sorted, so keys stay matched to them: c, a, b gives order 1,
        // 2, 0. A stable sort keeps equal texts in order of arrival, as sortedPlace does.
        std::stable_sort(order.begin(), order.end(),
                         [&keys](int a, int b) { return listcollation::compare(keys[a], keys[b]) < 0; });
    }
    QStringList texts;
    texts.reserve(all.size());
    for (const int i : order)
        texts.append(all[i].first);
    // Restored to this value at the end, so a caller that had updates off keeps them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    m_settingIndex = true;
    clear();
    addItems(texts);
    // Item data is not shown: the model need not tell the view of each one.
    const bool blocked = model()->blockSignals(true);
    for (int i = 0; i < all.size(); ++i)
        item(i)->setData(Qt::UserRole, all[order[i]].second);
    model()->blockSignals(blocked);
    m_settingIndex = false;
    setUpdatesEnabled(updates);
}

void ListBox::RemoveItem(int index)
{
    checkIndex(index);
    // Read before the removal, which can change the current row.
    const bool selected = index == currentRow();
    m_settingIndex = true;
    // takeItem hands over ownership, so the item is deleted here.
    delete takeItem(index);
    // Qt moves the selection to a neighbour; the program's lists expect none left selected.
    if (selected) {
        setCurrentRow(-1);
        clearSelection();
    }
    m_settingIndex = false;
}

void ListBox::Clear()
{
    m_settingIndex = true;
    clear();
    m_settingIndex = false;
}

QString ListBox::List(int index) const
{
    // An index out of range gives an empty string, which Text() relies on when the current row is
    // -1.
    return index >= 0 && index < count() ? item(index)->text() : QString();
}

void ListBox::setList(int index, const QString &text)
{
    checkIndex(index);
    item(index)->setText(text);
}

int ListBox::ItemData(int index) const
{
    checkIndex(index);
    return item(index)->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int index, int value)
{
    checkIndex(index);
    item(index)->setData(Qt::UserRole, value);
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        Raise(ErrNo::InvalidPropertyValue);
    // With the handler quiet, the emit below is the one Click, also when the row stays the same
    // and Qt signals nothing.
    m_settingIndex = true;
    setCurrentRow(index);
    if (index < 0)
        clearSelection();
    m_settingIndex = false;
    emit Click();
}

QString ListBox::Text() const
{
    return List(currentRow());
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    // Owns a replacement key event until the base class has handled it; when keyPressed returns
    // false, the list never sees the key.
    std::unique_ptr<QKeyEvent> replaced;
    if (keyPressed(event, replaced))
        QListWidget::keyPressEvent(replaced ? replaced.get() : event);
}

void ListBox::keyReleaseEvent(QKeyEvent *event)
{
    QListWidget::keyReleaseEvent(event);
    keyReleased(event);
}
