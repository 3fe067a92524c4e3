/*
 * Runs tables of inputs through the conversion, rounding, formatting and date functions of vbnum.h
 * and compares the results with fixed expectations. For most checks a data function fills rows and
 * its partner fetches one row at a time, so a new case is usually just a new row. The strict
 * conversions raise AppError on bad input, while Val stops reading at what it cannot use. Halves
 * go to the even neighbour in CInt, CLng and Round but away from zero in Format, and several rows
 * exist to hold that difference. Text for people and text read back are checked against each other
 * for dates.
 */
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

using Action = std::function<void()>;
// Lets a row hold the call itself, so it runs later inside the test's try block and not while the
// table is being built.
Q_DECLARE_METATYPE(Action)

class tst_vbnum : public QObject {
    Q_OBJECT
private slots:
    // QTest pairs slots by name: before running a slot it calls the one with the same name plus
    // _data, if there is one. Renaming only one of a pair leaves the test without its rows.
    void strictConversionsRoundHalvesToEven_data();
    void strictConversionsRoundHalvesToEven();
    void strictTextForms_data();
    void strictTextForms();
    void conversionErrors_data();
    void conversionErrors();
    void valReadsTheLeadingNumber_data();
    void valReadsTheLeadingNumber();
    void roundIntAndFix_data();
    void roundIntAndFix();
    void plainNumberText_data();
    void plainNumberText();
    void singleAndWholeNumberText_data();
    void singleAndWholeNumberText();
    void formatSinglesAndWholeNumbers();
    void formatNumbers_data();
    void formatNumbers();
    void formatText_data();
    void formatText();
    void formatCurrencyValues();
    void moneyTextKeepsTheCents_data();
    void moneyTextKeepsTheCents();
    void formatDates_data();
    void formatDates();
    void readsDates_data();
    void readsDates();
    void rejectsNonDates_data();
    void rejectsNonDates();
};

void tst_vbnum::strictConversionsRoundHalvesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("cint");
    // The expected result when the value passes through Currency first. The inputs have at most
    // four decimals, which Currency can hold, so the detour must not push 2.4999 or 2.5001 onto
    // the tie at 2.5.
    QTest::addColumn<int>("ccurInt");
    QTest::newRow("2.5") << 2.5 << 2 << 2;
    QTest::newRow("3.5") << 3.5 << 4 << 4;
    QTest::newRow("-2.5") << -2.5 << -2 << -2;
    QTest::newRow("-3.5") << -3.5 << -4 << -4;
    QTest::newRow("0.5") << 0.5 << 0 << 0;
    QTest::newRow("2.4999") << 2.4999 << 2 << 2;
    QTest::newRow("2.5001") << 2.5001 << 3 << 3;
    // The half goes to the even -32768, which is still the lowest 16-bit value, so no overflow is
    // raised. At the other end 32767.49 rounds down to 32767, while 32767.5 in
    // conversionErrors_data goes to 32768 and overflows.
    QTest::newRow("lowest half") << -32768.5 << -32768 << -32768;
    QTest::newRow("top") << 32767.49 << 32767 << 32767;
}

void tst_vbnum::strictConversionsRoundHalvesToEven()
{
    QFETCH(double, value);
    QFETCH(int, cint);
    QFETCH(int, ccurInt);
    // The results are cast to int because QCOMPARE wants both sides of one type.
    QCOMPARE(int(CInt(value)), cint);
    QCOMPARE(int(CLng(value)), cint);
    QCOMPARE(int(CInt(CCur(value))), ccurInt);
    QCOMPARE(int(CLng(CCur(value))), ccurInt);
    // The text path has to round the same way: 2.5 arrives as "2.5000" and gives 2, and 3.5
    // arrives as "3.5000" and gives 4. Four decimals are enough to write each row's value exactly.
    QCOMPARE(int(CInt(QString::number(value, 'f', 4))), cint);
}

