#pragma once

#include <Qt>
#include <functional>
#include <memory>

class QKeyEvent;

// The key arguments a handler receives, as Windows gives them: virtual-key codes, the Shift mask and the
// characters a KeyPress receives.
namespace keys {

constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;
// Ctrl+V as KeyPress has it. A number box's filter lets it through: a text
// box types what it pastes through the filter (TextBox).
constexpr int PasteAscii = 22;

// The virtual-key code of a key (0 when it has none).
int keyCode(const QKeyEvent *event);
// 1 Shift, 2 Ctrl, 4 Alt, added up.
int shiftMask(Qt::KeyboardModifiers modifiers);
// The character a key types, in the 8-bit code page; 0 when it types none.
// Ctrl with a letter gives the control code (Ctrl+C is 3).
int keyAscii(const QKeyEvent *event);
// Whether KeyAscii is Ctrl with a letter (select all, copy, paste, a
// window's own key): a shortcut, never a typed character, so a key filter
// lets it by. Backspace, Tab and Enter share their codes with Ctrl+H, I, M
// and stay keys.
bool isShortcut(int KeyAscii);
// Whether a key types a character (or more) that has no byte in the code page.
bool typesOutsideCodePage(const QKeyEvent *event);
// A key press that types character ascii instead of the original one.
std::unique_ptr<QKeyEvent> typedKey(int ascii, const QKeyEvent *original);

// Whether the focus left a control because Tab or Shift+Tab was pressed
// (the key state of Tab while the focus moved).
bool isTabReason(Qt::FocusReason reason);

// A key that reached a window itself (a button or nothing had the focus),
// shown to its Form_KeyPress, or when let go to its Form_KeyUp (never for a
// key held down). A key pressed in a control of the program's reached the
// window through the control already. True when the key goes on to the
// window's base class: the handler left it, or did not see it.
bool toFormKeyPress(QKeyEvent *event, const std::function<void(int &KeyAscii)> &keyPress);
bool toFormKeyUp(QKeyEvent *event, const std::function<void(int &KeyCode, int Shift)> &keyUp);

// The platform's default beep; tests replace it to count the beeps.
void Beep();
using BeepHandler = std::function<void()>;
// Returns the handler it replaces; an empty handler restores the real beep.
BeepHandler setBeepHandler(BeepHandler handler);

} // namespace keys
