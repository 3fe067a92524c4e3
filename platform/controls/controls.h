#pragma once

#include "platform/controls/screen.h"

#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <memory>

class QKeyEvent;

// Places and sizes are in twips; 15 twips make one logical pixel.
using Screen::TwipsPerPixel;
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);

// Moves and sizes a control in its container, all four in twips.
void place(QWidget *widget, int left, int top, int width, int height);
int Left(const QWidget *widget);
int Top(const QWidget *widget);
int Width(const QWidget *widget);
int Height(const QWidget *widget);

// Colours are red + 256 * green + 65536 * blue.
QColor toQColor(int color);
int fromQColor(const QColor &color);
// BackColor (filled background) and ForeColor (text) of a window or control.
void setBackColor(QWidget *widget, const QColor &color);
void setForeColor(QWidget *widget, const QColor &color);
// A window whose start-up position is the centre of the screen.
void centerOnScreen(QWidget *window);
// The fixed single border of a dialog: its size fixed, a title bar whose only
// buttons are close and, when asked, minimise. The window keeps its type and
// staying on top; call before the window is first shown.
void setFixedBorder(QWidget *window, QSize size, bool minimizeButton = false);

// Mouse pointers: 0 default, 1 arrow, 5 size-all, 11 hourglass, 99 the custom icon.
void setPointerShape(QWidget *widget, int pointer, const QCursor &icon);
// 0 brings a control to the front of its container, 1 sends it to the back.
void ZOrder(QWidget *widget, int position = 0);

// The application-wide pointer (Screen.MousePointer); 0 removes every override.
void setScreenMousePointer(int pointer);
// Handles the pending events once, user input included.
void DoEvents();

// Freezes the painting of one widget for as long as it lives, and always
// releases it. Only one widget is locked at a time: while one is, a new lock
// fails and holds nothing.
class WindowUpdateLock {
public:
    explicit WindowUpdateLock(QWidget *widget);
    ~WindowUpdateLock();
    WindowUpdateLock(const WindowUpdateLock &) = delete;
    WindowUpdateLock &operator=(const WindowUpdateLock &) = delete;
    bool holds() const { return m_holds; }
    static QWidget *locked();

private:
    QPointer<QWidget> m_widget;
    bool m_holds = false;
};

// Gives a control the focus; error 5 when it is hidden or disabled.
void SetFocus(QWidget *widget);

// A window whose KeyPreview is set sees every key before its focused control.
class KeyPreviewForm {
public:
    virtual ~KeyPreviewForm() = default;
    bool KeyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    virtual void Form_KeyDown(int &KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyPress(int &KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyUp(int &KeyCode, int Shift) { (void)KeyCode, (void)Shift; }

private:
    bool m_keyPreview = false;
};

// The runtime rules every focusable control shares: Validate before the focus
// moves to a control whose CausesValidation is set, LostFocus and GotFocus,
// and KeyDown / KeyPress / KeyUp with keys that handlers may swallow or change.
// Each control class emits its own signals from the raise functions.
class Control {
public:
    explicit Control(QWidget *self);
    virtual ~Control() = default;

    bool CausesValidation() const { return m_causesValidation; }
    void setCausesValidation(bool on) { m_causesValidation = on; }
    QWidget *widget() const { return m_self; }
    void SetFocus() { ::SetFocus(m_self); }
    // A control whose text is stored in an 8-bit file refuses a key or a
    // paste bringing a character the code page lacks, with a tip saying
    // why; a control whose text goes to rich text or mail takes any.
    bool CodePageOnly() const { return m_codePageOnly; }
    virtual void setCodePageOnly(bool on) { m_codePageOnly = on; }

    virtual void raiseValidate(bool &cancel) = 0;
    virtual void raiseGotFocus() = 0;
    virtual void raiseLostFocus() = 0;

protected:
    virtual void raiseKeyDown(int &keyCode, int shift) { (void)keyCode, (void)shift; }
    virtual void raiseKeyPress(int &keyAscii) { (void)keyAscii; }
    virtual void raiseKeyUp(int &keyCode, int shift) { (void)keyCode, (void)shift; }

    // Runs KeyDown and KeyPress (the form's first with KeyPreview). Returns
    // false when a handler swallowed the key; otherwise the key the widget
    // should act on: the event itself, or the one in replaced.
    bool keyPressed(QKeyEvent *event, std::unique_ptr<QKeyEvent> &replaced);
    void keyReleased(QKeyEvent *event);

private:
    QWidget *m_self;
    bool m_causesValidation = true;
    bool m_codePageOnly = false;
    KeyPreviewForm *previewForm() const;
};

// The control that owns widget (itself or the nearest parent), or null.
Control *controlOf(QWidget *widget);
// The control that last got the focus, or null.
Control *focusedControl();