void tst_vbnum::strictTextForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("blanks around") << " 12 " << 12.0;
    QTest::newRow("groups") << "1,234.5" << 1234.5;
    QTest::newRow("dollars") << "$1,234.50" << 1234.5;
    // A negative may be written with parentheses, a sign behind or a sign in front, but only one
    // of these at a time: "-5-" is a type mismatch in conversionErrors_data.
    QTest::newRow("parentheses") << "(5)" << -5.0;
    QTest::newRow("sign behind") << "5-" << -5.0;
    QTest::newRow("sign before dollar") << "-$3" << -3.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("D exponent") << "1D2" << 100.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    // Hex that fits in 16 bits is read as a signed Integer, so FFFF is 65535 - 65536 = -1. One
    // digit more makes it a Long, and &H10000 is plain 65536.
    QTest::newRow("hex integer") << "&HFFFF" << -1.0;
    QTest::newRow("hex long") << "&H10000" << 65536.0;
    QTest::newRow("octal") << "&O17" << 15.0;
}

void tst_vbnum::strictTextForms()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(CDbl(text), value);
    // IsNumeric must accept whatever CDbl can read, or callers that ask first would turn away good
    // input.
    QVERIFY(IsNumeric(text));
}

void tst_vbnum::conversionErrors_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("error");
    const int overflow = ErrNo::Overflow, mismatch = ErrNo::TypeMismatch;
    // The range is checked after rounding: 32767.5 is a tie, the even neighbour is 32768, and that
    // is one past the 16-bit top. The CLng row does the same at 2147483648.
    QTest::newRow("CInt half past the top") << Action([] { CInt(32767.5); }) << overflow;
    QTest::newRow("CInt below") << Action([] { CInt(QStringLiteral("-32769")); }) << overflow;
    // The text itself is well formed and reads as 65536, so the error is overflow and not
    // mismatch.
    QTest::newRow("CInt of a Long hex") << Action([] { CInt(QStringLiteral("&H10000")); }) << overflow;
    QTest::newRow("CLng half past the top") << Action([] { CLng(2147483647.5); }) << overflow;
    QTest::newRow("CLng of a Currency") << Action([] { CLng(CCur(3e9)); }) << overflow;
    QTest::newRow("CInt of a Currency") << Action([] { CInt(CCur(40000.0)); }) << overflow;
    QTest::newRow("CDbl huge") << Action([] { CDbl(QStringLiteral("1e400")); }) << overflow;
    QTest::newRow("CSng huge") << Action([] { CSng(1e300); }) << overflow;
    // Currency ends near 9.2e14, as Currency::max() shows in formatCurrencyValues, so 1e16 is out
    // of range although a double holds it easily.
    QTest::newRow("CCur huge") << Action([] { CCur(QStringLiteral("1e16")); }) << overflow;
    // Val forgives text that is no number, but a number too large for a double still raises an
    // error.
    QTest::newRow("Val huge") << Action([] { Val(QStringLiteral("1e400")); }) << overflow;
    QTest::newRow("CInt of words") << Action([] { CInt(QStringLiteral("abc")); }) << mismatch;
    // Empty text is an error for the strict conversions, where Val gives 0.
    QTest::newRow("CInt of empty text") << Action([] { CInt(QString()); }) << mismatch;
    QTest::newRow("CLng trailing garbage") << Action([] { CLng(QStringLiteral("12abc")); }) << mismatch;
    QTest::newRow("CDbl lone dollar") << Action([] { CDbl(QStringLiteral("$")); }) << mismatch;
    QTest::newRow("CDbl lone point") << Action([] { CDbl(QStringLiteral(".")); }) << mismatch;
    QTest::newRow("CDbl two signs") << Action([] { CDbl(QStringLiteral("-5-")); }) << mismatch;
    QTest::newRow("CDbl open parenthesis") << Action([] { CDbl(QStringLiteral("(5")); }) << mismatch;
    QTest::newRow("CCur bad hex") << Action([] { CCur(QStringLiteral("&HZZ")); }) << mismatch;
    QTest::newRow("Round negative places") << Action([] { Round(1.5, -1); }) << 5;
}

