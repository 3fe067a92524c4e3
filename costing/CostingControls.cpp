/*
 * Builds and styles the controls of the costing windows: small factories create, name and preset
 * them, helpers lay out a grid's heading and fit a panel round a grid, and event filters serve the
 * raised border and the right-button press. It also answers questions a window asks before it
 * acts, such as whether a list has room for another line or a cell may open the calculator. Those
 * two may show a message box themselves, so a caller need only stop on false.
 */
#include "costing/CostingControls.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/TextBox.h"

#include "app/globals.h"
#include "costing/GridDataSegment.h"
#include "estimate/basRtfRandom.h"
#include "platform/system/msgbox.h"

#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QMenu>
#include <QMouseEvent>

namespace CostingControls {

namespace {
// What a cell editor holds: QLineEdit's own limit, left as it is.
constexpr int kEditorChars = 32767;
// The job file keeps every list this long with every cell this full, and
// opens every list a job keeps.
static_assert(kEditorChars <= basRtfRandom::kCostingCellChars);
static_assert(basRtfRandom::kCostingGridRows <= GridDataSegment::kMaxRows);
// A segment's length field grows from six digits to ten.
static_assert(GridDataSegment::kOverhead + 4 <= basRtfRandom::kCostingSegmentOverhead);
} // namespace

bool roomForLine(const FlexGrid *g, const QString &listName)
{
    if (g->Rows() < basRtfRandom::kCostingGridRows)
        return true;
    // Counts the line about to be added, so a grid exactly at the limit is already 1 too many.
    const int over = g->Rows() + 1 - basRtfRandom::kCostingGridRows;
    MsgBox(QStringLiteral("The %1 cannot take another line: it holds %L2 lines where a job's costing keeps at "
                          "most %L3 (%L4 too many). Remove lines that are no longer needed, or put the rest of "
                          "the work in a second job.")
               .arg(listName)
               .arg(g->Rows())
               .arg(basRtfRandom::kCostingGridRows)
               .arg(over),
           MsgBoxStyle::vbExclamation);
    return false;
}

FlexGrid *grid(QWidget *parent, const char *name)
{
    auto *g = named(new FlexGrid(parent), QLatin1String(name));
    g->setFontName(QStringLiteral("Arial"));
    return g;
}

TextBox *editor(QWidget *parent, const char *name)
{
    auto *t = named(new TextBox(parent), QLatin1String(name));
    t->setVisible(false);
    t->setFrame(false);
    // A cell's text goes to the job file or a list: 8-bit text until a list
    // read tells its file's encoding.
    t->setCodePageOnly(true);
    return t;
}

PictureBox *box(QWidget *parent, const char *name)
{
    return named(new PictureBox(parent), QLatin1String(name));
}

Label *label(QWidget *parent, const char *name, const QString &caption)
{
    return named(new Label(parent, caption), QLatin1String(name));
}

ClikpadButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = named(new ClikpadButton(parent, caption), QLatin1String(name));
    if (!tip.isEmpty())
        b->setToolTipText(tip);
    return b;
}

QAction *entry(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *a = entry(menu, name, caption);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    return a;
}

QAction *entry(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

void headingColours(FlexGrid *g, int cols)
{
    for (int c = 0; c < cols; ++c) {
        // The cell setters work on the current cell, so it is moved along the row; the caller's
        // own current cell is lost.
        g->setRow(0);
        g->setCol(c);
        // Blue stands in the high byte of these colour values, so 0xFF0000 is blue, not red.
        g->setCellBackColor(0xFF0000);
        g->setCellForeColor(0xFFFFFF);
        g->setCellFontBold(true);
    }
}

// The captions decide the number of columns; widths and aligns are read by the same index and must
// hold at least as many entries.
int headingRow(FlexGrid *g, const QStringList &captions, const QList<int> &widths, const QList<int> &aligns,
               bool centreCaptions)
{
    const int cols = int(captions.size());
    int width = 0;
    for (int c = 0; c < cols; ++c) {
        g->setTextMatrix(0, c, captions[c]);
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, aligns[c]);
        // Widths of 1000 and 2000, for example, return 3014.
        width += widths[c] + 7;
    }
    headingColours(g, cols);
    if (centreCaptions) {
        // Sets the alignment of the heading cells alone, after the column alignments, so the rows
        // below keep theirs.
        for (int c = 0; c < cols; ++c) {
            g->setRow(0);
            g->setCol(c);
            g->setCellAlignment(FlexGridModel::CenterCenter);
        }
    }
    return width;
}

