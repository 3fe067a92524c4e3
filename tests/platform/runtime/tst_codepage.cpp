/*
 * Checks the program's own conversion between Unicode and code page 1252, and the text file
 * functions that use it. Bytes must survive the way to Unicode and back, characters the code page
 * lacks become question marks and are counted, and lines are split at any line end but written
 * with CR LF. A missing file has to raise an error with a set number and text.
 */
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/files/textfile.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

class tst_codepage : public QObject {
    Q_OBJECT
private slots:
    void everyByteMatchesTheSystemDecoder();
    void roundTripsEveryByte();
    void unmappableCharactersBecomeQuestionMarks();
    void splitsAnyLineEnd_data();
    void splitsAnyLineEnd();
    void filesAreWrittenWithCrLf();
    void missingFileIsError53();
};

void tst_codepage::everyByteMatchesTheSystemDecoder()
{
    QStringDecoder icu("windows-1252");
    QVERIFY(icu.isValid());
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue; // unassigned; decoders disagree
        // Bytes are decoded one at a time, so a failed comparison concerns a single byte.
        const QByteArray one(1, char(b));
        QCOMPARE(codepage::toUnicode(one), QString(icu(one)));
    }
}

void tst_codepage::roundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Equality needs the five unassigned bytes to decode to characters of their own; a shared
    // replacement character could not be turned back into the right byte.
    QCOMPARE(codepage::fromUnicode(codepage::toUnicode(all)), all);
}

void tst_codepage::unmappableCharactersBecomeQuestionMarks()
{
    // The count carries on from earlier conversions, so the test compares differences and not
    // totals.
    const qint64 before = codepage::substitutions();
    // The emoji is two UTF-16 units but one character, so it gives one "?" and adds one to the
    // count.
    QCOMPARE(codepage::fromUnicode(QStringLiteral("a\u20ACb\u0416c\U0001F600d")),
             QByteArray("a\x80" "b?c?d"));
    // Each character lost is counted once; a "?" typed as itself is none.
    QCOMPARE(codepage::substitutions() - before, 2);
    QCOMPARE(codepage::fromUnicode(QStringLiteral("?")), QByteArray("?"));
    QCOMPARE(codepage::substitutions() - before, 2);
    QVERIFY(codepage::isRepresentable(QStringLiteral("caf\u00E9 \u2014 \u2122")));
    QVERIFY(!codepage::isRepresentable(QStringLiteral("\u0416")));
    // What a box names when it refuses a character: the first one, whole.
    QCOMPARE(codepage::firstUnrepresentable(QStringLiteral("Zo\u00EB \u20AC")), QString());
    QCOMPARE(codepage::firstUnrepresentable(QStringLiteral("Wa\u0142\u0119sa")), QStringLiteral("\u0142"));
    QCOMPARE(codepage::firstUnrepresentable(QStringLiteral("a\U0001F600\u0142")), QStringLiteral("\U0001F600"));
}

void tst_codepage::splitsAnyLineEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // A line end closes its line and opens no new one, so the final CR LF adds no empty entry.
    QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("lf") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("no final end") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("lone cr") << "a\rb" << QStringList{"a", "b"};
    // Empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_codepage::splitsAnyLineEnd()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(codepage::splitLines(text), lines);
}

void tst_codepage::filesAreWrittenWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    textfile::writeTextLines(path, {QStringLiteral("caf\u00E9"), QString(), QStringLiteral("\u20AC5")});
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Read as raw bytes to see the line ends themselves: each line gets CR LF, the empty one and
    // the last included.
    QCOMPARE(f.readAll(), QByteArray("caf\xE9\r\n\r\n\x80" "5\r\n"));
    QCOMPARE(textfile::readTextLines(path),
             (QStringList{QStringLiteral("caf\u00E9"), QString(), QStringLiteral("\u20AC5")}));
}

void tst_codepage::missingFileIsError53()
{
    try {
        textfile::readTextFile(QStringLiteral("/nonexistent/x.txt"));
        // QFAIL records the failure and returns, so a read that raises nothing cannot pass
        // unnoticed.
        QFAIL("no error raised");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 53);
        QCOMPARE(e.description(), QStringLiteral("File not found"));
    }
}

QTEST_GUILESS_MAIN(tst_codepage)
#include "tst_codepage.moc"
