#pragma once

#include <QString>

// The order of a sorted list or combo box: letter case, hyphens and
// apostrophes do not count, accented letters stand with their base letter,
// and blanks and signs come before digits, digits before letters.
namespace listcollation {

// Below zero when a sorts before b, zero when the list sees them as equal.
int compare(const QString &a, const QString &b);

} // namespace listcollation
