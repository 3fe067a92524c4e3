#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/listcollation.h"

#include <QComboBox>

// A combo box, editable (a drop-down combo) or a drop-down list. Click is
// raised when the user picks an entry and on every setListIndex, even to the
// index it already has and to -1. Change is raised by typing and by setText
// when the text differs. Typing never completes nor picks an entry: ListIndex
// is -1 until one is picked; setText selects the entry with that exact text.
// DropDown is raised just before the list opens.
class ComboBox : public QComboBox, public Control {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent = nullptr, bool editable = true);

    void AddItem(const QString &item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    void setList(int index, const QString &text);
    int ItemData(int index) const;
    void setItemData(int index, int value);
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    QString Text() const { return currentText(); }
    void setText(const QString &text);
    // A sorted combo keeps its entries in the list collation (letter case,
    // hyphens and apostrophes ignored); AddItem without an index then puts
    // the entry after those that sort equal. Turning it on orders what is there.
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    // Where the last AddItem put its entry; -1 before any.
    int NewIndex() const { return m_newIndex; }
    void showPopup() override;
    void setCodePageOnly(bool on) override;

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

signals:
    void Click();
    void Change();
    void DropDown();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Validate(bool &Cancel);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }

private:
    bool m_sorted = false;
    int m_newIndex = -1;
    int sortedPlace(const listcollation::Key &key) const;
    void keepSortKey(int index);
    void checkIndex(int index) const;
    void makeEditable();
    void keepTypedText();
    void unselectKeepingText();
};
