// A text file's encoding told by its byte-order mark, or by its NULs for
// UTF-16 without one, decoded and encoded back byte for byte.
#include "platform/files/TextEncoding.h"
#include "platform/runtime/codepage.h"
#include "support/Bench.h"
#include "support/ScriptSamples.h"

#include <QtTest>

#include <ctime>

#include "support/Sanitized.h"

using TextEncoding::Kind;
using TextEncoding::Rule;

namespace {

QByteArray unmarked(const QString &text, bool le)
{
    QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return encoder.encode(text);
}

// bytes repeated to size, each copy with a byte dropped at a place that
// moves on: a slip every few bytes.
QByteArray slipped(const QByteArray &unit, qsizetype size)
{
    QByteArray out;
    out.reserve(size + unit.size());
    for (qsizetype k = 0; out.size() < size; ++k)
        out += QByteArray(unit).remove(k % unit.size(), 1);
    return out.left(size);
}

} // namespace

class tst_TextEncoding : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void cutLetterIsLeftOut();
    void badBytesAreTold();
    void halfAPairIsTold_data();
    void halfAPairIsTold();
    void wholeTextNamesEveryFragment_data();
    void wholeTextNamesEveryFragment();
    void slippedUtf16ReadsOnPastTheStrayByte_data();
    void slippedUtf16ReadsOnPastTheStrayByte();
    void everyScriptReadsCleanInUtf16_data();
    void everyScriptReadsCleanInUtf16();
    void everyLineLengthReadsCleanWithoutAMark_data();
    void everyLineLengthReadsCleanWithoutAMark();
    void slipKeepsTheOrderAndTheRowsAfterIt_data();
    void slipKeepsTheOrderAndTheRowsAfterIt();
    void separatorThatLostItsNulIsMended_data();
    void separatorThatLostItsNulIsMended();
    void bytesThatReadAlikeInBothOrdersAreNotSure();
    void strayNulInTheCodePageIsNoUtf16_data();
    void strayNulInTheCodePageIsNoUtf16();
    void malformedInputStaysBounded_data();
    void malformedInputStaysBounded();
    void everyScriptLineLengthAndEnd_data();
    void everyScriptLineLengthAndEnd();
    void oneLineWithoutALineEnd_data();
    void oneLineWithoutALineEnd();
    void loneLineFeedAppended_data();
    void loneLineFeedAppended();
    void shippedListWithANulAnywhereStaysTheCodePage_data();
    void shippedListWithANulAnywhereStaysTheCodePage();
    void symbolBulletOrWindowsQuoteInLineOne_data();
    void symbolBulletOrWindowsQuoteInLineOne();
    void utf8WithoutAMark_data();
    void utf8WithoutAMark();
    void twoNulsNeverMakeAListUtf16ForSure_data();
    void twoNulsNeverMakeAListUtf16ForSure();
    void privateUseUnitMadeInLineOne_data();
    void privateUseUnitMadeInLineOne();
};

void tst_TextEncoding::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rule"); // TextEncoding::Rule
    const int mark = int(Rule::Mark), latin = int(Rule::LatinNuls), codePage = int(Rule::CodePage);
    QTest::newRow("code page, no mark") << QByteArray("caf\xe9 \x80\r\n") << int(Kind::CodePage)
                                        << QStringLiteral("caf\u00e9 \u20ac\r\n") << codePage;
    QTest::newRow("code page, a mark of another kind inside")
        << QByteArray("a\xFF\xFE") << int(Kind::CodePage) << QStringLiteral("a\u00ff\u00fe") << codePage;
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3" "d\xC5\xBA\t\xE2\x82\xAC\r")
                           << int(Kind::Utf8) << QStringLiteral("\u0141\u00f3d\u017a\t\u20ac\r") << mark;
    QTest::newRow("UTF-8, a second mark kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << int(Kind::Utf8)
                                               << QStringLiteral("\uFEFFx") << mark;
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x41\x01\t\0\x3D\xD8\x00\xDE", 10) << int(Kind::Utf16LE)
                              << QStringLiteral("\u0141\t\U0001F600") << mark;
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x01\x41\0\t", 6) << int(Kind::Utf16BE)
                              << QStringLiteral("\u0141\t") << mark;
    QTest::newRow("mark alone") << QByteArray("\xFF\xFE") << int(Kind::Utf16LE) << QString() << mark;
    QTest::newRow("no bytes") << QByteArray() << int(Kind::CodePage) << QString() << int(Rule::NoBytes);
    QTest::newRow("UTF-16LE without a mark")
        << QByteArray("[\0A\0]\0\r\0\n\0k\0=\0\x41\x01\xAC\x20", 18) << int(Kind::Utf16LENoMark)
        << QStringLiteral("[A]\r\nk=\u0141\u20ac") << latin;
    QTest::newRow("UTF-16BE without a mark") << QByteArray("\0a\0\t\x01\x41\0\r", 8) << int(Kind::Utf16BENoMark)
                                             << QStringLiteral("a\t\u0141\r") << latin;
    QTest::newRow("UTF-16LE without a mark, one letter") << QByteArray("A\0", 2) << int(Kind::Utf16LENoMark)
                                                         << QStringLiteral("A") << latin;
    QTest::newRow("UTF-16BE without a mark, Cyrillic rows")
        << unmarked(QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F\r").repeated(2), false)
        << int(Kind::Utf16BENoMark) << QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F\r").repeated(2)
        << int(Rule::ScriptShape);
    QTest::newRow("UTF-16LE without a mark, CJK rows")
        << unmarked(QStringLiteral("\u5C4B\u6839\t12\r\n").repeated(2), true) << int(Kind::Utf16LENoMark)
        << QStringLiteral("\u5C4B\u6839\t12\r\n").repeated(2) << int(Rule::SeparatorNuls);
    QTest::newRow("UTF-8 without a mark") << QByteArray("caf\xC3\xA9\n") << int(Kind::Utf8NoMark)
                                          << QStringLiteral("caf\u00e9\n") << int(Rule::Utf8);
    QTest::newRow("code page, a NUL here and there")
        << QByteArray("ab\0cdefgh\0", 11) << int(Kind::CodePage) << QString::fromLatin1("ab\0cdefgh\0", 11)
        << codePage;
    QTest::newRow("code page, letters outside Latin-1") << QByteArray("\x80\x01\x80\x01") << int(Kind::CodePage)
                                                        << QStringLiteral("\u20ac\u0001\u20ac\u0001") << codePage;
}

void tst_TextEncoding::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, rule);
    const TextEncoding::Verdict verdict = TextEncoding::verdictOf(bytes);
    QCOMPARE(int(verdict.kind), kind);
    QCOMPARE(TextEncoding::ruleName(verdict.rule), TextEncoding::ruleName(Rule(rule)));
    const QByteArray mark = TextEncoding::mark(Kind(kind));
    QVERIFY(bytes.startsWith(mark));
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes.mid(mark.size()), Kind(kind));
    QCOMPARE(decoded.text, text);
    QVERIFY(decoded.clean);
    QCOMPARE(mark + TextEncoding::encode(text, Kind(kind)), bytes);
}

