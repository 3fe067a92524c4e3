#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <tuple>

class ClikpadButton;
class FlexGrid;
class Label;
class PictureBox;
class QAction;
class QKeySequence;
class QMenu;
class QWidget;
class TextBox;

// How the costing windows make their controls: named as the program names
// them, grids in Arial, cell editors hidden and frameless.
namespace CostingControls {

template<typename T>
T *named(T *control, const QString &name)
{
    control->setObjectName(name);
    return control;
}

FlexGrid *grid(QWidget *parent, const char *name);
TextBox *editor(QWidget *parent, const char *name);
PictureBox *box(QWidget *parent, const char *name);
Label *label(QWidget *parent, const char *name, const QString &caption);
ClikpadButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip = QString());
QAction *entry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut);
QAction *entry(QMenu *menu, const char *name, const QString &caption);

// Twips a grid's frame takes beside its columns: a grid this much wider than
// its columns shows them all without a horizontal scroll bar.
constexpr int kGridFrame = 60;

// A pop-up panel's raised border, drawn under its controls and following its
// size; the mouse still reaches the panel.
void raisedBorder(PictureBox *panel);
// Sizes a grid to show all its rows and columns, left and top kept, and the
// panel that holds it to a margin round it.
void fitPanelToGrid(PictureBox *panel, FlexGrid *grid, int margin);

// White bold captions on blue in row 0, columns 0 to cols - 1; the current
// cell is left at (0, cols - 1).
void headingColours(FlexGrid *g, int cols);
// The heading row of a grid: each column's caption, width and alignment, in
// the heading colours, captions centred when centreCaptions. Returns the
// columns' widths plus 7 twips each.
int headingRow(FlexGrid *g, const QStringList &captions, const QList<int> &widths, const QList<int> &aligns,
               bool centreCaptions = false);

// The right-button menu of the units editors, off the bar: the menu and its
// entries "Add Squares", "Add Hip Feet", "Add Top Ridge Feet", "Add Rake
// Feet", "Add Eave Feet" and "Add Valley Feet". The window runs the entry
// that the menu returns, once: entryIndex gives its index.
using QuantityMenu = std::tuple<QMenu *, QAction *, QAction *, QAction *, QAction *, QAction *, QAction *>;
QuantityMenu quantityMenu(QWidget *window);
int entryIndex(const QAction *entry);

// Whether the material list's current cell (Units or Price, not a total row)
// may open the calculator; a box says why not, columnRefusal for the
// Divisor column.
bool isCalculatorCell(FlexGrid *g, const QString &columnRefusal);

// Whether a line may be added to a list of the costing (its grid, all rows
// counted): a list already as long as a job's costing keeps is refused with a
// box naming it (listName, e.g. "material list"), by how much and what to do.
bool roomForLine(const FlexGrid *g, const QString &listName);

// Whether the focus went to a message box (a refused number told, a
// question): a cell editor stays open under it, so that the focus comes
// back to it and the next key is the editor's, as without the box.
bool focusTakenByBox();

// Right-button presses in a cell editor, for the quantity menu; the editor's
// own context menu stays closed meanwhile.
class RightPress : public QObject {
public:
    RightPress(QObject *parent, std::function<void()> handler);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_handler;
};

} // namespace CostingControls