QuantityMenu quantityMenu(QWidget *window)
{
    auto *menu = new QMenu(QStringLiteral("Misc Other menu"), window);
    menu->setObjectName(QStringLiteral("MiscPopUp"));
    // The order is the numbering: each position is stored in its action, from 0 for squares to 5
    // for valley feet, and is also the action's place in the returned tuple. Moving an entry
    // changes what entryIndex gives for it.
    const std::pair<const char *, const char *> entries[] = {
        {"xxmscPopSqs", "Add Squares"},     {"xxmscPopHip", "Add Hip Feet"},   {"xxmscPopTopRidge", "Add Top Ridge Feet"},
        {"xxmscPopRakes", "Add Rake Feet"}, {"xxmscPopEaves", "Add Eave Feet"}, {"xxmscPopValley", "Add Valley Feet"}};
    QAction *actions[6];
    for (int k = 0; k < 6; ++k) {
        actions[k] = entry(menu, entries[k].first, QLatin1String(entries[k].second));
        actions[k]->setData(k);
    }
    return {menu, actions[0], actions[1], actions[2], actions[3], actions[4], actions[5]};
}

int entryIndex(const QAction *entry)
{
    // A menu closed without a choice yields a null action, hence -1, which no entry has.
    return entry ? entry->data().toInt() : -1;
}

namespace {

// One object both draws the border and listens to the panel: it is a child widget of the panel and
// its event filter. As a child it is deleted with the panel, so nobody needs to keep a pointer to
// it.
class RaisedFrame : public QFrame {
public:
    explicit RaisedFrame(QWidget *panel) : QFrame(panel)
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(2);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(panel->rect());
        // Once is enough: Qt stacks children created later above it.
        lower();
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on the panel alone, so the watched object is a widget. The event
        // is passed on, and the panel still handles its own resize.
        if (event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget *>(watched)->rect());
        return QFrame::eventFilter(watched, event);
    }
};

} // namespace

void raisedBorder(PictureBox *panel)
{
    new RaisedFrame(panel);
}

void fitPanelToGrid(PictureBox *panel, FlexGrid *grid, int margin)
{
    int width = kGridFrame, height = kGridFrame;
    for (int c = 0; c < grid->Cols(); ++c)
        width += grid->ColWidth(c);
    for (int r = 0; r < grid->Rows(); ++r)
        height += grid->RowHeight(r);
    // Whole pixels, rounded up, or the last twips of a column would be cut.
    width = (width + 14) / 15 * 15;
    // At 15 twips to a pixel, 1001 becomes 1005, while 1005 stays as it is.
    height = (height + 14) / 15 * 15;
    place(grid, Left(grid), Top(grid), width, height);
    // The panel ends one margin beyond the grid's far edges, and the gap at its left and top stays
    // as placed: a grid at left 120, 3000 wide, with margin 120 makes the panel 3240 wide.
    place(panel, Left(panel), Top(panel), Left(grid) + width + margin, Top(grid) + height + margin);
}

// Creating the object does not start it: the caller must install it as an event filter on the
// editor.
RightPress::RightPress(QObject *parent, std::function<void()> handler)
    : QObject(parent), m_handler(std::move(handler))
{
}

bool RightPress::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        m_handler();
        return true;
    }
    // The context menu comes as an event of its own, apart from the press, so it has to be stopped
    // separately; this covers the keyboard's menu key too.
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QObject::eventFilter(watched, event);
}

// The order of the checks decides which box appears. With sales tax the last three rows are
// refused before the column is looked at, in a grid of 10 rows those from 7 to 9. Without it only
// the last row, 9, is refused, and the Divisor column is checked first. Columns other than 1, 2
// and 3 give false without a box.
bool isCalculatorCell(FlexGrid *g, const QString &columnRefusal)
{
    const int row = g->Row(), col = g->Col();
    const auto notACalculatorRow = [] {
        MsgBox(QStringLiteral("This row is not a calculator row"), MsgBoxStyle::vbOKOnly, QStringLiteral("Invalid row"));
        return false;
    };
    if (gAddSalesTax && row >= g->Rows() - 3)
        return notACalculatorRow();
    if (col == 2) {
        MsgBox(columnRefusal);
        return false;
    }
    if (!gAddSalesTax && row >= g->Rows() - 1)
        return notACalculatorRow();
    return col == 1 || col == 3;
}

bool focusTakenByBox()
{
    // Only a QMessageBox counts; under another kind of modal dialog the answer is false.
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
}

} // namespace CostingControls