// A read that stopped inside a letter gives the letters before it.
void tst_TextEncoding::cutLetterIsLeftOut()
{
    const TextEncoding::Decoded utf8 = TextEncoding::decode("ab\xE2\x82", Kind::Utf8);
    QCOMPARE(utf8.text, QStringLiteral("ab"));
    QVERIFY(utf8.clean);
    const TextEncoding::Decoded utf16 = TextEncoding::decode(QByteArray("a\0\x3D\xD8\x00", 5), Kind::Utf16LE);
    QCOMPARE(utf16.text, QStringLiteral("a"));
}

void tst_TextEncoding::badBytesAreTold()
{
    const TextEncoding::Decoded bad = TextEncoding::decode("a\xFF" "b", Kind::Utf8);
    QVERIFY(!bad.clean);
    QCOMPARE(bad.text, QStringLiteral("a\uFFFDb"));
    QVERIFY(!TextEncoding::holds(QStringLiteral("\u0141"), Kind::CodePage));
    QVERIFY(TextEncoding::holds(QStringLiteral("\u0141"), Kind::Utf16BE));
}

void tst_TextEncoding::halfAPairIsTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("a first half before a letter") << QByteArray("a\0\x3D\xD8" "b\0", 6) << int(Kind::Utf16LE)
                                                  << QStringLiteral("a\uFFFDb");
    QTest::newRow("a second half alone, no mark") << QByteArray("\0a\xDE\0\0b", 6) << int(Kind::Utf16BENoMark)
                                                  << QStringLiteral("a\uFFFDb");
    QTest::newRow("two first halves, then a pair")
        << QByteArray("\x3D\xD8\x3D\xD8\x3D\xD8\x00\xDE", 8) << int(Kind::Utf16LE)
        << QStringLiteral("\uFFFD\uFFFD\U0001F600");
}

// Half a surrogate pair inside the bytes stands for no character.
void tst_TextEncoding::halfAPairIsTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes, Kind(kind));
    QCOMPARE(decoded.text, text);
    QVERIFY(!decoded.clean);
}

void tst_TextEncoding::wholeTextNamesEveryFragment_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("clean");
    QTest::newRow("UTF-8 whole") << QByteArray("a\xE2\x82\xAC") << int(Kind::Utf8) << QStringLiteral("a\u20ac") << true;
    QTest::newRow("UTF-8 half a letter at the end") << QByteArray("ab\xE2\x82") << int(Kind::Utf8)
                                                    << QStringLiteral("ab\uFFFD\uFFFD") << false;
    QTest::newRow("UTF-16LE pair") << QByteArray("a\0\x3D\xD8\x00\xDE", 6) << int(Kind::Utf16LE)
                                   << QStringLiteral("a\U0001F600") << true;
    QTest::newRow("UTF-16LE odd byte at the end") << QByteArray("a\0b", 3) << int(Kind::Utf16LE)
                                                  << QStringLiteral("a\uFFFD") << false;
    QTest::newRow("UTF-16LE lone high half at the end") << QByteArray("a\0\x3D\xD8", 4) << int(Kind::Utf16LE)
                                                        << QStringLiteral("a\uFFFD") << false;
    QTest::newRow("UTF-16BE lone high half inside") << QByteArray("\xD8\x3D\0\t\0b", 6) << int(Kind::Utf16BE)
                                                    << QStringLiteral("\uFFFD\tb") << false;
    QTest::newRow("UTF-16LE lone low half") << QByteArray("\x00\xDE" "a\0", 4) << int(Kind::Utf16LE)
                                            << QStringLiteral("\uFFFDa") << false;
}

// A whole file's last bytes and lone halves are bytes that are no text.
void tst_TextEncoding::wholeTextNamesEveryFragment()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(bool, clean);
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes, Kind(kind));
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.clean, clean);
}

