#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class TextBox;

// The one check every number box and cell makes: a number, or a total made
// from it, that the money type cannot hold is refused as a whole when the
// edit is committed, with one message that names the limit, and the box
// goes back to the number it had; nothing is worked out from a number other
// than the one shown.
namespace NumberLimit {

// The largest whole amount the money type holds.
constexpr double kMost = 922337203685477.0;

// Whether the money type holds value (and value is within most).
bool holds(double value, double most = kMost);
// The number text begins with, read as Val reads it; one past what a figure
// can hold (309 digits and more) is infinite, so that it is refused as too
// large like any other number rather than failing as an overflow.
double valueOf(const QString &text);
// "The entry <text> was not added." and a line break, a long entry cut
// short with an ellipsis so that the box stays as wide as its words.
QString entryNotAdded(const QString &text);
// The message for a number over most.
QString message(double most = kMost);
// The message for a number whose total the money type cannot hold.
QString totalMessage();
// The title of both.
QString title();
// Tells the user once that the number is too large.
void tell(const QString &prompt = message());
// The text the box would hold with the key typed over its selection.
QString textWithKey(const QLineEdit *box, int KeyAscii);
// Lets a digit through only when the number it makes is within most and the
// total that number gives (when madeTotal is set) is held. Otherwise the key
// is swallowed and the box's edit refused: when it is committed the user is
// told once and the box returns to its old number. Returns whether the key
// passes.
bool keyFits(int &KeyAscii, const QLineEdit *box, const std::function<double(double)> &madeTotal = {},
             double most = kMost);
// Refuses the box's edit now, as a swallowed digit does.
void refuse(const QLineEdit *box, const QString &prompt = message());
// An entry checked whole when it is added (a lineal length, an area): the
// box is emptied and its edit refused as a swallowed digit's is, so the
// change marks it set go back, and the user is told prompt.
void refuseEntry(TextBox *box, const QString &prompt);
// For a value committed without a box (a calculator's Transfer, a worked
// figure): whether it is held; if not, tells the user.
bool accept(double value, double most = kMost);

} // namespace NumberLimit
