#pragma once

#include "platform/controls/BalloonTip.h"
#include "platform/controls/controls.h"

#include <QList>
#include <QPointer>
#include <QPushButton>

// The outside command button: a picture and/or a caption whose "&" marks the
// access key ("&&" is a literal "&"). Click comes from a mouse click, Space or
// Enter while focused, or Alt with the access key; a disabled button raises nothing.
// The button's numbered events are DblClick (10), MouseDown (15) and MouseUp (16).
class ClikpadButton : public QPushButton, public Control {
    Q_OBJECT
public:
    explicit ClikpadButton(QWidget *parent = nullptr, const QString &caption = QString());
    ~ClikpadButton() override;

    QString Caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    int Index() const { return m_index; }
    // Style 1 shows the tip as a balloon with the title; 0 as a plain tip.
    QString ToolTipText() const { return m_tipText; }
    void setToolTipText(const QString &text);
    QString TipTitle() const { return m_tipTitle; }
    void setTipTitle(const QString &title);
    int TipStyle() const { return m_tipStyle; }
    void setTipStyle(int style);
    // Made on first use: the pointer over the button, or this call.
    BalloonTip *balloonTip() const;
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QCursor MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor &icon);
    int BackColor() const;
    void setBackColor(int color);
    int ForeColor() const;
    void setForeColor(int color);

    // Load name(index): a new, hidden element made like element 0.
    static ClikpadButton *Load(QList<ClikpadButton *> &array, int index);

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

signals:
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Validate(bool &Cancel);
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }

private:
    QPixmap m_picture;
    QString m_tag;
    QString m_tipText;
    mutable QPointer<BalloonTip> m_balloon;
    QString m_tipTitle = QStringLiteral("Information");
    int m_tipStyle = 1;
    int m_index = -1;
    int m_mousePointer = 0;
    QCursor m_mouseIcon;

    void raiseMouse(void (ClikpadButton::*signal)(int, int, int, int), QMouseEvent *event);
    void refreshTip();
    bool wantsBalloon() const;
};
