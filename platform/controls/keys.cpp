/*
 * Translates Qt key events into the numeric key codes, Shift masks and code-page characters that
 * key handlers work with, and builds a key event back from a character. Zero means no code or no
 * character throughout, so a handler that sets its argument to 0 swallows the key. The two form
 * functions compute the code, lend it to the handler by reference and read the result back to
 * decide whether the event goes on. The only state that changes is the beep handler, shared by
 * Beep and setBeepHandler.
 */
#include "platform/controls/keys.h"

#include "platform/controls/controls.h"

#include "platform/runtime/codepage.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <utility>

namespace keys {

namespace {

// Holds only the keys that keyCode cannot work out by arithmetic; letters, digits and function
// keys are missing here on purpose.
const QHash<int, int> &keyTable()
{
    static const QHash<int, int> table = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
        {Qt::Key_Home, 36}, {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39},
        {Qt::Key_Down, 40}, {Qt::Key_Print, 44}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
        {Qt::Key_Help, 47}, {Qt::Key_Meta, 91}, {Qt::Key_Menu, 93},
        {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        // Shifted symbols report the key they are on (US layout).
        {Qt::Key_Exclam, 49}, {Qt::Key_At, 50}, {Qt::Key_NumberSign, 51}, {Qt::Key_Dollar, 52},
        {Qt::Key_Percent, 53}, {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
        {Qt::Key_Asterisk, 56}, {Qt::Key_ParenLeft, 57}, {Qt::Key_ParenRight, 48},
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191},
        {Qt::Key_Question, 191}, {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192},
        {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},
        {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
    };
    return table;
}

// Keypad 5 gives 96 + 5 = 101. A result of 0 sends keyCode on to its ordinary rules, so the
// keypad's Enter still becomes 13 through the table.
int keypadCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    default: return 0;
    }
}

} // namespace

int keyCode(const QKeyEvent *event)
{
    const int key = event->key();
    // Must come before the digit test below, which would report keypad 5 as 53, the code of the 5
    // in the top row.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (const int code = keypadCode(key))
            return code;
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;  // the same values as the virtual keys
    // F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    return keyTable().value(key, 0);
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftMask : 0)
        | (modifiers & Qt::ControlModifier ? CtrlMask : 0)
        | (modifiers & Qt::AltModifier ? AltMask : 0);
}

// Built from the key rather than QKeyEvent::text(), which is not reliable for
// control characters on every platform.
int keyAscii(const QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // These keys are settled before the modifiers are looked at, so Ctrl+Enter is still 13.
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    // Tested before Ctrl, so Ctrl+Alt with a letter gives 0 and not a control code.
    if (mods & Qt::AltModifier)
        return 0;
    // Ctrl+V gives 86 - 65 + 1 = 22, which is PasteAscii.
    if (mods & Qt::ControlModifier)
        return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : 0;
    const QString text = event->text();
    // A character outside the basic plane takes two UTF-16 units and so stops here too.
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127)
        return 0;
    const int byte = codepage::charToByte(text[0].unicode());
    return byte < 0 ? 0 : byte;
}

bool typesOutsideCodePage(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text[0].unicode() >= 32 && !codepage::isRepresentable(text);
}

// The four control keys carry no text, since keyAscii knows them by key alone. For 97 the key is
// Key_A and the text "a"; from 128 up the key stays unknown and only the text tells the character.
// Of the modifiers only Shift is kept: with Ctrl or Alt left on, keyAscii would not read the text.
std::unique_ptr<QKeyEvent> typedKey(int ascii, const QKeyEvent *original)
{
    int key = Qt::Key_unknown;
    QString text;
    switch (ascii) {
    case 8: key = Qt::Key_Backspace; break;
    case 9: key = Qt::Key_Tab; break;
    case 13: key = Qt::Key_Return; break;
    case 27: key = Qt::Key_Escape; break;
    default:
        text = QString(QChar(codepage::byteToChar(static_cast<unsigned char>(ascii))));
        if (ascii < 128)
            key = QChar(ascii).toUpper().unicode();
        break;
    }
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key,
                         original->modifiers() & Qt::ShiftModifier, text,
                         original->isAutoRepeat(), ushort(original->count()));
}

namespace {
// Returned by reference so that setBeepHandler can swap the handler in place.
BeepHandler &beepHandler()
{
    static BeepHandler handler;
    return handler;
}
} // namespace

bool isShortcut(int KeyAscii)
{
    return KeyAscii >= 1 && KeyAscii <= 26 && KeyAscii != 8 && KeyAscii != 9 && KeyAscii != 13;
}

bool isTabReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

void Beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

BeepHandler setBeepHandler(BeepHandler handler)
{
    return std::exchange(beepHandler(), std::move(handler));
}

bool toFormKeyPress(QKeyEvent *event, const std::function<void(int &KeyAscii)> &keyPress)
{
    // With no focus widget the cast gives null, and the key goes to the handler.
    if (dynamic_cast<Control *>(QApplication::focusWidget()))
        return true;
    int ascii = keyAscii(event);
    keyPress(ascii);
    return ascii != 0;
}

bool toFormKeyUp(QKeyEvent *event, const std::function<void(int &KeyCode, int Shift)> &keyUp)
{
    if (dynamic_cast<Control *>(QApplication::focusWidget()))
        return true;
    int code = keyCode(event);
    // A repeat's release skips the handler, so the result then rests on the key's own code.
    if (!event->isAutoRepeat())
        keyUp(code, shiftMask(event->modifiers()));
    return code != 0;
}

} // namespace keys
