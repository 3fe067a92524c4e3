#pragma once

#include <QString>

class QWidget;

// A tip at a box saying what it refused. Told as a menu's Paste runs, it
// would be hidden by what follows the menu's closing (the window given back
// and the focus with it): for a moment after it is told, those bring it
// back; a key, a click or another box's focus still hide it for good.
namespace BoxTip {

// Below the box, as a text box's tip; or above it, where keys lie below
// (a keypad's display): a tip on a key takes the click meant for the key.
enum class Side { Below, Above };

void show(QWidget *box, const QString &text, Side side = Side::Below);

} // namespace BoxTip