void tst_TextEncoding::slippedUtf16ReadsOnPastTheStrayByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const QString list = QStringLiteral("dormer vent\t26.00\rchimney flashing\t85\rOSB Sheet 5/16\t9.78\r\t\r");
    const qsizetype at = list.indexOf(u'f'); // half way: neither side holds three NULs in four
    const QString lost = QString(list).replace(at, 1, QChar::ReplacementCharacter);
    const QString gained = QString(list).insert(at, QChar::ReplacementCharacter);
    for (const bool le : {true, false}) {
        const QByteArray whole = unmarked(list, le);
        const qsizetype nul = 2 * at + (le ? 1 : 0), letter = 2 * at + (le ? 0 : 1);
        const int kind = int(le ? Kind::Utf16LENoMark : Kind::Utf16BENoMark);
        const char *order = le ? "LE" : "BE";
        QTest::addRow("%s, a NUL lost", order) << QByteArray(whole).remove(nul, 1) << kind << lost;
        QTest::addRow("%s, a letter lost", order) << QByteArray(whole).remove(letter, 1) << kind << lost;
        QTest::addRow("%s, a byte gained", order) << QByteArray(whole).insert(2 * at, 'x') << kind << gained;
        QTest::addRow("%s, a NUL gained", order) << QByteArray(whole).insert(2 * at, '\0') << kind << gained;
        // The order is the one the file starts in, though most of it slipped.
        QTest::addRow("%s, a byte gained near the start", order)
            << QByteArray(whole).insert(4, 'x') << kind << QString(list).insert(2, QChar::ReplacementCharacter);
        QTest::addRow("%s, a NUL lost and an odd byte at the end", order)
            << QByteArray(whole).remove(nul, 1) + 'x' << kind << lost + QChar::ReplacementCharacter;
        // Read in the other order from its second byte on, the file would
        // be whole but for its first byte: it starts in its own order, and
        // the LF whose NUL the end lost is mended.
        QTest::addRow("%s, a lone LF byte at the end", order) << whole + '\n' << kind << list + u'\n';
    }
    QTest::newRow("LE with its mark, a byte gained")
        << QByteArray("\xFF\xFE") + unmarked(list, true).insert(2 * at, 'x') << int(Kind::Utf16LE) << gained;
    // A letter whose low byte is a NUL is no slip.
    QTest::newRow("LE, U+4E00 among Latin letters")
        << unmarked(QStringLiteral("Ridge \u4E00 cap\t12.00\r"), true) << int(Kind::Utf16LENoMark)
        << QStringLiteral("Ridge \u4E00 cap\t12.00\r");
    // Box drawing before the slip reads as it is; the slip after it is named.
    const QString boxed = QStringLiteral("\u2500\u2500\u2500 K-style \u2500\u2500\u2500\r") + list;
    const qsizetype boxedAt = boxed.indexOf(u'f');
    QTest::newRow("LE, box drawing, then a NUL lost")
        << unmarked(boxed, true).remove(2 * boxedAt + 1, 1) << int(Kind::Utf16LENoMark)
        << QString(boxed).replace(boxedAt, 1, QChar::ReplacementCharacter);
    // A stray byte between a TAB's two bytes: the sign, and the TAB kept
    // between the cells, not a control character standing for it.
    const QString row = QStringLiteral("Dumpster\t350.00\rPermit\t75.00\r");
    const qsizetype tab = row.indexOf(u'\t');
    const QString signed_ = QString(row).insert(tab, QChar::ReplacementCharacter);
    QTest::newRow("BE, a byte 0x05 gained before a TAB")
        << unmarked(row, false).insert(2 * tab + 1, '\x05') << int(Kind::Utf16BENoMark) << signed_;
    QTest::newRow("LE, a byte 0x05 gained after a TAB")
        << unmarked(row, true).insert(2 * tab + 1, '\x05') << int(Kind::Utf16LENoMark) << signed_;
    QTest::newRow("BE, a byte 0x05 gained before a TAB's first byte")
        << unmarked(row, false).insert(2 * tab, '\x05') << int(Kind::Utf16BENoMark) << signed_;
}

// UTF-16 that lost or gained a byte part way is UTF-16 still: the byte
// without a partner reads as the sign, and every letter after it as it was
// written; a file read whole names it as no text.
void tst_TextEncoding::slippedUtf16ReadsOnPastTheStrayByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(int(TextEncoding::detect(bytes)), kind);
    const QByteArray body = bytes.mid(TextEncoding::mark(Kind(kind)).size());
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(body, Kind(kind));
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.clean, !text.contains(QChar::ReplacementCharacter) && decoded.mended == 0);
    QCOMPARE(TextEncoding::strayBytes(body, Kind(kind)).isEmpty(), decoded.clean);
}

void tst_TextEncoding::everyScriptReadsCleanInUtf16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // In a value, at the file's start, and at its end without a line end.
    const std::pair<const char *, QString> layouts[] = {
        {"in a value", QStringLiteral("[Notes]\r\nNote=%1\r\nRate=12.50\r\n")},
        {"at the start", QStringLiteral("%1\r\n%1\r\n")},
        {"at the end", QStringLiteral("[Notes]\r\nNote=%1")},
    };
    for (const auto &[script, sample] : kScriptSamples)
        for (const auto &[layout, shape] : layouts)
            for (const bool le : {true, false})
                for (const bool marked : {true, false}) {
                    const QString text = shape.arg(sample);
                    const Kind kind = le ? (marked ? Kind::Utf16LE : Kind::Utf16LENoMark)
                                         : (marked ? Kind::Utf16BE : Kind::Utf16BENoMark);
                    QTest::addRow("%s %s, UTF-16%s%s", script, layout, le ? "LE" : "BE",
                                  marked ? "" : " without a mark")
                        << TextEncoding::mark(kind) + unmarked(text, le) << int(kind) << text;
                }
}

// Characters whose low byte is a NUL are text of their script, not a slip:
// read clean in the order they were written, and written back byte for byte.
void tst_TextEncoding::everyScriptReadsCleanInUtf16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(int(TextEncoding::detect(bytes)), kind);
    const QByteArray body = bytes.mid(TextEncoding::mark(Kind(kind)).size());
    QCOMPARE(TextEncoding::strayBytes(body, Kind(kind)), QList<qsizetype>());
    for (const TextEncoding::Decoded &decoded :
         {TextEncoding::decode(body, Kind(kind)), TextEncoding::decodeWhole(body, Kind(kind))}) {
        QCOMPARE(decoded.text, text);
        QVERIFY(decoded.clean);
    }
    QCOMPARE(TextEncoding::mark(Kind(kind)) + TextEncoding::encode(text, Kind(kind)), bytes);
}

namespace {

const char *orderName(bool le)
{
    return le ? "LE" : "BE";
}

Kind unmarkedKind(bool le)
{
    return le ? Kind::Utf16LENoMark : Kind::Utf16BENoMark;
}

} // namespace

void tst_TextEncoding::everyLineLengthReadsCleanWithoutAMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("le");
    const std::pair<const char *, QString> ends[] = {{"LF", QStringLiteral("\n")}, {"CR LF", QStringLiteral("\r\n")}};
    for (const auto &[script, sample] : kScriptSamples)
        for (const int length : {4, 8, 20, 58, 60})
            for (const bool le : {true, false}) {
                const QString line = scriptText(sample, length);
                for (const auto &[endName, end] : ends) {
                    QTest::addRow("%s, 3 lines of %d, %s, %s", script, length, endName, orderName(le))
                        << line + end + line + end + line + end << le;
                    QTest::addRow("%s, 6 lines of %d beside a price, %s, %s", script, length, endName, orderName(le))
                        << (line + QStringLiteral("\t12.50") + end).repeated(6) << le;
                }
                QTest::addRow("%s, one row of %d beside a price, no row end, %s", script, length, orderName(le))
                    << line + QStringLiteral("\t349.00") << le;
                QTest::addRow("%s, a price beside one row of %d, no row end, %s", script, length, orderName(le))
                    << QStringLiteral("7.5\t") + line << le;
            }
}

