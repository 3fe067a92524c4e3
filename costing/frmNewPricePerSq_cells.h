#pragma once
// Helpers the worksheet's editors share; included by its source files only.

#include "costing/CostingSteps.h"
#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"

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

using CostingSteps::step;

} // namespace WorksheetCells
