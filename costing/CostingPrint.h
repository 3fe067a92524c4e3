#pragma once

#include <QString>

class PictureBox;
class QWidget;

// Printing a costing window as it stands: its picture scaled to one page.
namespace CostingPrint {

// Prints the window's picture on the current printer under jobName, shown
// meanwhile in picPrint. False when no printer is there (said in a box) or
// the print failed (reported; a cancelled file choice is not).
bool PrintFormx(QWidget *window, PictureBox *picPrint, const QString &jobName);

} // namespace CostingPrint
