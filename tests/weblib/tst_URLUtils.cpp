/*
 * Checks that URLEncode works on Windows-1252 bytes instead of UTF-8, and that the conversion
 * between that code page and Unicode loses no byte.
 */
#include "weblib/Cp1252.h"
#include "weblib/URLUtils.h"

#include <QtTest>

using namespace Wirebox;

class tst_URLUtils : public QObject {
    Q_OBJECT
private slots:
    void encodesWindows1252Bytes_data();
    void encodesWindows1252Bytes();
    void codePageRoundTripsEveryByte();
};

void tst_URLUtils::encodesWindows1252Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("letters and digits") << "AZaz09" << "AZaz09";
    QTest::newRow("blank") << "a b" << "a+b";
    QTest::newRow("example") << "a b.c" << "a+b%2Ec";
    // Only ASCII letters and digits pass unchanged in these rows; even marks that URLs allow
    // unescaped are encoded.
    QTest::newRow("unreserved marks") << "-._~" << "%2D%2E%5F%7E";
    QTest::newRow("record separator") << QString(QChar(3)) << "%03";
    QTest::newRow("control characters") << "\t\r\n\x7f" << "%09%0D%0A%7F";
    QTest::newRow("NUL") << QString(QChar(0)) << "%00";
    QTest::newRow("reserved") << "&=?%+/" << "%26%3D%3F%25%2B%2F";
    QTest::newRow("e acute") << QString::fromUtf8("é") << "%E9";
    QTest::newRow("euro") << QString::fromUtf8("€") << "%80";
    QTest::newRow("y diaeresis upper") << QString::fromUtf8("Ÿ") << "%9F";
    QTest::newRow("outside the code page") << QString::fromUtf8("中") << "%3F";
    // The emoji takes two UTF-16 units but must yield one question mark, not two.
    QTest::newRow("surrogate pair is one character") << QString::fromUtf8("a😀b") << "a%3Fb";
}

void tst_URLUtils::encodesWindows1252Bytes()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(URLUtils::URLEncode(text), encoded);
}

void tst_URLUtils::codePageRoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(Cp1252::fromUnicode(Cp1252::toUnicode(all)), all);
    // The round trip would also pass with a wrong table that maps bytes one to one, so two known
    // characters pin down the actual mapping.
    QCOMPARE(Cp1252::toUnicode("\x80\x9f"), QString::fromUtf8("€Ÿ"));
}

QTEST_GUILESS_MAIN(tst_URLUtils)
#include "tst_URLUtils.moc"
