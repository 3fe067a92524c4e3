/*
 * Draws labels and grids onto a printer by way of its current font and position. A label's place
 * is summed up through its containers, and its caption then goes through the same clipping routine
 * that fills the grid's cells. Fonts set on the target are not put back, so whoever draws next
 * must set their own.
 */
#include "printing/basPrintMainForm.h"

#include "platform/controls/FlexGridModel.h"
#include "platform/printer/Printer.h"

#include <QStringList>
#include <cmath>

namespace basPrintMainForm {

namespace {

// Columns this narrow are hidden: no text, no rule, no room.
constexpr int HiddenWidth = 60;
constexpr int CellInset = 30;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
qint32 Whole(double v) { return qint32(std::nearbyint(v)); }

} // namespace

qint32 AbsoluteLeft(const PrintControl &control)
{
    double left = control.left;
    // Rounding waits for the full sum: 10.4 inside a panel at 10.4 is 20.8 and gives 21, where
    // rounding each part would give 20.
    for (const PrintControl *c = control.container; c; c = c->container)
        left += c->left;
    return Whole(left);
}

qint32 AbsoluteTop(const PrintControl &control)
{
    double top = control.top;
    for (const PrintControl *c = control.container; c; c = c->container)
        top += c->top;
    return Whole(top);
}

double PrintClippedText(Printer &target, const QString &text, float x, float y, float maxWidth)
{
    // Only CR LF pairs split the text; an empty text still yields one empty line, which is printed
    // too.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    target.setCurrentY(y);
    for (QString line : lines) {
        // Characters are dropped from the end until the rest fits, so a width too small for one
        // character leaves an empty line.
        while (!line.isEmpty() && target.TextWidth(line) > maxWidth)
            line.chop(1);
        target.setCurrentX(x);
        target.Print(line);
    }
    return target.CurrentY();
}

void PrintFlexGrid(Printer &target, const FlexGridModel &grid, float x, float y)
{
    target.setFontName(grid.FontName());
    target.setFontBold(grid.FontBold());
    target.setFontSize(grid.FontSize());
    double right = x;
    for (int c = 0; c < grid.Cols(); ++c)
        right += grid.ColWidth(c);
    double rowTop = y;
    // The box after this loop supplies the outer edges, so the first row gets no rule of its own.
    // rowTop ends as the grid's bottom, which the box and the column rules need.
    for (int r = 0; r < grid.Rows(); ++r) {
        if (r > 0)
            target.Line(x, rowTop, right, rowTop, Qt::black);
        double cellLeft = x + CellInset;
        for (int c = 0; c < grid.Cols(); ++c) {
            const int width = grid.ColWidth(c);
            if (width <= HiddenWidth)
                continue;
            PrintClippedText(target, grid.TextMatrix(r, c), float(cellLeft), float(rowTop + CellInset), float(width));
            cellLeft += width;
        }
        rowTop += grid.RowHeight(r);
    }
    target.Line(x, y, right, rowTop, Qt::black, Printer::LineShape::Box);
    double lineX = x;
    for (int c = 0; c < grid.Cols() - 1; ++c) {
        const int width = grid.ColWidth(c);
        if (width <= HiddenWidth)
            continue;
        lineX += width;
        target.Line(lineX, y, lineX, rowTop, Qt::black);
    }
}

void PrintControlText(const PrintLabel &label, Printer &target)
{
    target.setFontName(label.font.name);
    target.setFontBold(label.font.bold);
    target.setFontSize(label.font.size);
    PrintClippedText(target, label.caption, float(AbsoluteLeft(label)), float(AbsoluteTop(label)),
                     float(label.width + 120));
}

} // namespace basPrintMainForm
