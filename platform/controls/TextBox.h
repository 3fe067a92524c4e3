#pragma once

#include "platform/controls/controls.h"

#include <QLineEdit>

// A text box. Change is raised by typing and by setText when the text differs,
// before setText returns.
class TextBox : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString &text);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return selectedText(); }
    void setSelText(const QString &text);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    int MaxLength() const;
    void setMaxLength(int length);

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

signals:
    void Change();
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
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }
};
