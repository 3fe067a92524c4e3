#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The adding-machine keypad shared by both calculator windows: the numbers,
// the display, the result box and the paper tape. The windows call a key's
// function and then mirror the texts; the tape reports each change so a
// window's list follows it without being refilled.
class CalculatorEngine {
public:
    static constexpr int MaxTapeLines = 10000;
    static const QString Separator;  // 23 asterisks between calculations
    static const QString MinusMark;  // the subtraction mark, an en dash

    double mRunningTotal = 0;
    double mEntryValue = 0;
    double mLastEntry = 0;
    double mMemory = 0;
    bool mDecimalEntered = false;
    quint8 mOperandCount = 0;
    QString mLastInput;
    QString mPendingOperator;
    QString mNumberFormat = QStringLiteral("#0.00");

    QString display = QStringLiteral("0.");
    QString result;                          // txtResult
    QString operatorShown = QStringLiteral("+"); // lblOperator
    bool memoryMark() const { return mMemory != 0; }
    const QStringList &tape() const { return m_tape; }

    std::function<void(const QString &line)> onTapeAppend;
    std::function<void()> onTapeRemoveFirst;
    std::function<void()> onTapeClear;

    void Digit(int digit);
    void Point();
    void Sign();
    void Backspace();
    void CE();
    void C();
    void MemoryAdd();
    void MemorySubtract();
    void MemoryRecall();
    void MemoryClear();
    void Percent();
    // 0 divide, 1 add, 2 multiply, 3 subtract, 4 total.
    void Operator(int key);
    void ClearList();

    // The leading number of a display: ".", "-." and "0." read as 0.
    static double lenientValue(const QString &text);
    // The whole text as a number; false for ".", "-." and other texts.
    static bool strictNumber(const QString &text, double &value);
    // What a key is refused with when the number it makes, or its result,
    // is past the largest figure.
    static QString tooLargeMessage();
    static QString resultTooLargeMessage();

private:
    QStringList m_tape;
    // Puts the engine back as kept and tells the user, when result is past
    // the largest figure; false when it is held.
    bool refused(const CalculatorEngine &kept, double result, const QString &prompt);
    void appendLine(const QString &line);
    void trimTape();
};