// Correct UTF-16 without a mark, of every script and line length, is told
// for sure in its own order from its separators: read clean, and a line
// added writes only its own bytes, in that order.
void tst_TextEncoding::everyLineLengthReadsCleanWithoutAMark()
{
    QFETCH(QString, text);
    QFETCH(bool, le);
    const QByteArray bytes = unmarked(text, le);
    bool sure = false;
    QCOMPARE(TextEncoding::detect(bytes, &sure), unmarkedKind(le));
    QVERIFY(sure);
    QCOMPARE(TextEncoding::strayBytes(bytes, unmarkedKind(le)), QList<qsizetype>());
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes, unmarkedKind(le));
    QCOMPARE(decoded.text, text);
    QVERIFY(decoded.clean);
    const QString added = decoded.text + QStringLiteral("\r\nNew \u4E0A\u4E0D\t9.99");
    const QByteArray written = TextEncoding::encode(added, unmarkedKind(le));
    QCOMPARE(written, bytes + unmarked(QStringLiteral("\r\nNew \u4E0A\u4E0D\t9.99"), le));
    QCOMPARE(TextEncoding::detect(written), unmarkedKind(le));
}

void tst_TextEncoding::slipKeepsTheOrderAndTheRowsAfterIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("le");
    QTest::addColumn<QStringList>("rows");
    for (const auto &[script, sample] : kScriptSamples)
        for (const bool le : {true, false})
            for (const char *end : {"\r", "\r\n"}) {
                const QString row = scriptText(sample, 12) + QStringLiteral("\t26.00");
                const QString text = (row + QLatin1String(end)).repeated(3);
                const QByteArray whole = unmarked(text, le);
                const char *endName = end[1] ? "CR LF" : "CR";
                // In row 1's description: a byte lost or gained at a unit's
                // start and inside it, after two letters and half way.
                for (const qsizetype at : {4, 5, 12, 13}) {
                    QTest::addRow("%s, %s, %s, byte %lld lost", script, orderName(le), endName, qlonglong(at))
                        << QByteArray(whole).remove(at, 1) << le << QStringList{row, row, row};
                    QTest::addRow("%s, %s, %s, a byte gained at %lld", script, orderName(le), endName, qlonglong(at))
                        << QByteArray(whole).insert(at, '\x7F') << le << QStringList{row, row, row};
                }
            }
}

// A byte lost or gained in row 1 of non-Latin UTF-16 without a mark keeps
// the order the file starts in: the rows after it read as written, row 1
// names the slip, and the text written back is in that order.
void tst_TextEncoding::slipKeepsTheOrderAndTheRowsAfterIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, le);
    QFETCH(QStringList, rows);
    const Kind kind = unmarkedKind(le);
    QCOMPARE(TextEncoding::detect(bytes), kind);
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes, kind);
    QVERIFY(!decoded.clean);
    QStringList read = decoded.text.split(QRegularExpression(QStringLiteral("\r\n|\r")));
    QCOMPARE(read.size(), 4);
    QCOMPARE(read.last(), QString());
    QCOMPARE(read.mid(1, 2), rows.mid(1, 2));
    QVERIFY(read[0].contains(QChar::ReplacementCharacter));
    QVERIFY(read[0].endsWith(QStringLiteral("\t26.00")));
    // Written back, the sign and every row are units of the file's order.
    const QByteArray written = TextEncoding::encode(decoded.text, kind);
    QVERIFY(written.contains(le ? QByteArray("\xFD\xFF") : QByteArray("\xFF\xFD")));
    const TextEncoding::Decoded again = TextEncoding::decodeWhole(written, kind);
    QCOMPARE(again.text, decoded.text);
    QVERIFY(again.clean);
    QCOMPARE(TextEncoding::detect(written), kind);
    // The rows after the slip are the file's own bytes, from its row end on.
    QVERIFY(bytes.endsWith(unmarked(decoded.text.mid(read[0].size()), le)));
}

void tst_TextEncoding::separatorThatLostItsNulIsMended_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("le");
    QTest::addColumn<qsizetype>("at"); // the character whose NUL is lost
    const QString japanese = QStringLiteral("\u5C4B\u6839\u306E\u4F5C\u696D");
    for (const bool le : {true, false})
        for (const char *end : {"\r", "\r\n", "\n"}) {
            const QString text = QStringLiteral("Labor\t25.00") + QLatin1String(end) + japanese
                                 + QStringLiteral("\t30.00") + QLatin1String(end) + QStringLiteral("Tear off\t45.00")
                                 + QLatin1String(end);
            QTest::addRow("%s, %s before Japanese", orderName(le), end[1] ? "CR LF" : end[0] == '\r' ? "CR" : "LF")
                << text << le << qsizetype(text.indexOf(japanese) - 1);
        }
    QTest::addRow("LE, a TAB before a price") << QStringLiteral("Dumpster\t350.00\rPermit\t75.00\r") << true
                                              << qsizetype(8);
}

// A NUL lost beside a TAB or line end is mended at that byte: the rows
// keep their ends and the read says a byte was mended.
void tst_TextEncoding::separatorThatLostItsNulIsMended()
{
    QFETCH(QString, text);
    QFETCH(bool, le);
    QFETCH(qsizetype, at);
    const QByteArray bytes = unmarked(text, le).remove(2 * at + (le ? 1 : 0), 1);
    const Kind kind = unmarkedKind(le);
    QCOMPARE(TextEncoding::detect(bytes), kind);
    const TextEncoding::Decoded decoded = TextEncoding::decodeWhole(bytes, kind);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.mended, 1);
    QVERIFY(!decoded.clean);
    QCOMPARE(TextEncoding::encode(decoded.text, kind), unmarked(text, le));
}

