// A text file's encoding told by its byte-order mark, or by its NULs for
// UTF-16 without one, decoded and encoded back byte for byte.
#include "platform/files/TextEncoding.h"
#include "support/ScriptSamples.h"

#include <QtTest>

using TextEncoding::Kind;

namespace {

QByteArray unmarked(const QString &text, bool le)
{
    QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return encoder.encode(text);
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
    QCOMPARE(decoded.clean, !text.contains(QChar::ReplacementCharacter));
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

QTEST_APPLESS_MAIN(tst_TextEncoding)
#include "tst_TextEncoding.moc"
