#pragma once

#include <QList>
#include <QString>

// The order of a sorted list or combo box: letter case, hyphens and
// apostrophes do not count, accented letters stand with their base letter,
// and blanks and signs come before digits, digits before letters.
namespace listcollation {

// Below zero when a sorts before b, zero when the list sees them as equal.
int compare(const QString &a, const QString &b);

// A text's place in the order, worked out once: a list compares the keys of
// its entries instead of normalising both texts at every comparison. Texts
// alike in their first 4,096 characters compare equal (a list keeps them in
// the order they came).
struct Key {
    QList<quint32> base;    // accents dropped
    QList<quint32> accents; // breaks ties of the base
};
Key key(const QString &text);
int compare(const Key &a, const Key &b);

} // namespace listcollation