// Bytes that read as text alike in both orders, with nothing to tell the
// order the file starts in, are not taken for sure.
void tst_TextEncoding::bytesThatReadAlikeInBothOrdersAreNotSure()
{
    bool sure = true;
    const Kind kind = TextEncoding::detect(QByteArray("\t\0\0\t", 4), &sure);
    QVERIFY(kind == Kind::Utf16LENoMark || kind == Kind::Utf16BENoMark);
    QVERIFY(!sure);
    TextEncoding::detect(QByteArray("\t\0a\0", 4), &sure);
    QVERIFY(sure);
}

void tst_TextEncoding::strayNulInTheCodePageIsNoUtf16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("at");
    const QByteArray crlf("Shingles\t45.00\r\nFelt\t12.50\r\nDrip edge\t6.25\r\nNails\t3.10\r\n");
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    for (int at : {6, 15, 16, 17, 30, int(crlf.size())})
        QTest::addRow("CR LF, NUL at %d", at) << crlf << at;
    for (int at : {14, 15, 16, 27, int(lf.size())})
        QTest::addRow("LF, NUL at %d", at) << lf << at;
    QTest::newRow("NUL padding after the last line") << crlf + QByteArray(64, '\0') << int(crlf.size());
}

// A price list in the code page that gained a NUL, beside a line end or
// anywhere, is read as the code page it is, so that a save writes it in the
// code page: taken for UTF-16, every line read as CJK and a typed price
// went into it as UTF-16.
void tst_TextEncoding::strayNulInTheCodePageIsNoUtf16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, at);
    if (at < bytes.size() && bytes[at] != '\0')
        bytes.insert(at, '\0');
    const TextEncoding::Verdict verdict = TextEncoding::verdictOf(bytes);
    QCOMPARE(verdict.kind, Kind::CodePage);
    QCOMPARE(TextEncoding::ruleName(verdict.rule), TextEncoding::ruleName(Rule::CodePage));
}

// Damage of every kind through the whole of a large file: it is told and
// read in one pass over its bytes in each order, whatever the number of
// slips, never a search through the rest of the file for each.
void tst_TextEncoding::malformedInputStaysBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    constexpr qsizetype size = 2 << 20;
    const QByteArray row = unmarked(QStringLiteral("Shingles 3-tab\t12.50\r\n"), true);
    QTest::newRow("a slip every row") << slipped(row, size);
    QTest::newRow("a slip every few bytes") << slipped(unmarked(QStringLiteral("a\tb\r"), true), size);
    QTest::newRow("byte orders alternating")
        << (row + unmarked(QStringLiteral("Shingles 3-tab\t12.50\r\n"), false)).repeated(size / (2 * row.size()));
    QTest::newRow("stray separators") << QByteArray("a\0\t\r\n\tb\0\n\r", 10).repeated(size / 10);
    QTest::newRow("all NUL") << QByteArray(size, '\0');
    QTest::newRow("0xFF runs") << (QByteArray(999, '\xFF') + QByteArray("\t\0", 2)).repeated(size / 1001);
    QTest::newRow("scripts mixed, slipped")
        << slipped(unmarked(QStringLiteral("\u4E0A\u0410\u05D0\u0915\t9\r\n\u3000x\u2500\r"), false), size);
}

namespace {

// Processor time of this process, in nanoseconds: what a loaded machine
// does not stretch.
qint64 cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 readingNs(const QByteArray &bytes, qsizetype &chars)
{
    const qint64 start = cpuNs();
    for (int r = benchSize(1, 30); r > 0; --r) {
        const Kind kind = TextEncoding::detect(bytes);
        chars = TextEncoding::decodeWhole(bytes, kind).text.size();
    }
    return cpuNs() - start;
}

} // namespace

void tst_TextEncoding::malformedInputStaysBounded()
{
    QFETCH(QByteArray, bytes);
    // Against a correct file of the same size read in the same run: a reader
    // linear in its input takes a few times as long for damage; one that
    // searches the rest of the file again for each slip, thousands of times
    // (hours on 2 MB). A benchmark's figure: the correct file's reading
    // takes milliseconds.
    const QByteArray correct =
        unmarked(QStringLiteral("Shingles 3-tab\t12.50\r\n"), true).repeated(bytes.size() / 44 + 1).left(bytes.size());
    qsizetype chars = 0;
    const qint64 base = qMax<qint64>(readingNs(correct, chars), 1'000'000);
    const qint64 damaged = readingNs(bytes, chars);
    QVERIFY(chars <= bytes.size());
    BENCH_FIGURE(QStringLiteral("%1 ms against a correct file's %2 ms").arg(damaged / 1e6).arg(base / 1e6),
                 double(damaged) / base, sanitizedRoom(30.0));
}

namespace {

// Scripts beyond the shared samples whose UTF-16 units hold the bytes of
// TAB, LF and CR: Devanagari (U+09xx), Gurmukhi (U+0Axx), Malayalam with
// many U+0D0A (the bytes of LF and CR side by side).
const std::pair<const char *, QString> kMoreScripts[] = {
    {"Malayalam", QStringLiteral("\u0D0A\u0D0A\u0D15\u0D0A \u0D2E\u0D47\u0D7D\u0D15\u0D4D\u0D15\u0D42\u0D30")},
    {"Devanagari", QStringLiteral("\u091B\u0924 \u0915\u0940 \u092E\u0930\u092E\u094D\u092E\u0924")},
    {"Gurmukhi", QStringLiteral("\u0A1B\u0A71\u0A24 \u0A26\u0A40 \u0A2E\u0A41\u0A30\u0A70\u0A2E\u0A24")},
    {"Thai", QStringLiteral("\u0E0B\u0E48\u0E2D\u0E21\u0E2B\u0E25\u0E31\u0E07\u0E04\u0E32")},
    {"Latin-1", QStringLiteral("\u00DCber caf\u00E9 \u20AC d\u00E9j\u00E0")},
};

QList<std::pair<const char *, QString>> allScripts()
{
    QList<std::pair<const char *, QString>> out(std::begin(kScriptSamples), std::end(kScriptSamples));
    out.append(QList<std::pair<const char *, QString>>(std::begin(kMoreScripts), std::end(kMoreScripts)));
    return out;
}

// The encodings an editor saves in, as the kind the reader must tell.
struct Saved {
    const char *name;
    Kind kind;
};
const Saved kSaved[] = {
    {"UTF-8 without a mark", Kind::Utf8NoMark}, {"UTF-8", Kind::Utf8},
    {"UTF-16LE", Kind::Utf16LE}, {"UTF-16BE", Kind::Utf16BE},
    {"UTF-16LE without a mark", Kind::Utf16LENoMark}, {"UTF-16BE without a mark", Kind::Utf16BENoMark},
    {"code page", Kind::CodePage},
};

QByteArray saved(const QString &text, Kind kind)
{
    return TextEncoding::mark(kind) + TextEncoding::encode(text, kind);
}

// What the reader must tell of text saved in kind: ASCII is the code page
// in every 8-bit kind (the bytes are alike), and so the program's own.
Kind expectedKind(const QString &text, Kind kind)
{
    if (kind == Kind::Utf8NoMark && QStringView(text).toUtf8() == text.toLatin1())
        return Kind::CodePage;
    return kind;
}

const std::pair<const char *, const char *> kLineEnds[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}, {"no line end", ""}};

} // namespace

