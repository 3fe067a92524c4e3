#pragma once

#include <QList>
#include <QRect>

#include <functional>

class ClikpadButton;
class FlexGrid;
class QObject;

// Money columns that widen to the widest figure they hold and never narrow
// below the width the window last gave them itself.
class MoneyColumns {
public:
    // Fits the columns from firstCol on to the text of their shown rows;
    // a cell needs `beside(row, col)` twips more, for a button beside its text.
    void fit(FlexGrid *g, int firstCol, const std::function<int(int row, int col)> &beside = {});
    // A grid too wide for its window scrolls sideways past its caption
    // columns, which stay in view, white as they were; true when it scrolls.
    static bool holdCaptions(FlexGrid *g, int captionCols, bool scrolls);
    // Each button stands over its cell of row, from firstCol on, inset from
    // the cell's sides, while the whole cell is in view, and hides while not.
    static void keepOverRow(FlexGrid *g, const QList<ClikpadButton *> &buttons, int row, int firstCol, int inset);
    // The same, each button where `at` puts it for its cell (the cell in the
    // grid's twips, the button in its container's).
    static void keepOverRow(FlexGrid *g, const QList<ClikpadButton *> &buttons, int row, int firstCol,
                            const std::function<QRect(const QRect &cell)> &at);
    // A copy button over a cell that shows squares keeps to the cell's left
    // end, inside the grid lines and no wider than its arrow needs, so that
    // the squares show whole at the cell's right end, which also takes a
    // click. Twips: the button's width and its distance from the lines.
    static constexpr int kBesideButtonWidth = 330;
    static constexpr int kBesideButtonInset = 15;
    // Such a button's place for a cell of g (the cell in the grid's twips,
    // the button in its container's), cut to the cell.
    static QRect buttonBesideText(const FlexGrid *g, const QRect &cell);
    // fit's `beside` for such buttons over row's cells before endCol.
    static std::function<int(int row, int col)> roomBesideButtons(int row, int endCol);
    // The cells of row from firstCol to before endCol show their text at
    // their right ends, beside such buttons.
    static void alignBesideButtons(FlexGrid *g, int row, int firstCol, int endCol);
    // Runs fit once after the grids have painted new figures, when the change
    // that wrote them is over, whichever code made it.
    static void fitAfterPaint(QObject *owner, const QList<FlexGrid *> &grids, std::function<void()> fit);

private:
    QList<int> m_design; // twips; a width set since the last fit is the new base
    QList<int> m_fitted;
};
