#pragma once

#include "platform/printer/PrinterDevice.h"

#include <QString>

class FlexGridModel;
class Printer;

// A control of a laid-out page: its place in its container (twips), the
// container being the page itself (none) or a panel.
struct PrintControl {
    QString name;
    const PrintControl *container = nullptr;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// A label of a laid-out page: plain caption text in its font.
struct PrintLabel : PrintControl {
    QString caption;
    PrinterFont font;
    bool visible = true;
};

// Grids and labels drawn on the printer at the places they have on their page.
namespace basPrintMainForm {

// The grid as a ruled table with its cell texts, top-left corner at (x, y).
void PrintFlexGrid(Printer &target, const FlexGridModel &grid, float x, float y);
// The label's caption at its place, cut to its width + 120.
void PrintControlText(const PrintLabel &label, Printer &target);
// The text's lines from (x, y) down, each cut to maxWidth; the y after the last.
double PrintClippedText(Printer &target, const QString &text, float x, float y, float maxWidth);
// The control's place on its page, whole twips.
qint32 AbsoluteLeft(const PrintControl &control);
qint32 AbsoluteTop(const PrintControl &control);

} // namespace basPrintMainForm
