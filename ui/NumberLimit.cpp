#include "ui/NumberLimit.h"

#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace NumberLimit {

bool holds(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMost;
}

QString message()
{
    return QStringLiteral("This number is too large.\r\nEnter a smaller number.");
}

void tell()
{
    MsgBox(message(), MsgBoxStyle::vbExclamation, QStringLiteral("Number too large"));
}

QString textWithKey(const QLineEdit *box, int KeyAscii)
{
    QString text = box->text();
    int at = box->cursorPosition();
    if (box->hasSelectedText()) {
        at = box->selectionStart();
        text.remove(at, box->selectedText().size());
    }
    return text.insert(at, QChar(KeyAscii));
}

bool keyFits(int &KeyAscii, const QLineEdit *box, const std::function<double(double)> &madeTotal)
{
    if (!box || KeyAscii < '0' || KeyAscii > '9')
        return true;
    const double value = Val(textWithKey(box, KeyAscii));
    if (holds(value) && (!madeTotal || holds(madeTotal(value))))
        return true;
    KeyAscii = 0;
    // Told once: further digits typed into the same number are refused quietly.
    static QPointer<const QLineEdit> toldBox;
    static QString toldText;
    if (toldBox != box || toldText != box->text()) {
        toldBox = box;
        toldText = box->text();
        tell();
    }
    return false;
}

} // namespace NumberLimit
