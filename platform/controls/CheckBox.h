#pragma once

#include "platform/controls/controls.h"

#include <QCheckBox>

// A check box: Value 0 unticked, 1 ticked, 2 grayed. Click is raised by the
// user's click and by setValue when the value changes.
class CheckBox : public QCheckBox, public Control {
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent = nullptr, const QString &caption = QString());

    int Value() const;
    void setValue(int value);
    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    // A caption wider than the box breaks into lines, as a Windows check box's does
    // when the box is tall enough; heightForWidth gives the height it needs.
    void setWordWrap(bool on);
    bool wordWrap() const { return m_wordWrap; }
    bool hasHeightForWidth() const override { return m_wordWrap; }
    int heightForWidth(int width) const override;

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
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }

private:
    bool m_wordWrap = false;
    QRect captionRect(int width, int height) const;
};
