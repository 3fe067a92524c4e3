/*
 * Hands one fixed warning about typed commas to BoxTip, at a box or, for a keypad, above its
 * display.
 */
#include "estimate/CommaTip.h"

#include "platform/controls/BoxTip.h"

namespace CommaTip {

QString text()
{
    return QStringLiteral("Numbers take a point, not a comma: type 12.5, not 12,5, and 1234.50, not 1.234,50.");
}

void show(QWidget *box)
{
    BoxTip::show(box, text());
}

void showAboveKeys(QWidget *display)
{
    BoxTip::show(display, text(), BoxTip::Side::Above);
}

} // namespace CommaTip
