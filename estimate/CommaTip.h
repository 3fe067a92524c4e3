#pragma once

#include <QString>

class QWidget;

// A number box takes a point and no thousands separator: a typed comma is
// dropped, and the box says so with a tip at itself, where the user looks,
// as a box says of a letter it refuses (a beep alone goes unheard on many
// desktops).
namespace CommaTip {

QString text();
void show(QWidget *box);
// At a keypad's display, above it: its keys lie below.
void showAboveKeys(QWidget *display);

} // namespace CommaTip