void tst_vbnum::conversionErrors()
{
    QFETCH(Action, action);
    QFETCH(int, error);
    try {
        action();
        // QFAIL records the failure and returns, so an action that raises nothing cannot pass.
        // Only AppError is caught here, and its number must match, not just its type.
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), error);
    }
}

void tst_vbnum::valReadsTheLeadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Blanks, tabs and line feeds are skipped even between digits, so 12 and 34 join to 1234
    // before the letter a ends the number.
    QTest::newRow("blanks inside digits") << " 12 34abc" << 1234.0;
    QTest::newRow("tabs and line feeds") << "\t4\n2" << 42.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower case") << "&h1fz" << 31.0;
    QTest::newRow("hex 16-bit") << "&HFFFF" << -1.0;
    // Five digits no longer fit in 16 bits, so the value stays positive, unlike FFFF in the row
    // above.
    QTest::newRow("hex wider") << "&HFFFFF" << 1048575.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // An ampersand with no letter also means octal: 1 * 8 + 7 = 15.
    QTest::newRow("octal short") << "&17" << 15.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("negative exponent") << "1.5e-2" << 0.015;
    // Too small for a double becomes 0 without an error, whereas 1e400 raises overflow.
    QTest::newRow("vanishing") << "1e-400" << 0.0;
    // An exponent mark with no digits after it is dropped, and the 1 already read is kept.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("point and sign") << "-.5" << -0.5;
    QTest::newRow("blank after sign") << "  -  7" << -7.0;
    QTest::newRow("plus") << "+3" << 3.0;
    // The comma ends the number here, while CDbl takes it as a group mark and reads "1,234.5" as
    // 1234.5.
    QTest::newRow("comma stops") << "1,234" << 1.0;
    QTest::newRow("second point stops") << "12.5.6" << 12.5;
    QTest::newRow("dollar is no number") << "$5" << 0.0;
    QTest::newRow("words") << "abc" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
}

void tst_vbnum::valReadsTheLeadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Val(text), value);
}

void tst_vbnum::roundIntAndFix_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    QTest::newRow("2.5") << 2.5 << 0 << 2.0;
    QTest::newRow("3.5") << 3.5 << 0 << 4.0;
    QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
    // The tie lies between 0.12 and 0.13 and goes to the even last digit, 2. In the next row 0.135
    // lies between 0.13 and 0.14 and goes up to 4.
    QTest::newRow("0.125 to 2") << 0.125 << 2 << 0.12;
    QTest::newRow("0.135 to 2") << 0.135 << 2 << 0.14;
    // The nearest double lies slightly below 2.675, so rounding the binary value would give 2.67.
    // The decimal digits as written count instead: they form a tie, and 2.68 has the even last
    // digit.
    QTest::newRow("2.675 as written") << 2.675 << 2 << 2.68;
    QTest::newRow("above the tie") << 1.2501 << 1 << 1.3;
    QTest::newRow("carry") << 9.96 << 1 << 10.0;
    QTest::newRow("fewer digits than asked") << 1.5 << 3 << 1.5;
}

void tst_vbnum::roundIntAndFix()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(Round(value, decimals), rounded);
    QCOMPARE(Round(CCur(value), decimals).toDouble(), rounded);
    // Int goes down and Fix goes toward zero, so they differ only for negatives with a fraction:
    // for -2.5 Int gives -3 and Fix gives -2.
    QCOMPARE(Int(value), std::floor(value));
    QCOMPARE(Fix(value), std::trunc(value));
    // The sign is turned round so that each row also tries the opposite side of zero, this time
    // through Currency.
    QCOMPARE(Int(CCur(-value)).toDouble(), std::floor(-value));
    QCOMPARE(Fix(CCur(-value)).toDouble(), std::trunc(-value));
}

