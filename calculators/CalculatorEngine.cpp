/*
 * Works as an adding machine: digit keys edit the display as text, and Operator turns that text
 * into a number, applies the operator chosen earlier and writes the tape. mOperandCount tells
 * whether there is a second number to calculate with, and mLastInput whether the next digit
 * extends the display or starts afresh. A key whose number would grow too large is undone from a
 * copy of the engine. Tape changes are passed to the window's callbacks as they happen.
 */
#include "calculators/CalculatorEngine.h"

#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/NumberLimit.h"

#include <QRegularExpression>

#include <cmath>

const QString CalculatorEngine::Separator = QString(23, QLatin1Char('*'));
const QString CalculatorEngine::MinusMark = QString(QChar(0x2013));

namespace {
const QString kNum = QStringLiteral("NUM");
const QString kOps = QStringLiteral("OPS");

// Goes through text with 15 significant digits to drop binary noise: 0.30000000000000004 becomes
// 0.3.
double round15(double value)
{
    // Rounded up past the largest figure, the number keeps its last digits.
    bool ok = false;
    const double rounded = QString::number(value, 'g', 15).toDouble(&ok);
    return ok && std::isfinite(rounded) ? rounded : value;
}

// Whether a display's number is one a figure holds: 309 digits and more, or
// a result past the largest figure, is not.
bool holds(const QString &display)
{
    return std::isfinite(NumberLimit::valueOf(display));
}
} // namespace

double CalculatorEngine::lenientValue(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^-?\\d*\\.?\\d*"));
    const QString part = lead.match(text).captured(0);
    bool ok = false;
    const double value = part.toDouble(&ok);
    return ok ? value : 0;
}

// Accepts "5." and ".5" but not "1,000". On false, value is left untouched.
bool CalculatorEngine::strictNumber(const QString &text, double &value)
{
    static const QRegularExpression whole(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!whole.match(text).hasMatch())
        return false;
    value = text.toDouble();
    return true;
}

void CalculatorEngine::appendLine(const QString &line)
{
    m_tape.append(line);
    if (onTapeAppend)
        onTapeAppend(line);
}

// Leaves at most 9,999 lines. Each removal is reported singly, so the window's list drops the same
// lines.
void CalculatorEngine::trimTape()
{
    // Two lines can come with one key, so trim until the tape is back in bounds.
    while (m_tape.size() > MaxTapeLines - 1) {
        m_tape.removeFirst();
        if (onTapeRemoveFirst)
            onTapeRemoveFirst();
    }
}

QString CalculatorEngine::tooLargeMessage()
{
    return QStringLiteral("This number is too large.\r\nThe largest number the calculator holds has 308 digits.");
}

QString CalculatorEngine::resultTooLargeMessage()
{
    return QStringLiteral("This number is too large.\r\nIt would make a result larger than the largest number the "
                          "calculator holds, which has 308 digits.");
}

// Infinity and NaN are both refused. A caller that has changed nothing yet may pass the engine
// itself as kept.
bool CalculatorEngine::refused(const CalculatorEngine &kept, double result, const QString &prompt)
{
    if (std::isfinite(result))
        return false;
    // The key is undone: the display, the figures and the tape stay as they were.
    *this = kept;
    NumberLimit::tell(prompt);
    return true;
}

void CalculatorEngine::Digit(int digit)
{
    const CalculatorEngine kept = *this;
    // With "=" pending and a positive entry, the digit opens a new calculation: C() closes the
    // tape section and empties the display.
    if (mEntryValue > 0 && mPendingOperator == QLatin1String("="))
        C();
    if (mLastInput != kNum) {
        display = QStringLiteral(".");
        mDecimalEntered = false;
    }
    const QChar d = QChar(u'0' + digit);
    if (mDecimalEntered) {
        display += d;
    } else {
        const int point = display.indexOf(QLatin1Char('.'));
        // The display carries its point at the end, so a whole digit goes in front of it: "5." and
        // 3 give "53.".
        display = (point < 0 ? display : display.left(point)) + d + QLatin1Char('.');
    }
    mLastInput = kNum;
    // refused() tests a number for being finite, so the display's state is handed over as 0 or
    // HUGE_VAL.
    refused(kept, holds(display) ? 0 : HUGE_VAL, tooLargeMessage());
}

void CalculatorEngine::Point()
{
    if (mLastInput != kNum)
        display = QStringLiteral(".");
    // No character is added, since the point is already shown; the flag makes Digit append after
    // it.
    mDecimalEntered = true;
    mLastInput = kNum;
}

void CalculatorEngine::Sign()
{
    if (display.startsWith(QLatin1Char('-')))
        display.remove(0, 1);
    else
        display.prepend(QLatin1Char('-'));
}

// "5.2" becomes "5.", "53." becomes "5." with the closing point put back, and any two characters
// become ".".
void CalculatorEngine::Backspace()
{
    const int n = display.size();
    if (n == 2) {
        display = QStringLiteral(".");
        mDecimalEntered = false;
    } else if (n > 2 && !display.endsWith(QLatin1Char('.'))) {
        display.chop(1);
    } else if (n > 2) {
        display.chop(2);
        display += QLatin1Char('.');
        mDecimalEntered = false;
    }
}

// Running total and pending operator stay, so the next number typed still joins the same
// calculation.
void CalculatorEngine::CE()
{
    display = QStringLiteral("0");
    result.clear();
    mDecimalEntered = false;
    mLastInput = QStringLiteral("CE");
}

