#pragma once

#include <QString>
#include <functional>

class QLineEdit;

// The one check every number box and cell makes: a number, or a total made
// from it, that the money type cannot hold is refused with one message, so
// nothing is ever worked out from a number other than the one shown.
namespace NumberLimit {

// The largest whole amount the money type holds.
constexpr double kMost = 922337203685477.0;

// Whether the money type holds value.
bool holds(double value);
// The message the refusal shows.
QString message();
// Tells the user once that the number is too large.
void tell();
// The text the box would hold with the key typed over its selection.
QString textWithKey(const QLineEdit *box, int KeyAscii);
// Lets a digit through only when the number it makes, and the total that
// number gives (when madeTotal is set), are held; otherwise swallows the
// key and tells the user, once for the same box and text. Returns whether
// the key passes.
bool keyFits(int &KeyAscii, const QLineEdit *box, const std::function<double(double)> &madeTotal = {});

} // namespace NumberLimit
