#include "costing/basGridToGrid.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

namespace basGridToGrid {

std::optional<Currency> RoundNumberUp(Currency value)
{
    int line = 0;
    try {
        line = 10;
        if (value < Currency::fromRaw(100))
            return std::nullopt;
        line = 20;
        const Currency whole = Fix(value);
        if (whole == value)
            return value;
        line = 30;
        return whole + Currency::fromInt(1);
    } catch (const AppError &e) {
        const QString procedure = QStringLiteral("Public Function RoundNumberUp");
        ReportError(value.toString(), QStringLiteral("basGridToGrid"), procedure, line, e.number(), e.description());
        MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(" basGridToGrid ")
                   + e.description() + QStringLiteral(" ") + procedure + QStringLiteral(", Line: ")
                   + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
        return std::nullopt;
    }
}

} // namespace basGridToGrid