void CalculatorEngine::C()
{
    result.clear();
    display = QStringLiteral(".");
    // The check on the last line keeps repeated presses from stacking separators.
    if (!m_tape.isEmpty() && m_tape.last() != Separator)
        appendLine(Separator);
    trimTape();
    mRunningTotal = mEntryValue = mLastEntry = 0;
    mDecimalEntered = false;
    mOperandCount = 0;
    mLastInput = kNum;
    mPendingOperator = QStringLiteral("+");
    operatorShown = mPendingOperator;
}

void CalculatorEngine::MemoryAdd()
{
    // Tested before mMemory changes, so a refusal has nothing to undo.
    if (refused(*this, mMemory + lenientValue(display), resultTooLargeMessage()))
        return;
    mMemory += lenientValue(display);
    mLastInput = kNum;
}

void CalculatorEngine::MemorySubtract()
{
    if (refused(*this, mMemory - lenientValue(display), resultTooLargeMessage()))
        return;
    mMemory -= lenientValue(display);
    mLastInput = kNum;
}

void CalculatorEngine::MemoryRecall()
{
    // The display gets the formatted text: with "#0.00" a memory of 1.239 comes back as 1.24.
    display = Format(mMemory, mNumberFormat);
    mLastInput = kNum;
}

void CalculatorEngine::MemoryClear()
{
    mMemory = 0;
    mLastInput = kNum;
}

void CalculatorEngine::Percent()
{
    mLastInput = kNum;
    double value = 0;
    if (!strictNumber(display, value))
        return;
    // The percentage is taken of the running total: 200 + 10 % shows 20. With the operand count
    // set to 1, the total key then counts 20 as the second number and gives 220.
    if (refused(*this, round15(value / 100) * mRunningTotal, resultTooLargeMessage()))
        return;
    display = CStr(round15(value / 100) * mRunningTotal);
    mOperandCount = 1;
    operatorShown = mPendingOperator;
    mDecimalEntered = true;
}

void CalculatorEngine::Operator(int key)
{
    const CalculatorEngine kept = *this;
    const bool total = key == 4;
    mEntryValue = lenientValue(display);
    // On a lone "." the key begins a negative number; running total, pending operator and tape
    // stay as they are.
    if (mEntryValue == 0 && display == QLatin1String(".")) {
        display = QStringLiteral("-.");
    } else {
        if (mLastInput == kNum) {
            ++mOperandCount;
            // An operator pressed twice applies the last entry again: 2 + 3 + shows 5.00, and
            // another + gives 8.00.
            mLastEntry = mEntryValue;
        } else if (mLastInput == kOps && mLastEntry > 0 && mPendingOperator != QLatin1String("=")) {
            mOperandCount = 2;
            mRunningTotal = lenientValue(display);
            mEntryValue = mLastEntry;
        }
        // A first number only becomes the running total; there is nothing to calculate yet.
        if (mOperandCount == 1) {
            double value = 0;
            if (strictNumber(display, value))
                mRunningTotal = value;
            if (total)
                mPendingOperator = QStringLiteral("=");
        } else if (mOperandCount == 2) {
            if (mPendingOperator == QLatin1String("+")) {
                mRunningTotal = round15(mRunningTotal) + round15(mEntryValue);
            } else if (mPendingOperator == MinusMark) {
                mRunningTotal -= mEntryValue;
            } else if (mPendingOperator == QLatin1String("x")) {
                mRunningTotal *= mEntryValue;
            } else if (mPendingOperator == QLatin1String("/")) {
                // Dividing by zero leaves the total unchanged and the key carries on: 8 / 0 shows
                // 8.00.
                if (mEntryValue == 0)
                    MsgBox(QStringLiteral("Divide by zero Error"), MsgBoxStyle::vbExclamation);
                else
                    mRunningTotal /= mEntryValue;
            } else if (mPendingOperator == QLatin1String("=")) {
                mRunningTotal = mEntryValue;
            }
            // Has to come before the tape is written, because restoring the engine cannot take
            // back a line the window was already given.
            if (refused(kept, mRunningTotal, resultTooLargeMessage()))
                return;
            // Only the display is cut to two decimals. 1 / 3 shows 0.33, yet going on with x 3
            // gives 1.00.
            display = Format(mRunningTotal, QStringLiteral("Fixed"));
            result = display;
            mOperandCount = 1;
        }
        mLastInput = kOps;
        // Uses the operator that was pending, not the key just pressed: after C, 2 + 3 = writes "+
        // 2.00", "+ 3.00", "= 5.00".
        if (mPendingOperator != QLatin1String("=") && mEntryValue != 0)
            appendLine(mPendingOperator + QLatin1Char(' ') + Format(mEntryValue, mNumberFormat));
        // Indexed by key, so the order must follow the key numbers 0 to 3; the total key, 4, never
        // reaches it.
        static const QString marks[] = {QStringLiteral("/"), QStringLiteral("+"), QStringLiteral("x"), MinusMark};
        if (total) {
            const QString line = QStringLiteral("= ") + display;
            if (m_tape.isEmpty() || m_tape.last() != line)
                appendLine(line);
            mPendingOperator = QStringLiteral("=");
            // Neither kNum nor kOps, so an operator pressed next continues from the shown total
            // without counting or repeating an entry.
            mLastInput = QStringLiteral("NONE");
        } else {
            mPendingOperator = marks[key];
        }
    }
    operatorShown = mPendingOperator;
    trimTape();
}

void CalculatorEngine::ClearList()
{
    m_tape.clear();
    if (onTapeClear)
        onTapeClear();
}