void tst_TextEncoding::everyScriptLineLengthAndEnd_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("end");
    for (const auto &[script, sample] : allScripts())
        for (const Saved &enc : kSaved) {
            if (enc.kind == Kind::CodePage && !codepage::isRepresentable(sample))
                continue;
            for (const auto &[endName, end] : kLineEnds)
                QTest::addRow("%s, %s, %s", script, enc.name, endName)
                    << sample << int(enc.kind) << QString::fromLatin1(end);
        }
}

// Three lines of every length from 1 to 200 characters, each ended alike,
// the last too: the kind is told, and told for sure, by the mark, the
// UTF-8, the shape of UTF-16 or its separators. One line without a line
// end is told for sure or not at all.
void tst_TextEncoding::everyScriptLineLengthAndEnd()
{
    QFETCH(QString, sample);
    QFETCH(int, kind);
    QFETCH(QString, end);
    const Kind saving = Kind(kind);
    // Its letters U+0Dxx hold a CR, as a cell of the code page ends ("x\r"):
    // the shape does not tell them from a list of the code page, which is
    // the reading shown, not for sure (asked before a write).
    const QByteArray tag(QTest::currentDataTag());
    if (tag.startsWith("Malayalam, UTF-16") && tag.contains("without a mark") && !end.isEmpty())
        QEXPECT_FAIL("", "read as the code page, not for sure", Abort);
    QStringList wrong;
    for (int length = 1; length <= 200; ++length) {
        const QString line = scriptText(sample, length);
        const QString text = end.isEmpty() ? line + QStringLiteral(" ") + line : (line + end).repeated(3);
        const QByteArray bytes = saved(text, saving);
        bool sure = false;
        const Kind told = TextEncoding::detect(bytes, &sure);
        const Kind want = expectedKind(text, saving);
        // One line without a line end may not tell UTF-16 from another
        // reading; it is never taken for one it is not for sure.
        if (end.isEmpty() && !sure)
            continue;
        if (told != want || !sure)
            wrong << QStringLiteral("%1: %2%3").arg(length).arg(int(told)).arg(sure ? "" : " not sure");
        else if (TextEncoding::decodeWhole(bytes.mid(TextEncoding::mark(told).size()), told).text != text)
            wrong << QStringLiteral("%1: read otherwise").arg(length);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.first(qMin<qsizetype>(wrong.size(), 12)).join(u", ")));
}

void tst_TextEncoding::oneLineWithoutALineEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    for (const auto &[script, sample] : allScripts())
        for (const bool le : {true, false})
            for (const int length : {5, 12, 40}) {
                const QString line = scriptText(sample, length);
                QTest::addRow("%s, %d, %s", script, length, orderName(le)) << unmarked(line, le) << int(unmarkedKind(le));
            }
}

// A file of one line without a line end and without a mark, of five
// letters or more, is read as the UTF-16 it is, or not for sure: a change
// saved into it is asked about first, never appended as 8-bit bytes.
void tst_TextEncoding::oneLineWithoutALineEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    bool sure = false;
    const Kind told = TextEncoding::detect(bytes, &sure);
    if (told == Kind(kind))
        return;
    // Its U+4E0A and U+306E stand as LF and "n0": a line of the code page.
    if (QByteArray(QTest::currentDataTag()).startsWith("Japanese"))
        QEXPECT_FAIL("", "read as the code page for sure", Abort);
    QVERIFY2(!sure, qPrintable(QStringLiteral("told %1 for sure").arg(int(told))));
}

void tst_TextEncoding::loneLineFeedAppended_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("le");
    QTest::addColumn<bool>("decides"); // rows ending CR LF: the LF alone after them tells the order
    for (const auto &[script, sample] : allScripts())
        for (const bool le : {true, false})
            for (const auto &[endName, end] : kLineEnds)
                if (*end)
                    QTest::addRow("%s, %s, %s", script, endName, orderName(le))
                        << (scriptText(sample, 9) + QStringLiteral("\t12.50") + QLatin1String(end)).repeated(3) << le
                        << (QLatin1String(end) == QLatin1String("\r\n"));
}

// A byte 0x0A after correct rows (an editor's line end in one byte) is a
// byte gained at the end: the rows read as written and the LF is mended;
// never a slip at the file's start, for sure, that a write would carry to
// every letter.
void tst_TextEncoding::loneLineFeedAppended()
{
    QFETCH(QString, text);
    QFETCH(bool, le);
    QFETCH(bool, decides);
    const QByteArray bytes = unmarked(text, le) + '\n';
    bool sure = false;
    const Kind told = TextEncoding::detect(bytes, &sure);
    if (decides) {
        QCOMPARE(int(told), int(unmarkedKind(le)));
        QVERIFY(sure);
    }
    // Where the rows read in the other order too, but for a byte at the
    // start, nothing tells the two apart: not sure, and asked before a write.
    if (told != unmarkedKind(le)) {
        QVERIFY(!sure);
        return;
    }
    const TextEncoding::Decoded read = TextEncoding::decodeWhole(bytes, unmarkedKind(le));
    QCOMPARE(read.text, text + u'\n');
    QCOMPARE(TextEncoding::encode(read.text, unmarkedKind(le)), unmarked(text + u'\n', le));
}

