#pragma once

#include <QPointer>
#include <QString>

#include <utility>

// A window that a calculator's Transfer writes into. The calculator finds it
// by window name; the window writes the text into its own cell and runs its
// own follow-up steps there. False when the cell is not one of its grid's.
class CalculatorReceiver {
public:
    virtual ~CalculatorReceiver() = default;
    virtual bool receiveCalculatorResult(const QString &grid, int row, int col, const QString &text) = 0;
    // The row that holds the line the calculator was opened on, which may
    // have moved since (rows added or deleted above it); -1 when it is gone.
    // key is the grid's key of that row, line its description as it read then.
    virtual int rowOfLine(const QString &grid, int row, quint64 key, const QString &line) const
    {
        (void)grid;
        (void)key;
        (void)line;
        return row;
    }
};

// Where a calculator's result goes: the opener sets the whole of it at once,
// so nothing of an earlier opening's target survives. Empty for none.
struct CalculatorTarget {
    CalculatorTarget(QString callingForm = {}, QString grid = {}, qint16 row = 0, qint16 col = 0,
                     bool fromTegdesk = false, QString cellName = {})
        : mCallingForm(std::move(callingForm)), mGrid(std::move(grid)), mRow(row), mCol(col),
          mFromTegdesk(fromTegdesk), mCellName(std::move(cellName))
    {
    }

    QString mCallingForm;
    QString mGrid;
    qint16 mRow = 0;
    qint16 mCol = 0;
    bool mFromTegdesk = false;
    // The cell Transfer fills, in the words its window shows; empty for none.
    QString mCellName;
    // The window and line the figure is for: a window loaded since belongs to
    // another job, and the line is followed when rows move.
    QPointer<QObject> mOpener;
    QString mLine;
    quint64 mLineKey = 0;
};