void tst_vbnum::plainNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("cstr");
    // Str keeps a place for the sign, a blank when the number is not negative, while CStr writes
    // no blank.
    QTest::addColumn<QString>("str");
    QTest::newRow("zero") << 0.0 << "0" << " 0";
    QTest::newRow("negative zero") << -0.0 << "0" << " 0";
    QTest::newRow("decimal") << 1.5 << "1.5" << " 1.5";
    QTest::newRow("negative") << -1.5 << "-1.5" << "-1.5";
    // The sum is really 0.30000000000000004. Fifteen significant digits are written, which drops
    // the tail.
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0.3" << " 0.3";
    QTest::newRow("fifteen digits") << 1.0 / 3 << "0.333333333333333" << " 0.333333333333333";
    QTest::newRow("largest plain") << 123456789012345.0 << "123456789012345" << " 123456789012345";
    // 1e15 needs sixteen digits and so switches to an exponent, while the fifteen-digit value
    // above stays plain. Below one the switch comes between 0.0001 and 0.00001, and the exponent
    // has at least two digits.
    QTest::newRow("large") << 1e15 << "1E+15" << " 1E+15";
    QTest::newRow("huge") << 1e100 << "1E+100" << " 1E+100";
    QTest::newRow("small plain") << 0.0001 << "0.0001" << " 0.0001";
    QTest::newRow("small") << 0.00001 << "1E-05" << " 1E-05";
    QTest::newRow("small negative") << -2.5e-7 << "-2.5E-07" << "-2.5E-07";
}

void tst_vbnum::plainNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, cstr);
    QFETCH(QString, str);
    QCOMPARE(CStr(value), cstr);
    QCOMPARE(Str(value), str);
}

void tst_vbnum::singleAndWholeNumberText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("cstr");
    QTest::addColumn<QString>("str");
    // From 100,000 up a Single loses its second decimal before "Fixed" sees it.
    QTest::newRow("seven digits") << 123456.78f << "123456.8" << " 123456.8";
    QTest::newRow("binary noise hidden") << 0.1f << "0.1" << " 0.1";
    QTest::newRow("largest plain") << 1234567.0f << "1234567" << " 1234567";
    // A Single shows seven significant digits. Eight digits before the point force the exponent
    // form, and 1.2345678 rounds to 1.234568.
    QTest::newRow("large") << 12345678.0f << "1.234568E+07" << " 1.234568E+07";
    QTest::newRow("small") << 0.00001f << "1E-05" << " 1E-05";
    QTest::newRow("negative") << -2.5f << "-2.5" << "-2.5";
}

void tst_vbnum::singleAndWholeNumberText()
{
    QFETCH(float, value);
    QFETCH(QString, cstr);
    QFETCH(QString, str);
    QCOMPARE(CStr(value), cstr);
    QCOMPARE(Str(value), str);
    // The checks from here on use no row data. CStr has already cut the Single to 123456.8, so
    // Fixed can only add a zero and cannot bring back the 78 cents.
    QCOMPARE(Format(CStr(123456.78f), QStringLiteral("Fixed")), QStringLiteral("123456.80"));
    QCOMPARE(CStr(42), QStringLiteral("42"));
    QCOMPARE(Str(42), QStringLiteral(" 42"));
    // The value lies below the 32-bit range, so it must not be narrowed to int on the way.
    QCOMPARE(Str(qint64(-3000000000)), QStringLiteral("-3000000000"));
}

