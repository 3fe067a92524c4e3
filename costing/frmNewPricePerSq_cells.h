#pragma once
// Helpers the worksheet's editors share; included by its source files only.

#include "costing/CostingSteps.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"

#include <QString>

namespace WorksheetCells {

// Grid texts separate cells by TAB and rows by CR: typed ones become blanks.
inline QString cellText(const TextBox *box)
{
    QString text = box->Text();
    for (QChar &ch : text)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            ch = u' ';
    return text;
}

// An entered material price reads with its cents, as every money figure;
// what the cell held stays as it was when the editor only passed through.
// The labels of row 1 and column 1 are text.
inline QString materialCellText(const TextBox *box, const QString &held, int row, int col)
{
    const QString text = cellText(box);
    return row >= 2 && col >= 2 && text != held ? MoneyText(text) : text;
}

using CostingSteps::step;

// The worksheet multiplies its numbers by one another (squares by a price
// per square) and adds the columns up: below ten million each, every total
// stays within money.
constexpr double kWorksheetMost = 9999999.99;

// Esc closes the window: passing through an open editor it edits nothing, so
// it marks no tab as changed (after a refused number's Enter the editor
// stands open on the next cell, and Esc would ask about that number).
constexpr int kEscape = 27;
inline bool marksChange(int key)
{
    return key != kEscape;
}

} // namespace WorksheetCells
