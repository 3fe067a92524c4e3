#pragma once

#include "platform/controls/FlexGridModel.h"
#include "platform/controls/controls.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <vector>

// The flex grid widget over its model. Only the user's moves (a click on a
// non-fixed cell, arrow and page keys) raise LeaveCell and EnterCell; code that
// moves the current cell raises nothing. Positions and sizes are in twips.
class FlexGrid : public QAbstractScrollArea, public FlexGridModel, public Control {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    // The current cell's rectangle relative to the grid's own top-left
    // corner, border included. Reading it first scrolls the cell into view.
    int CellLeft();
    int CellTop();
    int CellWidth();
    int CellHeight();
    // The width, in twips, a cell's text needs in the cell's font, a few
    // pixels kept from the grid lines: what its column must give it.
    int textWidthTwips(int row, int col) const;
    // The area inside the frame that shows cells, in twips from the grid's
    // top-left corner, worked out from the grid's size and the bars it always
    // shows, so that a hidden grid, which lays out its view late, answers too.
    QRect clientTwips() const;
    // Where a cell lies as the grid is now scrolled, in the same measure;
    // null when it starts out of view (scrolled past, or beyond the client area).
    QRect cellTwips(int row, int col) const;
    // The cell when the whole of it is in view; else null.
    QRect wholeCellTwips(int row, int col) const;
    // True exactly while a vertical scroll bar shows (or would show when hidden).
    bool HasVerticalScrollbar() const;
    int TopRow() const { return m_topRow; }
    void setTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);

    // Where the pointer was when the grid last saw it move; -1 over no cell.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    QString ToolTipText() const { return toolTip(); }
    void setToolTipText(const QString &text);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QCursor MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QCursor &icon);
    void Refresh() { viewport()->repaint(); }
    QWidget *Container() const { return parentWidget(); }
    // The grid's font is the model's; it re-lays nothing but rows of default height.
    void setFont(const QFont &font);
    // Cell text breaks between words onto the lines its row has room for.
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

    void raiseValidate(bool &cancel) override { emit Validate(cancel); }
    void raiseGotFocus() override { emit GotFocus(); }
    void raiseLostFocus() override { emit LostFocus(); }

signals:
    void Click();
    void DblClick();
    void LeaveCell();
    void EnterCell();
    void Scroll();
    // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X, Y in twips.
    void MouseDown(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void MouseUp(int Button, int Shift, int X, int Y);
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int Shift);
    void Validate(bool &Cancel);
    void GotFocus();
    void LostFocus();

protected:
    void modelChanged(bool layout) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void raiseKeyDown(int &keyCode, int shift) override { emit KeyDown(keyCode, shift); }
    void raiseKeyPress(int &keyAscii) override { emit KeyPress(keyAscii); }
    void raiseKeyUp(int &keyCode, int shift) override { emit KeyUp(keyCode, shift); }

private:
    struct Bars {
        bool vertical = false;
        bool horizontal = false;
        int clientWidth = 0;   // twips, inside the border and the bars
        int clientHeight = 0;
    };

    int m_topRow = 1;
    int m_leftCol = 1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_pressedOnCell = false;
    int m_mousePointer = 0;
    bool m_wordWrap = false;
    QCursor m_mouseIcon;

    Bars bars() const;
    void updateScrollBars();
    int maxTopRow(int clientHeight) const;
    int maxLeftCol(int clientWidth) const;
    void scrollIntoView(int row, int col);
    // Offsets in twips inside the client area; -1 when scrolled out of view.
    int rowOffset(int row) const;
    int colOffset(int col) const;
    static std::vector<int> visibleIndices(int count, int fixed, int first);
    QPair<int, int> hitTest(const QPoint &pos) const;
    void userMove(int row, int col);
    bool keyMove(int key, Qt::KeyboardModifiers modifiers);
    int pageRows() const;
    void paintCell(QPainter &p, int row, int col, const QRect &rect);
    int borderTwips() const { return pixelsToTwips(frameWidth()); }
    void raiseMouse(void (FlexGrid::*signal)(int, int, int, int), QMouseEvent *event);
};
