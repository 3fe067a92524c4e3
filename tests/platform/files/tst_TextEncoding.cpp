// A text file's encoding told by its byte-order mark, or by its NULs for
// UTF-16 without one, decoded and encoded back byte for byte.
#include "platform/files/TextEncoding.h"
#include "support/ScriptSamples.h"

#include <QtTest>

#include "support/Sanitized.h"

using TextEncoding::Kind;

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
};

void tst_TextEncoding::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("code page, no mark") << QByteArray("caf\xe9 \x80\r\n") << int(Kind::CodePage)
                                        << QStringLiteral("caf\u00e9 \u20ac\r\n");
    QTest::newRow("code page, a mark of another kind inside")
        << QByteArray("a\xFF\xFE") << int(Kind::CodePage) << QStringLiteral("a\u00ff\u00fe");
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3" "d\xC5\xBA\t\xE2\x82\xAC\r")
                           << int(Kind::Utf8) << QStringLiteral("\u0141\u00f3d\u017a\t\u20ac\r");
    QTest::newRow("UTF-8, a second mark kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << int(Kind::Utf8)
                                               << QStringLiteral("\uFEFFx");
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x41\x01\t\0\x3D\xD8\x00\xDE", 10) << int(Kind::Utf16LE)
                              << QStringLiteral("\u0141\t\U0001F600");
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x01\x41\0\t", 6) << int(Kind::Utf16BE)
                              << QStringLiteral("\u0141\t");
    QTest::newRow("mark alone") << QByteArray("\xFF\xFE") << int(Kind::Utf16LE) << QString();
    QTest::newRow("UTF-16LE without a mark")
        << QByteArray("[\0A\0]\0\r\0\n\0k\0=\0\x41\x01\xAC\x20", 18) << int(Kind::Utf16LENoMark)
        << QStringLiteral("[A]\r\nk=\u0141\u20ac");
    QTest::newRow("UTF-16BE without a mark") << QByteArray("\0a\0\t\x01\x41\0\r", 8) << int(Kind::Utf16BENoMark)
                                             << QStringLiteral("a\t\u0141\r");
    QTest::newRow("UTF-16LE without a mark, one letter") << QByteArray("A\0", 2) << int(Kind::Utf16LENoMark)
                                                         << QStringLiteral("A");
    QTest::newRow("code page, a NUL here and there")
        << QByteArray("ab\0cdefgh\0", 11) << int(Kind::CodePage) << QString::fromLatin1("ab\0cdefgh\0", 11);
    QTest::newRow("code page, letters outside Latin-1") << QByteArray("\x80\x01\x80\x01") << int(Kind::CodePage)
                                                        << QStringLiteral("\u20ac\u0001\u20ac\u0001");
}

void tst_TextEncoding::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(int(TextEncoding::detect(bytes)), kind);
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
    QCOMPARE(TextEncoding::detect(bytes), Kind::CodePage);
}

// Damage of every kind through the whole of a large file: it is told and
// read in one pass over its bytes in each order, whatever the number of
// slips, never a search through the rest of the file for each.
void tst_TextEncoding::malformedInputStaysBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    constexpr qsizetype size = 8 << 20;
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

void tst_TextEncoding::malformedInputStaysBounded()
{
    QFETCH(QByteArray, bytes);
    // Far more than a reader linear in its input takes on a loaded
    // machine; one that searches the rest of the file again for each slip
    // takes hours.
    QElapsedTimer timer;
    timer.start();
    const Kind kind = TextEncoding::detect(bytes);
    const TextEncoding::Decoded read = TextEncoding::decodeWhole(bytes, kind);
    const qint64 ms = timer.elapsed();
    qInfo("%lld ms", ms);
    QVERIFY2(ms < sanitizedRoom(10'000), qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QVERIFY(read.text.size() <= bytes.size());
}

QTEST_APPLESS_MAIN(tst_TextEncoding)
#include "tst_TextEncoding.moc"