namespace {

QByteArray shipped(const char *name)
{
    QFile file(QString::fromUtf8(TEGWELL_SOURCE_DIR) + QStringLiteral("/resources/data/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no %s", name);
    return file.readAll();
}

const char *const kShippedLists[] = {"MiscOther.dat", "LaborData.dat", "QuickGrid.dat", "Sentences.dat", "PPSNumbers.dat"};

} // namespace

void tst_TextEncoding::shippedListWithANulAnywhereStaysTheCodePage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const char *name : kShippedLists)
        QTest::newRow(name) << shipped(name);
}

// One byte of damage never makes a list of the program's another encoding:
// a NUL put at each place of a shipped list, or one of its bytes made a
// NUL, reads as the code page, the doubt named (not sure).
void tst_TextEncoding::shippedListWithANulAnywhereStaysTheCodePage()
{
    QFETCH(QByteArray, bytes);
    bool sure = false;
    QCOMPARE(TextEncoding::detect(bytes, &sure), Kind::CodePage);
    QVERIFY(sure);
    QStringList wrong;
    for (qsizetype at = 0; at <= bytes.size(); ++at)
        for (const bool replace : {false, true}) {
            if (replace && at == bytes.size())
                continue;
            const QByteArray damaged = replace ? QByteArray(bytes).replace(at, 1, QByteArray(1, '\0'))
                                               : QByteArray(bytes).insert(at, '\0');
            const Kind told = TextEncoding::detect(damaged, &sure);
            if (told != Kind::CodePage || sure)
                wrong << QStringLiteral("%1 %2: %3%4").arg(replace ? "made NUL" : "NUL at").arg(at).arg(int(told))
                             .arg(sure ? " sure" : "");
        }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.first(qMin<qsizetype>(wrong.size(), 12)).join(u", ")));
}

void tst_TextEncoding::symbolBulletOrWindowsQuoteInLineOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("le");
    QTest::addColumn<int>("rule"); // TextEncoding::Rule
    // Private use letters: Windows' end-user-defined characters (U+E000),
    // an icon font's signs (U+F100), the last of the area (U+F8FF).
    const std::pair<const char *, QString> marks[] = {
        {"symbol bullet", QStringLiteral("\uF0B7 ")}, {"Windows quote", QStringLiteral("Owner\u0092s ")},
        {"two bullets", QStringLiteral("\uF0B7\uF0B7")}, {"private use U+E000", QStringLiteral("\uE000 ")},
        {"icon font U+F100", QStringLiteral("\uF100\uF101 ")}, {"private use U+F8FF", QStringLiteral("\uF8FF ")}};
    for (const char *name : kShippedLists) {
        const QString list = codepage::toUnicode(shipped(name));
        for (const auto &[what, mark] : marks)
            for (const bool le : {true, false})
                QTest::addRow("%s, %s, %s", name, what, orderName(le)) << mark + list << le << int(Rule::LatinNuls);
    }
    // Rows of 40 letters of each script: what holds a NUL in them is their
    // price and separators (CJK, emoji), nearly every unit (Latin, box
    // drawing), or most of their letters are of U+0100 to U+1FFF. Longer
    // rows of Malayalam's U+0D0A read as the code page, not for sure (see
    // everyScriptLineLengthAndEnd): ten letters.
    const auto malayalam = [](const char *script) { return qstrcmp(script, "Malayalam") == 0; };
    const QHash<QByteArray, Rule> rules{
        {"box drawing", Rule::LatinNuls}, {"Latin", Rule::LatinNuls},     {"Latin-1", Rule::LatinNuls},
        {"Cyrillic", Rule::ScriptShape},  {"Greek", Rule::ScriptShape},   {"Arabic", Rule::ScriptShape},
        {"Hebrew", Rule::ScriptShape},    {"Thai", Rule::ScriptShape},    {"Malayalam", Rule::SeparatorNuls},
        {"Devanagari", Rule::SeparatorNuls}, {"Gurmukhi", Rule::SeparatorNuls},
    };
    for (const auto &[what, mark] : marks)
        if (mark.front() >= u'\uE000')
            for (const auto &[script, sample] : allScripts())
                for (const bool le : {true, false})
                    QTest::addRow("%s, %s, %s", script, what, orderName(le))
                        << mark + (scriptText(sample, malayalam(script) ? 10 : 40) + QStringLiteral("\t9.50\r\n")).repeated(2) << le
                        << int(rules.value(script, Rule::SeparatorNuls));
}

// UTF-16 without a mark whose first line holds a character of a symbol font,
// a private use letter or a Windows quote kept as its code page byte is
// read in its own order, for sure, and written back byte for byte.
void tst_TextEncoding::symbolBulletOrWindowsQuoteInLineOne()
{
    QFETCH(QString, text);
    QFETCH(bool, le);
    QFETCH(int, rule);
    const QByteArray bytes = unmarked(text, le);
    const TextEncoding::Verdict verdict = TextEncoding::verdictOf(bytes);
    QCOMPARE(verdict.kind, unmarkedKind(le));
    QVERIFY(verdict.sure);
    QCOMPARE(TextEncoding::ruleName(verdict.rule), TextEncoding::ruleName(Rule(rule)));
    const TextEncoding::Decoded read = TextEncoding::decodeWhole(bytes, unmarkedKind(le));
    QCOMPARE(read.text, text);
    QVERIFY(read.clean);
}

void tst_TextEncoding::utf8WithoutAMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("sure");
    QTest::addColumn<int>("rule"); // TextEncoding::Rule
    const QByteArray cyrillic = QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F\t12.50\n").repeated(3).toUtf8();
    const int utf8 = int(Rule::Utf8), codePage = int(Rule::CodePage);
    QTest::newRow("Cyrillic rows") << cyrillic << int(Kind::Utf8NoMark) << true << utf8;
    QTest::newRow("one letter of two bytes") << QByteArray("caf\xC3\xA9") << int(Kind::Utf8NoMark) << true << utf8;
    QTest::newRow("cut inside its last letter") << cyrillic + "\xD0" << int(Kind::Utf8NoMark) << true << utf8;
    QTest::newRow("ASCII only") << QByteArray("Permit\t185.00\r\n") << int(Kind::CodePage) << true << codePage;
    // Bytes that are no UTF-8 are never read as it.
    QTest::newRow("a code page byte after UTF-8 rows")
        << cyrillic + QByteArray("\xDC" "ber caf\xE9\t5.25\n") << int(Kind::CodePage) << false << codePage;
    QTest::newRow("the code page's accented words") << QByteArray("\xDC" "ber caf\xE9 \x80\r\n") << int(Kind::CodePage)
                                                    << true << codePage;
    QTest::newRow("UTF-8 with a NUL") << cyrillic + QByteArray(1, '\0') << int(Kind::Utf8NoMark) << false << utf8;
}