void tst_vbnum::formatSinglesAndWholeNumbers()
{
    // As a double 2.675f is 2.67499995..., as a Single it is 2.675.
    QCOMPARE(Format(2.675f, QStringLiteral("Fixed")), QStringLiteral("2.68"));
    QCOMPARE(Format(123456.78f, QStringLiteral("Fixed")), QStringLiteral("123456.80"));
    QCOMPARE(Format(0.0775f, QStringLiteral("Percent")), QStringLiteral("7.75%"));
    QCOMPARE(Format(-3.5f, QStringLiteral("#0.00")), QStringLiteral("-3.50"));
    QCOMPARE(Format(0.1f), QStringLiteral("0.1"));
    QCOMPARE(Format(5, QStringLiteral("Fixed")), QStringLiteral("5.00"));
    // The second section serves negatives and brings its own parentheses, so no minus is added.
    QCOMPARE(Format(-250, QStringLiteral("$#,##0;($#,##0)")), QStringLiteral("($250)"));
    QCOMPARE(Format(0, QStringLiteral("Yes/No")), QStringLiteral("No"));
    // This is 2^53 + 1, which a double cannot hold. Going through one would end in 992, so whole
    // numbers must be formatted from their integer value.
    QCOMPARE(Format(qint64(9007199254740993), QStringLiteral("#,##0")),
             QStringLiteral("9,007,199,254,740,993"));
    QCOMPARE(Format(qint64(-42)), QStringLiteral("-42"));
}

void tst_vbnum::formatNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // Names each row after its format and value, so a failure shows which case broke without a
    // hand-written label.
    auto row = [](double v, const char *f, const char *t) {
        QTest::addRow("%s of %g", f, v) << v << QString::fromLatin1(f) << QString::fromLatin1(t);
    };
    row(5, "Fixed", "5.00");
    row(-3.5, "Fixed", "-3.50");
    row(1234.5, "Fixed", "1234.50");
    // Format rounds halves away from zero and works on the decimal digits: 0.005 gives 0.01. Round
    // would go to the even digit, as it does in turning 0.125 into 0.12, where Currency format
    // below gives $0.13.
    row(0.005, "Fixed", "0.01");
    row(2.675, "Fixed", "2.68");
    // A negative that rounds to nothing loses its minus, so "-0.00" is never shown for it.
    row(-0.001, "Fixed", "0.00");
    row(1234567.891, "Standard", "1,234,567.89");
    row(-1234.5, "Standard", "-1,234.50");
    row(0, "Standard", "0.00");
    row(1234.5, "Currency", "$1,234.50");
    row(-1234.5, "Currency", "($1,234.50)");
    row(0, "Currency", "$0.00");
    row(0.125, "currency", "$0.13");
    row(0.0825, "Percent", "8.25%");
    row(0.15, "Percent", "15.00%");
    row(-0.5, "Percent", "-50.00%");
    row(1234.5, "General Number", "1234.5");
    row(1234.5, "", "1234.5");
    row(0, "Yes/No", "No");
    row(-1, "True/False", "True");
    row(1234.567, "#,##0.00", "1,234.57");
    row(0.5, "#,##0.00", "0.50");
    // Rounding carries into a new digit, so the group comma has to be placed after rounding, not
    // before.
    row(999.995, "#,##0.00", "1,000.00");
    row(3, "0.00", "3.00");
    row(1234.5, "#0.00", "1234.50");
    row(-3.5, "#0.00", "-3.50");
    row(4114, "#,##0", "4,114");
    row(1234567, "#,##0", "1,234,567");
    row(0.5, "#,##0", "1");
    // CInt gives 2 for the same value, so Format must not borrow the strict rounding.
    row(2.5, "0", "3");
    row(-2.5, "0", "-3");
    row(0.4, "0", "0");
    row(1234.5, "$#,##0.00", "$1,234.50");
    row(-5, "$#,##0.00", "-$5.00");
    row(4114, "$#,##0;($#,##0)", "$4,114");
    row(-250, "$#,##0;($#,##0)", "($250)");
    // With two sections zero uses the first. A third section, as in the "none" row below, takes
    // zero for itself.
    row(0, "$#,##0;($#,##0)", "$0");
    row(1234, "000000", "001234");
    // Zeros in a pattern set a least width and never cut: 1234 is padded to six digits, and seven
    // digits pass whole.
    row(1234567, "000000", "1234567");
    row(8.25, "#.0000", "8.2500");
    // A # before the point writes nothing for a missing digit, so no leading zero appears. For the
    // same reason a lone # turns 0 into empty text.
    row(0.0825, "#.0000", ".0825");
    row(12.34, "0.0", "12.3");
    row(0, "#", "");
    row(12, "#", "12");
    row(1.5, "0.0#", "1.5");
    row(1.255, "0.0#", "1.26");
    row(0, "0;(0);\"none\"", "none");
    row(-7, "0;(0);\"none\"", "(7)");
    // Digits fill the places from the right and the literal marks stay between them, so the last
    // four digits land behind the dash.
    row(5551234567.0, "(000) 000-0000", "(555) 123-4567");
    // A comma after the last digit place divides by a thousand: 1234567 becomes 1234.567 and
    // rounds to 1,235.
    row(1234567, "#,##0,", "1,235");
    // The backslash makes the first # a literal character, and quoted text is copied as it stands.
    row(5, "\\#0 \"pcs\"", "#5 pcs");
}

