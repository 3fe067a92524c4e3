#pragma once

#include "platform/controls/controls.h"

#include <QListWidget>

// A list box. Click is raised when the user selects an entry and on every
// setListIndex, even to the index it already has and to -1.
class ListBox : public QListWidget, public Control {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    void AddItem(const QString &item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void setList(int index, const QString &text);
    int ItemData(int index) const;
    void setItemData(int index, int value);
    int ListIndex() const { return currentRow(); }
    void setListIndex(int index);
    QString Text() const;

    // A sorted list keeps its entries in the list collation (letter case,
    // hyphens and apostrophes ignored); AddItem without an index then puts
    // the entry in its place.
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    // Where the last AddItem put its entry; -1 before any.
    int NewIndex() const { return m_newIndex; }
    // Adds many entries with their item data at once, in their sorted places
    // when the list is sorted. No entry is selected afterwards.
    void AddItems(const QList<std::pair<QString, int>> &items);

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

signals:
    void Click();
    void DblClick();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Validate(bool &Cancel);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }

private:
    bool m_settingIndex = false;
    bool m_sorted = false;
    int m_newIndex = -1;
    int sortedPlace(const QString &text) const;
    void checkIndex(int index) const;
};
