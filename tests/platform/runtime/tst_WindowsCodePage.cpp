/*
 * Checks the decoding of Windows code pages to Unicode, both in one call over a whole byte array
 * and byte by byte through a decoder object. The object keeps a lead byte of a double-byte page
 * until the next byte arrives, and a flush ends the input. The last case checks the table that
 * turns a font charset number into a code page.
 */
#include "platform/runtime/WindowsCodePage.h"

#include "platform/runtime/codepage.h"

#include <QtTest>

class tst_WindowsCodePage : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void pairWaitsForItsTrail();
    void codePage1252ReadsAsTheProgramDoes();
    void charsetsNameTheirCodePages();
};

// Each code page's letters, and bytes that are no character: one U+FFFD
// each, the character after them kept.
void tst_WindowsCodePage::decodes_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("1250") << 1250 << QByteArray("\xa3\xf3\x64\x9f") << "Łódź";
    QTest::newRow("1251") << 1251 << QByteArray("\xd1\xec\xe5\xf2\xe0") << "Смета";
    QTest::newRow("1253") << 1253 << QByteArray("\xd3\xf4\xdd\xe3\xe7") << "Στέγη";
    QTest::newRow("1254") << 1254 << QByteArray("\xc7\xe2\xfd\xf0\xdd") << "Çâığİ";
    QTest::newRow("1255") << 1255 << QByteArray("\xf9\xe5\xf7") << "שוק";
    QTest::newRow("1256") << 1256 << QByteArray("\xd3\xDE\xDD") << "سقف";
    QTest::newRow("1257") << 1257 << QByteArray("\xd0\xe8\xfe") << "Ščž";
    QTest::newRow("1258") << 1258 << QByteArray("\xd0\xe2") << "Đâ";
    QTest::newRow("874") << 874 << QByteArray("\xcb\xc5\xd1\xa7\xa4\xd2") << "หลังคา";
    // The third pair ends in 0x5c, a backslash in ASCII, which must be taken as a trail byte. The
    // last byte, 0xb1, is a character by itself.
    QTest::newRow("932 pairs and a single byte") << 932 << QByteArray("\x89\xae\x8d\xaa\x83\x5c\xb1") << "屋根ソｱ";
    QTest::newRow("936") << 936 << QByteArray("\xce\xdd\xb6\xa5") << "屋顶";
    QTest::newRow("949") << 949 << QByteArray("\xc1\xf6\xba\xd8") << "지붕";
    QTest::newRow("950") << 950 << QByteArray("\xab\xce\xb3\xbb") << "屋頂";
    QTest::newRow("10000") << 10000 << QByteArray("\x8e\xa5") << "é•";
    // The literal is split because A is a hex digit, and "\xaaA" would be read as one escape.
    QTest::newRow("1253 byte that is no letter") << 1253 << QByteArray("\xaa" "A") << "\uFFFDA";
    // A space cannot be a trail byte, so only the lead is lost and the space stays in the text.
    QTest::newRow("932 trail that makes no pair") << 932 << QByteArray("\x82" " A") << "\uFFFD A";
    // 0x85 and 0x82 make no character together. Only 0x85 is replaced; 0x82 is then tried again as
    // a lead and pairs with 0xa0.
    QTest::newRow("932 lead after a lead") << 932 << QByteArray("\x85\x82\xa0") << "\uFFFD\u3042";
    // No trail ever comes, so the end of the input has to turn the waiting lead into U+FFFD.
    QTest::newRow("932 lead at the end") << 932 << QByteArray("A\x82") << "A\uFFFD";
    QTest::newRow("unknown code page reads as 1252") << 4242 << QByteArray("\xe9\x80") << "é€";
}

void tst_WindowsCodePage::decodes()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    // QTEST fetches the expected value from the "text" column itself, so that column has no QFETCH
    // here.
    QTEST(WindowsCodePage::toUnicode(codePage, bytes), "text");
}

void tst_WindowsCodePage::pairWaitsForItsTrail()
{
    WindowsCodePage d(932);
    QVERIFY(d.isDoubleByte());
    QString out;
    // A lead byte adds nothing to the output yet; the decoder only reports that it is waiting.
    d.put(0x8c, out);
    QVERIFY(out.isEmpty() && d.waiting());
    d.put(0xa9, out);
    QCOMPARE(out, QStringLiteral("見"));
    QVERIFY(!d.waiting());
    d.flush(out);
    QCOMPARE(out, QStringLiteral("見")); // nothing waited: nothing added
}

// 1252 is the program's own table, C1 controls for its unassigned bytes:
// a document read before reads the same.
void tst_WindowsCodePage::codePage1252ReadsAsTheProgramDoes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QCOMPARE(WindowsCodePage::toUnicode(1252, all), codepage::toUnicode(all));
    QVERIFY(!WindowsCodePage(1252).isDoubleByte());
}

void tst_WindowsCodePage::charsetsNameTheirCodePages()
{
    // Code page 0 means the charset names none, as for 1 and for the unlisted 99.
    const QList<QPair<int, int>> table = {{0, 1252}, {1, 0}, {2, 1252}, {77, 10000}, {128, 932}, {129, 949},
                                          {134, 936}, {136, 950}, {161, 1253}, {162, 1254}, {163, 1258},
                                          {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
                                          {238, 1250}, {99, 0}};
    for (const auto &[charset, codePage] : table) {
        QCOMPARE(WindowsCodePage::ofCharset(charset), codePage);
        // Each code page named must also be one the decoder knows, since an unknown one would be
        // read as 1252.
        QVERIFY(codePage == 0 || WindowsCodePage::isKnown(codePage));
    }
}

QTEST_GUILESS_MAIN(tst_WindowsCodePage)
#include "tst_WindowsCodePage.moc"