void tst_vbnum::formatNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(Format(value, format), text);
}

void tst_vbnum::formatText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // Text that reads as neither a number nor a date comes back unchanged, so an empty or
    // half-typed field does not turn into 0.00.
    QTest::newRow("empty stays empty") << "" << "Fixed" << "";
    QTest::newRow("words unchanged") << "Shingles" << "Fixed" << "Shingles";
    QTest::newRow("lone point unchanged") << "." << "Fixed" << ".";
    QTest::newRow("lone minus unchanged") << "-" << "Currency" << "-";
    QTest::newRow("number text") << "12.5" << "Fixed" << "12.50";
    QTest::newRow("currency text back to currency") << "$1,234.5" << "Currency" << "$1,234.50";
    QTest::newRow("negative currency text") << "($1,234.50)" << "Fixed" << "-1234.50";
    QTest::newRow("date text by a date pattern") << "5/12/2011" << "mmmm d, yyyy" << "May 12, 2011";
    QTest::newRow("date text by a named form") << "May 12, 2011" << "Short Date" << "5/12/2011";
    // Date text is converted only when the format is a date format. A number format leaves it
    // alone.
    QTest::newRow("date text by a number format") << "5/12/2011" << "Fixed" << "5/12/2011";
    QTest::newRow("words by a date format") << "soon" << "Short Date" << "soon";
}

void tst_vbnum::formatText()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(Format(value, format), text);
}

void tst_vbnum::formatCurrencyValues()
{
    QCOMPARE(Format(CCur(QStringLiteral("1234.5")), QStringLiteral("Currency")), QStringLiteral("$1,234.50"));
    QCOMPARE(Format(CCur(QStringLiteral("0.005")), QStringLiteral("Fixed")), QStringLiteral("0.01"));
    QCOMPARE(Format(CCur(QStringLiteral("2.5"))), QStringLiteral("2.5"));
    // Nineteen significant digits are more than a double can carry, so Currency has to be
    // formatted from its own exact value.
    QCOMPARE(Format(Currency::max(), QStringLiteral("#,##0.0000")), QStringLiteral("922,337,203,685,477.5807"));
    QCOMPARE(Format(Currency::min(), QStringLiteral("Standard")), QStringLiteral("-922,337,203,685,477.58"));
    QCOMPARE(Str(CCur(QStringLiteral("12.34"))), QStringLiteral(" 12.34"));
    QCOMPARE(Str(CCur(QStringLiteral("-12.34"))), QStringLiteral("-12.34"));
}

