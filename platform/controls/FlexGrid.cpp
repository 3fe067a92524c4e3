/*
 * Draws a grid of cells whose fixed rows and columns stay at the top and left while the rest
 * scrolls by whole rows and columns, and turns mouse and key input into cell moves and signals.
 * The scroll bars hold the position: setters and scrollIntoView() set their values, and
 * scrollContentsBy() copies these into m_topRow and m_leftCol, which painting, hit testing and
 * offsets read. Cell sizes are summed in twips and converted to pixels at the edges. Changes of
 * layout or size must reach updateScrollBars(), which sets the bars' ranges. Presses, drags and
 * movement keys all pass through userMove().
 */
#include "platform/controls/FlexGrid.h"

#include "platform/controls/DesignFonts.h"
#include "platform/runtime/AppError.h"
#include "platform/controls/keys.h"
#include "platform/controls/controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

namespace {

int pixelOf(int twips)
{
    return twipsToPixels(twips);
}

int mouseButtons(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

// The code counts down the vertical places first, then across: code / 3 picks the column, code % 3
// the row. Code 7 gives 2 and 1, right and vertically centred. Only 0 to 8 fit the tables, so
// General has to be resolved to one of them before the call.
Qt::Alignment qtAlignment(int code)
{
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

// Commas and dollar signs are dropped wherever they stand, so "$1,234.50" is tried as "1234.50"
// and counts as a number. Empty text does not convert and so counts as text.
bool looksNumeric(QString text)
{
    text = text.trimmed().remove(QLatin1Char(',')).remove(QLatin1Char('$'));
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

} // namespace

FlexGrid::FlexGrid(QWidget *parent) : QAbstractScrollArea(parent), Control(this)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and MouseMove would stay
    // silent on a plain hover.
    viewport()->setMouseTracking(true);
    // paintEvent() covers the whole viewport itself, so a background fill by Qt would be wasted.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateScrollBars();
}

// ---- scrolling -------------------------------------------------------------

// The bars are decided here, not by Qt, so that a hidden grid answers as it would when shown.
FlexGrid::Bars FlexGrid::bars() const
{
    // Measured from the whole widget, not the viewport: a bar that appears shrinks the viewport,
    // and the answer must not depend on its own result.
    const int border = 2 * borderTwips();
    const int extent = pixelsToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    int contentWidth = 0, contentHeight = 0;
    for (int c = 0; c < Cols(); ++c)
        contentWidth += ColWidth(c);
    for (int r = 0; r < Rows(); ++r)
        contentHeight += RowHeight(r);
    Bars b;
    b.clientWidth = pixelsToTwips(width()) - border;
    b.clientHeight = pixelsToTwips(height()) - border;
    b.vertical = (ScrollBars() & 2) && contentHeight > b.clientHeight;
    // Each bar takes room from the other direction, so the order matters: vertical, then
    // horizontal in the width left, then vertical again if the horizontal bar took the height it
    // needed. With a client of 100 by 100, bars 15 thick and content 110 by 90, the first test
    // finds no vertical bar, the second a horizontal one, and the third sees 90 > 85 and adds the
    // vertical. The client ends at 85 by 85.
    b.horizontal = (ScrollBars() & 1) && contentWidth > b.clientWidth - (b.vertical ? extent : 0);
    if (b.horizontal && !b.vertical)
        b.vertical = (ScrollBars() & 2) && contentHeight > b.clientHeight - extent;
    if (b.vertical)
        b.clientWidth -= extent;
    if (b.horizontal)
        b.clientHeight -= extent;
    return b;
}

bool FlexGrid::HasVerticalScrollbar() const
{
    return bars().vertical;
}

// The first scrollable row that still fills the client area down to the last row.
int FlexGrid::maxTopRow(int clientHeight) const
{
    int space = clientHeight;
    for (int r = 0; r < FixedRows(); ++r)
        space -= RowHeight(r);
    // Walks up from the last row while the rows still fit under the fixed ones. With 50 of space,
    // ten rows of 20 and one fixed row, rows 9 and 8 use 40, row 7 would make 60, so the result is
    // 8. The last row counts even when it is taller than the space.
    int top = Rows() - 1;
    int used = top >= FixedRows() ? RowHeight(top) : 0;
    while (top - 1 >= FixedRows() && used + RowHeight(top - 1) <= space)
        used += RowHeight(--top);
    // With no scrollable row the walk starts above FixedRows(); the floor keeps the bar's range at
    // 0 to 0 instead of a negative maximum.
    return std::max(top, FixedRows());
}

// The same walk as maxTopRow(), over columns from the last one leftwards.
int FlexGrid::maxLeftCol(int clientWidth) const
{
    int space = clientWidth;
    for (int c = 0; c < FixedCols(); ++c)
        space -= ColWidth(c);
    int left = Cols() - 1;
    int used = left >= FixedCols() ? ColWidth(left) : 0;
    while (left - 1 >= FixedCols() && used + ColWidth(left - 1) <= space)
        used += ColWidth(--left);
    return std::max(left, FixedCols());
}

void FlexGrid::updateScrollBars()
{
    const Bars b = bars();
    setVerticalScrollBarPolicy(b.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(b.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A grid without bars still scrolls to a cell the keys or the code bring into view.
    const int maxV = maxTopRow(b.clientHeight) - FixedRows();
    const int maxH = maxLeftCol(b.clientWidth) - FixedCols();
    verticalScrollBar()->setRange(0, maxV);
    horizontalScrollBar()->setRange(0, maxH);
    // Comes after setRange(), since pageRows() counts from m_topRow and a clamped bar value may
    // just have moved it.
    verticalScrollBar()->setPageStep(std::max(1, pageRows()));
    // The range clamps the values; make sure the first rows follow a change of FixedRows.
    scrollContentsBy(0, 0);
}

// The pixel deltas are ignored because a bar's value counts rows or columns past the fixed ones:
// value 4 with one fixed row means m_topRow 5. The early return keeps Scroll from being raised
// when neither index changed, as on the direct call from updateScrollBars().
void FlexGrid::scrollContentsBy(int, int)
{
    const int top = FixedRows() + verticalScrollBar()->value();
    const int left = FixedCols() + horizontalScrollBar()->value();
    if (top == m_topRow && left == m_leftCol)
        return;
    m_topRow = top;
    m_leftCol = left;
    viewport()->update();
    emit Scroll();
}

void FlexGrid::setTopRow(int row)
{
    if (row < 0 || row >= Rows())
        Raise(ErrNo::InvalidPropertyArrayIndex);
    // A fixed row maps to 0, the start of the scrolled part. A row past the last useful top is
    // clamped by the bar's range, so the top row may end up lower in number than the one asked
    // for.
    verticalScrollBar()->setValue(std::max(0, row - FixedRows()));
}

void FlexGrid::setLeftCol(int col)
{
    if (col < 0 || col >= Cols())
        Raise(ErrNo::InvalidPropertyArrayIndex);
    horizontalScrollBar()->setValue(std::max(0, col - FixedCols()));
}

void FlexGrid::scrollIntoView(int row, int col)
{
    const Bars b = bars();
    if (row >= FixedRows()) {
        // Starting at the smaller of the two scrolls up at once to a row above the view; the loop
        // below then scrolls down no further than needed.
        int top = std::min(m_topRow, row);
        int fixed = 0;
        for (int r = 0; r < FixedRows(); ++r)
            fixed += RowHeight(r);
        auto bottomOf = [&](int first) {
            int y = fixed;
            for (int r = first; r <= row; ++r)
                y += RowHeight(r);
            return y;
        };
        // With one fixed row, all rows 20 high, a client of 100 and row 7 wanted from top 1, the
        // bottom lies at 160; top 4 brings it to 20 + 80 = 100 and the loop stops. Stopping at the
        // row itself ends the search for a row taller than the client, which then shows from its
        // top.
        while (top < row && bottomOf(top) > b.clientHeight)
            ++top;
        verticalScrollBar()->setValue(top - FixedRows());
    }
    if (col >= FixedCols()) {
        int left = std::min(m_leftCol, col);
        int fixed = 0;
        for (int c = 0; c < FixedCols(); ++c)
            fixed += ColWidth(c);
        auto rightOf = [&](int first) {
            int x = fixed;
            for (int c = first; c <= col; ++c)
                x += ColWidth(c);
            return x;
        };
        while (left < col && rightOf(left) > b.clientWidth)
            ++left;
        horizontalScrollBar()->setValue(left - FixedCols());
    }
}

// ---- geometry --------------------------------------------------------------

int FlexGrid::rowOffset(int row) const
{
    int y = 0;
    for (int r = 0; r < std::min(row, FixedRows()); ++r)
        y += RowHeight(r);
    if (row < FixedRows())
        return y;
    if (row < m_topRow)
        return -1;
    for (int r = m_topRow; r < row; ++r)
        y += RowHeight(r);
    return y;
}

int FlexGrid::colOffset(int col) const
{
    int x = 0;
    for (int c = 0; c < std::min(col, FixedCols()); ++c)
        x += ColWidth(c);
    if (col < FixedCols())
        return x;
    if (col < m_leftCol)
        return -1;
    for (int c = m_leftCol; c < col; ++c)
        x += ColWidth(c);
    return x;
}

// Reading the position scrolls the current cell into view first, which can raise Scroll. That also
// keeps colOffset() from answering -1, which would be added to the border as if it were a place.
int FlexGrid::CellLeft()
{
    scrollIntoView(Row(), Col());
    return borderTwips() + colOffset(Col());
}

int FlexGrid::CellTop()
{
    scrollIntoView(Row(), Col());
    return borderTwips() + rowOffset(Row());
}

int FlexGrid::CellWidth()
{
    scrollIntoView(Row(), Col());
    return ColWidth(Col());
}

int FlexGrid::CellHeight()
{
    scrollIntoView(Row(), Col());
    return RowHeight(Row());
}

// Fixed indices first, then the scrolled ones from the first visible.
std::vector<int> FlexGrid::visibleIndices(int count, int fixed, int first)
{
    // With 6 rows, 1 fixed and the first visible at 3, the list is 0, 3, 4, 5. It runs on to the
    // last index whether or not that fits the window, so callers find the far edge themselves.
    std::vector<int> out;
    for (int i = 0; i < std::min(fixed, count); ++i)
        out.push_back(i);
    for (int i = std::max(first, fixed); i < count; ++i)
        out.push_back(i);
    return out;
}

QPair<int, int> FlexGrid::hitTest(const QPoint &pos) const
{
    auto find = [](int pixel, const std::vector<int> &indices, auto size) {
        int edge = 0;
        for (int i : indices) {
            // Edges are summed in twips and converted afterwards, as in paintEvent(), so a click
            // lands on the cell drawn there. Three cells worth 10.4 pixels end near pixel 31;
            // rounding each alone would give 30. A zero-sized cell starts and ends on the same
            // pixel and is never hit.
            const int start = pixelOf(edge);
            edge += size(i);
            if (pixel >= start && pixel < pixelOf(edge))
                return i;
        }
        return -1;
    };
    const int row = find(pos.y(), visibleIndices(Rows(), FixedRows(), m_topRow),
                         [this](int r) { return RowHeight(r); });
    const int col = find(pos.x(), visibleIndices(Cols(), FixedCols(), m_leftCol),
                         [this](int c) { return ColWidth(c); });
    return {row, col};
}

// ---- model changes and painting ---------------------------------------------

void FlexGrid::modelChanged(bool layout)
{
    if (layout)
        updateScrollBars();
    viewport()->update();
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void FlexGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    // Shows wherever the cells end before the viewport does.
    p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    const std::vector<int> cols = visibleIndices(Cols(), FixedCols(), m_leftCol);
    int y = 0;
    for (int r : visibleIndices(Rows(), FixedRows(), m_topRow)) {
        if (pixelOf(y) >= viewport()->height())
            break;
        const int rowHeight = RowHeight(r);
        int x = 0;
        for (int c : cols) {
            if (pixelOf(x) >= viewport()->width())
                break;
            const int colWidth = ColWidth(c);
            // The far corner is one pixel before the next cell's start, so neighbours neither
            // overlap nor leave gaps. A cell of no width or height gives an invalid rectangle and
            // is skipped below.
            const QRect rect(QPoint(pixelOf(x), pixelOf(y)),
                             QPoint(pixelOf(x + colWidth) - 1, pixelOf(y + rowHeight) - 1));
            if (rect.isValid())
                paintCell(p, r, c, rect);
            x += colWidth;
        }
        y += rowHeight;
    }
}

void FlexGrid::setWordWrap(bool on)
{
    m_wordWrap = on;
    viewport()->update();
}

void FlexGrid::paintCell(QPainter &p, int row, int col, const QRect &rect)
{
    const bool fixed = isFixedCell(row, col);
    p.fillRect(rect, toQColor(backColorAt(row, col)));
    p.save();
    p.setClipRect(rect);
    // Leaves 2 pixels free on each side of the text, plus one at the right and bottom for the grid
    // lines drawn last.
    const QRect inner = rect.adjusted(2, 0, -3, -1);
    const QImage picture = pictureAt(row, col);
    if (!picture.isNull()) {
        const QRect placed = QStyle::alignedRect(Qt::LeftToRight, qtAlignment(pictureAlignmentAt(row, col)),
                                                 picture.size(), rect.adjusted(0, 0, -1, -1));
        p.drawImage(placed.topLeft(), picture);
    }
    QString text = TextMatrix(row, col);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!text.isEmpty()) {
        int code = alignmentAt(row, col);
        // General alignment depends on the text itself: figures go right, anything else left.
        if (code == General)
            code = looksNumeric(text) ? RightCenter : LeftCenter;
        QFont font = Font();
        font.setBold(FontBold() || boldAt(row, col));
        // The font is fitted to the painter's device here, because a strike guard that changes the
        // widget's own font does not touch the one given to FlexGridModel.
        p.setFont(DesignFonts::drawable(font, p.device()));
        p.setPen(toQColor(foreColorAt(row, col)));
        // A figure cut at the cell's edge reads as another figure: it shows its cut.
        if (!m_wordWrap && !text.contains(QLatin1Char('\n')) && looksNumeric(text))
            text = p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
        p.drawText(inner, int(qtAlignment(code)) | (m_wordWrap ? int(Qt::TextWordWrap) : 0), text);
    }
    p.restore();
    // Drawn after restore(), so the clip and the text's pen are gone. Each cell draws just its
    // right and bottom edge; its left and top lines belong to its neighbours.
    p.setPen(fixed ? QColor(Qt::black) : QColor(192, 192, 192));
    p.drawLine(rect.topRight(), rect.bottomRight());
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (hasFocus() && row == Row() && col == Col()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// ---- user actions ----------------------------------------------------------

void FlexGrid::userMove(int row, int col)
{
    if (row != Row() || col != Col()) {
        emit LeaveCell();
        moveCurrent(row, col);
        scrollIntoView(row, col);
        emit EnterCell();
    } else {
        scrollIntoView(row, col);
    }
}

void FlexGrid::raiseMouse(void (FlexGrid::*signal)(int, int, int, int), QMouseEvent *event)
{
    // The event counts from the viewport's corner; adding the viewport's place makes the
    // coordinates start at the widget's own corner, frame included.
    const QPoint pos = event->position().toPoint() + viewport()->pos();
    // A move event has no button of its own, so the held ones are reported, left and right
    // together as 3. A press or release reports the button that changed, which on release is no
    // longer among the held ones.
    const int buttons = signal == &FlexGrid::MouseMove ? mouseButtons(event->buttons())
                                                       : mouseButtons(event->button());
    emit(this->*signal)(buttons, keys::shiftMask(event->modifiers()),
                        pixelsToTwips(pos.x()), pixelsToTwips(pos.y()));
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const auto [row, col] = hitTest(event->position().toPoint());
    // Stored before MouseDown is raised, so that its handlers find the cell under the pointer. The
    // current cell moves only after them.
    m_mouseRow = row;
    m_mouseCol = col;
    raiseMouse(&FlexGrid::MouseDown, event);
    // Outside the cells hitTest() gives -1, which fails these comparisons just as a fixed cell
    // does.
    m_pressedOnCell = event->button() == Qt::LeftButton && row >= FixedRows() && col >= FixedCols();
    if (m_pressedOnCell)
        userMove(row, col);
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    const auto [row, col] = hitTest(event->position().toPoint());
    m_mouseRow = row;
    m_mouseCol = col;
    // A drag moves the current cell only; there is no range selection.
    if (m_pressedOnCell && (event->buttons() & Qt::LeftButton) && row >= FixedRows() && col >= FixedCols())
        userMove(row, col);
    raiseMouse(&FlexGrid::MouseMove, event);
}

// MouseUp comes before Click. Click needs a left press that began on a scrollable cell, but the
// release may be anywhere.
void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouse(&FlexGrid::MouseUp, event);
    if (event->button() == Qt::LeftButton && m_pressedOnCell) {
        m_pressedOnCell = false;
        emit Click();
    }
}

// Qt sends this in place of the second press, and m_pressedOnCell stays false from the first
// release. The second release therefore raises MouseUp but no second Click.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const auto [row, col] = hitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton && row >= FixedRows() && col >= FixedCols())
        emit DblClick();
}

int FlexGrid::pageRows() const
{
    int space = bars().clientHeight;
    for (int r = 0; r < FixedRows(); ++r)
        space -= RowHeight(r);
    int count = 0;
    for (int r = m_topRow; r < Rows() && space >= RowHeight(r); ++r, ++count)
        space -= RowHeight(r);
    // At least one, so that the page keys still move when not even one row fits whole.
    return std::max(1, count);
}

// Keys move over every cell, zero-sized ones included, but never into fixed cells.
bool FlexGrid::keyMove(int key, Qt::KeyboardModifiers modifiers)
{
    int row = Row(), col = Col();
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_PageUp: row -= pageRows(); break;
    case Qt::Key_PageDown: row += pageRows(); break;
    case Qt::Key_Home: col = FixedCols(); if (ctrl) row = FixedRows(); break;
    case Qt::Key_End: col = Cols() - 1; if (ctrl) row = Rows() - 1; break;
    default: return false;
    }
    // std::clamp needs its lower bound not above its upper one, which fails when there are no
    // scrollable cells. Otherwise Page Up from row 3 with a page of 10 gives -7 and lands on the
    // first scrollable row.
    if (FixedRows() < Rows() && FixedCols() < Cols())
        userMove(std::clamp(row, FixedRows(), Rows() - 1), std::clamp(col, FixedCols(), Cols() - 1));
    // A movement key counts as handled even at the grid's edge, so it does not travel on to the
    // parent widget.
    return true;
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    std::unique_ptr<QKeyEvent> replaced;
    // Other keys go on to the window (Esc, the default button's Enter).
    if (keyPressed(event, replaced) && !keyMove(event->key(), event->modifiers()))
        event->ignore();
}

void FlexGrid::keyReleaseEvent(QKeyEvent *event)
{
    keyReleased(event);
}

// The dotted frame of the current cell depends on hasFocus(), so gaining or losing focus needs a
// repaint.
void FlexGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void FlexGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Both bases keep a font. The calls are qualified because a plain setFont() would come back to
// this method.
void FlexGrid::setFont(const QFont &font)
{
    FlexGridModel::setFont(font);
    QWidget::setFont(font);
}

// ---- pointer and tip -------------------------------------------------------

void FlexGrid::setToolTipText(const QString &text)
{
    if (text == toolTip())
        return;
    setToolTip(text);
    // The handlers rewrite the tip on every move; a tip on show follows at once.
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), text, this);
}

