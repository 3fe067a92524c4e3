#pragma once

class ClikpadButton;
class QLineEdit;
class QString;
class QWidget;

// The keyboard scheme the small format dialogs share.
namespace DialogKeys {

// Control codes of the typed keys the dialogs act on.
constexpr int CtrlA = 1;
constexpr int CtrlC = 3;
constexpr int Enter = 13;
constexpr int CtrlO = 15;
constexpr int CtrlS = 19;
constexpr int Escape = 27;

// A numeric box takes digits, the point, the minus sign and Backspace; any
// other typed key is swallowed with the box "Numbers only!". Ctrl with a
// letter passes: it types nothing. A second point is swallowed: the number
// would end at it.
void NumbersOnly(int &KeyAscii, const QLineEdit *box);

// Whether the focus is leaving a box for another control of the same
// window: only then is the box's value checked. Closing the window or a
// message box taking the focus checks nothing.
bool LeavingWithin(const QWidget *window);

// The value of a box: its leading number, "." the point; empty reads 0,
// a number too large to hold reads NaN, which no range takes.
double Value(const QString &text);

// A command button that Enter does not press: the dialogs' keys decide.
ClikpadButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &tip);

} // namespace DialogKeys