void tst_vbnum::moneyTextKeepsTheCents_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("one decimal") << "280.4" << "280.40";
    QTest::newRow("whole") << "43" << "43.00";
    QTest::newRow("cents kept") << "16.50" << "16.50";
    // Decimals are filled up to two but never rounded away, so a price of 0.125 keeps its third
    // decimal.
    QTest::newRow("more decimals kept") << "0.125" << "0.125";
    QTest::newRow("no leading digit") << ".95" << "0.95";
    QTest::newRow("negative") << "-.5" << "-0.50";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("lone point") << "." << ".";
    QTest::newRow("formatted money unchanged") << "$1,234.5" << "$1,234.5";
    QTest::newRow("words unchanged") << "each" << "each";
}

void tst_vbnum::moneyTextKeepsTheCents()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(MoneyText(value), text);
    // Only plain numbers go through Currency as well. CCur would raise an error on "each" or ".",
    // and "$1,234.5" would come back without its dollar sign and comma.
    if (QRegularExpression(QStringLiteral("^-?[0-9]*\\.?[0-9]+$")).match(value).hasMatch())
        QCOMPARE(MoneyText(CCur(value)), text);
}

void tst_vbnum::formatDates_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    const QDateTime may12(QDate(2011, 5, 12), QTime(15, 45, 12));
    // Patterns and expected texts alternate, so entries must be added in pairs or the loop below
    // reads past the end. The letters mm mean minutes after an hour and months elsewhere, while nn
    // always means minutes. An am/pm mark switches to the 12-hour clock, 15 becoming 3, and its
    // case sets the case of the output.
    const QStringList table = {
        "m/d/yy", "5/12/11",
        "m/d/yyyy", "5/12/2011",
        "mm/dd/yy", "05/12/11",
        "mm/dd/yyyy", "05/12/2011",
        "mmmm dd, yyyy", "May 12, 2011",
        "mmmm d, yyyy", "May 12, 2011",
        "ddd - mm/dd/yy", "Thu - 05/12/11",
        "dddddd", "Thursday, May 12, 2011",
        "dddd, mmmm dd, yyyy", "Thursday, May 12, 2011",
        "Long Date", "Thursday, May 12, 2011",
        "Short Date", "5/12/2011",
        "ddddd", "5/12/2011",
        "Medium Date", "12-May-11",
        "hh:mm am/pm", "03:45 pm",
        "hh:mm AM/PM", "03:45 PM",
        "h:mm:ss am/pm", "3:45:12 pm",
        "hh:mm:ss AM/PM", "03:45:12 PM",
        "h:mm A/P", "3:45 P",
        "Short Time", "15:45",
        "Long Time", "3:45:12 PM",
        "hh:mm:ss", "15:45:12",
        "dd-mm-yyyy hh:nn:ss", "12-05-2011 15:45:12",
        "mmmm", "May",
        "yyyy", "2011",
        "d", "12",
        "", "5/12/2011 3:45:12 PM",
        "General Date", "5/12/2011 3:45:12 PM",
        "\"Day\" d", "Day 12",
    };
    for (qsizetype i = 0; i < table.size(); i += 2)
        QTest::addRow("%s", qPrintable(table[i])) << may12 << table[i] << table[i + 1];
    // Hour 0 is written as 12 AM, and noon as 12 PM.
    QTest::newRow("just after midnight") << QDateTime(QDate(2011, 5, 12), QTime(0, 30)) << "h:mm AM/PM" << "12:30 AM";
    QTest::newRow("noon") << QDateTime(QDate(2011, 5, 12), QTime(12, 0)) << "h:mm AM/PM" << "12:00 PM";
    QTest::newRow("morning") << QDateTime(QDate(2011, 5, 12), QTime(9, 5)) << "h:mm AM/PM" << "9:05 AM";
    // With an empty format a midnight time is left out. The next row leaves out the date when it
    // is 30 December 1899, the day that stands for no date.
    QTest::newRow("date only") << QDateTime(QDate(2011, 5, 12), QTime(0, 0)) << "" << "5/12/2011";
    QTest::newRow("time only") << QDateTime(QDate(1899, 12, 30), QTime(9, 5)) << "" << "9:05:00 AM";
}