// Pointer and icon are both kept and applied together, so the two setters may be called in either
// order.
void FlexGrid::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    setPointerShape(viewport(), pointer, m_mouseIcon);
}

void FlexGrid::setMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    setPointerShape(viewport(), m_mousePointer, m_mouseIcon);
}

int FlexGrid::textWidthTwips(int row, int col) const
{
    QFont f = Font();
    f.setBold(FontBold() || boldAt(row, col));
    // The 8 pixels cover the 5 that paintCell() takes off the cell's width for its margins and
    // line, and leave 3 to spare.
    return pixelsToTwips(QFontMetrics(f).horizontalAdvance(TextMatrix(row, col)) + 8);
}

// Counts the bars by the policies last set in updateScrollBars(), whereas bars() works them out
// afresh.
QRect FlexGrid::clientTwips() const
{
    const int border = pixelsToTwips(frameWidth());
    const int extent = pixelsToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    return QRect(border, border,
                 pixelsToTwips(width()) - 2 * border - (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? extent : 0),
                 pixelsToTwips(height()) - 2 * border
                     - (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? extent : 0));
}

QRect FlexGrid::cellTwips(int row, int col) const
{
    // Fixed columns and rows stand still; the others start where the
    // scrolled part starts.
    if ((col >= FixedCols() && col < LeftCol()) || (row >= FixedRows() && row < TopRow()))
        return {};
    int x = 0;
    for (int c = 0; c < std::min(col, FixedCols()); ++c)
        x += ColWidth(c);
    // Adds only the scrolled columns before this one. With a fixed column of 300, others of 600
    // and LeftCol() 3, column 4 starts at 300 + 600 = 900.
    for (int c = LeftCol(); c < col; ++c)
        x += ColWidth(c);
    int y = 0;
    for (int r = 0; r < std::min(row, FixedRows()); ++r)
        y += RowHeight(r);
    for (int r = TopRow(); r < row; ++r)
        y += RowHeight(r);
    // A cell that starts past the client's edge gives an empty rectangle; one that starts inside
    // keeps its full size, even where it runs over the edge.
    const QRect client = clientTwips();
    if (x >= client.width() || y >= client.height())
        return {};
    return QRect(client.x() + x, client.y() + y, ColWidth(col), RowHeight(row));
}

// A cell cut by the client's edge gives an empty rectangle, and so does one cellTwips() finds out
// of view, since contains() is false for a null rectangle.
QRect FlexGrid::wholeCellTwips(int row, int col) const
{
    const QRect cell = cellTwips(row, col);
    return clientTwips().contains(cell) ? cell : QRect();
}
