#pragma once

#include "platform/controls/controls.h"

#include <QRadioButton>

// An option button; the options of one container exclude each other. Click is
// raised when the option becomes selected, by the user's click or by
// setValue(true); selecting an option already selected raises nothing.
class OptionButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent = nullptr, const QString &caption = QString());

    bool Value() const { return isChecked(); }
    void setValue(bool value);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

signals:
    void Click();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Validate(bool &Cancel);
    void GotFocus();
    void LostFocus();

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }
};