void tst_vbnum::formatDates()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(Format(when, format), text);
}

void tst_vbnum::readsDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("value");
    const QDateTime may12(QDate(2011, 5, 12), QTime(0, 0));
    const QDate zeroDay(1899, 12, 30);
    QTest::newRow("short date") << "5/12/2011" << may12;
    QTest::newRow("two-digit year") << "05/12/11" << may12;
    QTest::newRow("dashes") << "5-12-2011" << may12;
    QTest::newRow("year first") << "2011-05-12" << may12;
    QTest::newRow("month name") << "May 12, 2011" << may12;
    QTest::newRow("long date") << " Thursday, May 12, 2011 " << may12;
    QTest::newRow("medium date") << "12-May-11" << may12;
    QTest::newRow("day first with name") << "12 may 2011" << may12;
    // The month is read first, but 13 cannot be one, so the two numbers change places. 13/13/2011
    // fails either way round and is rejected below.
    QTest::newRow("impossible month swapped") << "13/5/2011" << QDateTime(QDate(2011, 5, 13), QTime(0, 0));
    QTest::newRow("with time") << "5/12/2011 3:45:12 PM" << QDateTime(QDate(2011, 5, 12), QTime(15, 45, 12));
    QTest::newRow("24-hour time") << "5/12/2011 15:45" << QDateTime(QDate(2011, 5, 12), QTime(15, 45));
    // A time without a date is placed on the zero day, which Format leaves out again.
    QTest::newRow("time alone") << "3:45 PM" << QDateTime(zeroDay, QTime(15, 45));
    QTest::newRow("after midnight") << "12:30 am" << QDateTime(zeroDay, QTime(0, 30));
    QTest::newRow("hour and marker") << "9 AM" << QDateTime(zeroDay, QTime(9, 0));
    // Two-digit years up to 29 belong to the 2000s and 30 starts the 1900s. These two rows hold
    // both sides of that border.
    QTest::newRow("year 29") << "1/1/29" << QDateTime(QDate(2029, 1, 1), QTime(0, 0));
    QTest::newRow("year 30") << "1/1/30" << QDateTime(QDate(1930, 1, 1), QTime(0, 0));
}

void tst_vbnum::readsDates()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, value);
    QVERIFY(IsDate(text));
    QCOMPARE(CDate(text), value);
    // Reading back what Format writes must give the same moment. A bare time is the delicate case:
    // 3:45 PM is written without its date and has to return to the zero day.
    QCOMPARE(CDate(Format(value, QStringLiteral("General Date"))), value);
}

void tst_vbnum::rejectsNonDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("words") << "next week";
    QTest::newRow("no such day") << "2/30/2011";
    QTest::newRow("no such month") << "13/13/2011";
    // A missing year is not filled in from today's date.
    QTest::newRow("no year") << "5/12";
    QTest::newRow("no such weekday") << "Funday, May 12, 2011";
    QTest::newRow("no such month name") << "Maytember 12, 2011";
    QTest::newRow("no such hour") << "25:00";
    QTest::newRow("no such minute") << "5/12/2011 13:75";
    QTest::newRow("hour 13 PM") << "13:00 PM";
    // Unlike Val, CDate does not accept a good beginning followed by other words.
    QTest::newRow("trailing words") << "5/12/2011 soon";
}

void tst_vbnum::rejectsNonDates()
{
    QFETCH(QString, text);
    // IsDate has to refuse exactly the texts on which CDate raises an error, since callers use the
    // one to guard the other.
    QVERIFY(!IsDate(text));
    try {
        CDate(text);
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), ErrNo::TypeMismatch);
    }
}

// Starts a QCoreApplication only, so the test needs no display. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_vbnum)
#include "tst_vbnum.moc"