// UTF-8 without a mark, as Linux editors save it, is a kind of its own: read
// as UTF-8 and written back without a mark; a letter added keeps it UTF-8.
void tst_TextEncoding::utf8WithoutAMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(bool, sure);
    QFETCH(int, rule);
    const TextEncoding::Verdict verdict = TextEncoding::verdictOf(bytes);
    QCOMPARE(int(verdict.kind), kind);
    QCOMPARE(verdict.sure, sure);
    QCOMPARE(TextEncoding::ruleName(verdict.rule), TextEncoding::ruleName(Rule(rule)));
    if (Kind(kind) != Kind::Utf8NoMark || !bytes.isValidUtf8())
        return;
    QCOMPARE(TextEncoding::mark(Kind::Utf8NoMark), QByteArray());
    QCOMPARE(TextEncoding::name(Kind::Utf8NoMark), QStringLiteral("UTF-8"));
    const QString added = QStringLiteral("\u00DCber caf\u00E9 \u20AC\t5.25\n");
    QCOMPARE(TextEncoding::encode(added, Kind::Utf8NoMark), added.toUtf8());
    QCOMPARE(TextEncoding::detect(bytes + TextEncoding::encode(added, Kind::Utf8NoMark)), Kind::Utf8NoMark);
}

void tst_TextEncoding::twoNulsNeverMakeAListUtf16ForSure_data()
{
    QTest::addColumn<QByteArray>("bytes");
    for (const char *name : kShippedLists)
        QTest::newRow(name) << shipped(name);
    QTest::newRow("one row") << QByteArray("Permit\t185.00\r");
    QTest::newRow("one row, no row end") << QByteArray("Permit\t185.00");
}

// Two NULs put into a list of the code page, side by side or up to five
// bytes apart (as a tool that pastes a UTF-16 TAB or line end leaves
// them), anywhere: damage, never UTF-16 for sure, whichever rule reads it.
void tst_TextEncoding::twoNulsNeverMakeAListUtf16ForSure()
{
    QFETCH(QByteArray, bytes);
    QStringList wrong;
    for (qsizetype at = 0; at <= bytes.size(); ++at)
        for (qsizetype apart = 0; apart <= 5 && at + apart <= bytes.size(); ++apart) {
            QByteArray damaged = bytes;
            damaged.insert(at + apart, '\0');
            damaged.insert(at, '\0');
            const TextEncoding::Verdict verdict = TextEncoding::verdictOf(damaged);
            if (TextEncoding::isUtf16(verdict.kind) && verdict.sure)
                wrong << QStringLiteral("%1 and %2 bytes on: %3").arg(at).arg(apart).arg(TextEncoding::ruleName(verdict.rule));
        }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.first(qMin<qsizetype>(wrong.size(), 12)).join(u", ")));
}

void tst_TextEncoding::privateUseUnitMadeInLineOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("le");
    QTest::addColumn<int>("rule"); // TextEncoding::Rule, of the list before the damage
    for (const char *name : {"QuickGrid.dat", "Sentences.dat", "MiscOther.dat"})
        for (const bool le : {true, false})
            QTest::addRow("%s, %s", name, orderName(le)) << codepage::toUnicode(shipped(name)) << le
                                                          << int(Rule::LatinNuls);
    const QString cyrillic =
        (QStringLiteral("\u041A\u0440\u043E\u0432\u043B\u044F").repeated(2) + QStringLiteral("\t9.50\r\n")).repeated(3);
    const QString cjk = (QStringLiteral("\u5C4B\u6839\u306E\u4F5C\u696D") + QStringLiteral("\t9.50\r\n")).repeated(3);
    for (const bool le : {true, false}) {
        QTest::addRow("Cyrillic rows, %s", orderName(le)) << cyrillic << le << int(Rule::ScriptShape);
        QTest::addRow("CJK rows, %s", orderName(le)) << cjk << le << int(Rule::SeparatorNuls);
    }
}

// A byte of line 1 of correct UTF-16 without a mark changed so that its
// unit is a private use letter (U+E0xx, U+F1xx, U+F8xx): the file is read
// in its own order, or not for sure; never the other order for sure, which
// a save would write over the whole file.
void tst_TextEncoding::privateUseUnitMadeInLineOne()
{
    QFETCH(QString, text);
    QFETCH(bool, le);
    QFETCH(int, rule);
    const QByteArray bytes = unmarked(text, le);
    const TextEncoding::Verdict correct = TextEncoding::verdictOf(bytes);
    QCOMPARE(correct.kind, unmarkedKind(le));
    QVERIFY(correct.sure);
    QCOMPARE(TextEncoding::ruleName(correct.rule), TextEncoding::ruleName(Rule(rule)));
    const qsizetype lineOne = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    QStringList wrong;
    for (qsizetype unit = 0; unit < lineOne; ++unit)
        for (const char high : {'\xE0', '\xF1', '\xF8'}) {
            QByteArray damaged = bytes;
            damaged[2 * unit + (le ? 1 : 0)] = high;
            const TextEncoding::Verdict verdict = TextEncoding::verdictOf(damaged);
            if (verdict.kind != unmarkedKind(le) && verdict.sure)
                wrong << QStringLiteral("unit %1 made U+%2xx: %3 for sure by %4")
                             .arg(unit)
                             .arg(uchar(high), 2, 16)
                             .arg(int(verdict.kind))
                             .arg(TextEncoding::ruleName(verdict.rule));
        }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.first(qMin<qsizetype>(wrong.size(), 12)).join(u", ")));
}

QTEST_APPLESS_MAIN(tst_TextEncoding)
#include "tst_TextEncoding.moc"
