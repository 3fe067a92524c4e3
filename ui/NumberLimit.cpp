/*
 * Decides whether a typed number, or a total made from it, fits the money type, and words the
 * refusal. keyFits works out the text a digit would produce, reads it with valueOf and tests it
 * with holds; a failure goes to refuse, which leaves the message with the box. Without a TextBox
 * to hold it, the message is shown at once.
 */
#include "ui/NumberLimit.h"

#include "platform/controls/TextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbformat.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"

#include <QLineEdit>
#include <cmath>

namespace NumberLimit {

bool holds(double value, double most)
{
    // The finite test turns away infinity and NaN, and a larger most is capped at kMost. The limit
    // applies to negative numbers too.
    return std::isfinite(value) && std::fabs(value) <= std::fmin(most, kMost);
}

double valueOf(const QString &text)
{
    try {
        return Val(text);
    } catch (const AppError &e) {
        if (e.number() != ErrNo::Overflow)
            throw;
        // The sign is kept, though either infinity fails holds.
        return text.trimmed().startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    }
}

QString entryNotAdded(const QString &text)
{
    // As long as the widest line of the message; the largest number held has 15 digits.
    constexpr qsizetype kShown = 40;
    // A text of 41 characters or more becomes its first 39 and the ellipsis, 40 in all.
    const QString shown = text.size() <= kShown ? text : text.left(kShown - 1) + QChar(0x2026);
    return QStringLiteral("The entry %1 was not added.\r\n").arg(shown);
}

namespace {

QString amount(double most)
{
    // Rounded down to hundredths, so the limit named is not above the real one: 99.999 is given as
    // 99.99.
    return Format(std::floor(std::fmin(most, kMost) * 100) / 100, QStringLiteral("Standard"));
}

} // namespace

QString message(double most)
{
    return QStringLiteral("This number is too large.\r\nThe largest number you can enter here is %1.")
        .arg(amount(most));
}

QString totalMessage()
{
    return QStringLiteral("This number is too large.\r\nIt would make a total larger than %1, the largest amount "
                          "the program can hold.")
        .arg(amount(kMost));
}

QString title()
{
    return QStringLiteral("Number too large");
}

void tell(const QString &prompt)
{
    MsgBox(prompt, MsgBoxStyle::vbExclamation, title());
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

void refuse(const QLineEdit *box, const QString &prompt)
{
    auto *text = dynamic_cast<TextBox *>(const_cast<QLineEdit *>(box));
    if (!text) {
        tell(prompt);
        return;
    }
    // The first refused digit names the reason; later ones add nothing.
    if (!text->NumberRefused())
        text->refuseNumber([prompt] { tell(prompt); });
}

void refuseEntry(TextBox *box, const QString &prompt)
{
    // Emptying the box ends the refusal: its marks go back, then the user is told.
    box->refuseNumber([prompt] { tell(prompt); });
    box->setText(QString());
}

bool keyFits(int &KeyAscii, const QLineEdit *box, const std::function<double(double)> &madeTotal, double most)
{
    // Other keys, such as a minus sign or Backspace, pass unchecked.
    if (!box || KeyAscii < '0' || KeyAscii > '9')
        return true;
    // With "12" in the box, the caret at its end and most at 100, the key 5 makes 125 and is
    // refused.
    const double value = valueOf(textWithKey(box, KeyAscii));
    QString prompt;
    if (!holds(value, most))
        prompt = message(most);
    else if (madeTotal && !holds(madeTotal(value)))
        prompt = totalMessage();
    else
        return true;
    // The caller's key code is changed through the reference, which is what swallows the key.
    KeyAscii = 0;
    refuse(box, prompt);
    return false;
}

bool accept(double value, double most)
{
    if (holds(value, most))
        return true;
    tell(message(most));
    return false;
}

} // namespace NumberLimit
