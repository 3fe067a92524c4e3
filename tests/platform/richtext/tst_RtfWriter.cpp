/*
 * Takes RTF through the reader, the rich text document and the writer, and checks the text and
 * bytes that come out. RTF already in the writer's own form has to come back byte for byte, while
 * RTF from elsewhere may change on the first write and must then stay as it is. Most cases load
 * and save through the shared test helpers, some call the reader and writer directly, and one goes
 * through the box itself. Each case builds its own documents, so none depends on another having
 * run.
 */
#include "RtfTestUtil.h"
#include "support/AppMain.h"

#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextPositions.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/RtfPicture.h"

#include <QTextBlock>
#include <QtTest>

// A class with Q_OBJECT in a .cpp file needs its .moc file included at the end of that same file,
// or the program does not link.
class tst_RtfWriter : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first to fill a table, then the slot of the same name
    // once per row, so the two names must be changed together.
    void goldenFilesRoundTripByteExact_data();
    void goldenFilesRoundTripByteExact();
    void emptyBoxIsThe116Characters();
    void cleanRtfLoadsAsOneEmptyParagraph();
    void finalParagraphMarkIsStable_data();
    void finalParagraphMarkIsStable();
    void picturesKeepTheirBytes();
    void undecodablePictureShowsPlaceholder();
    void binaryPicturesReadBackAsTheHexOnes();
    void charactersAreEscaped();
    void foreignRtfSettlesAfterOneWrite_data();
    void foreignRtfSettlesAfterOneWrite();
};

void tst_RtfWriter::goldenFilesRoundTripByteExact_data()
{
    QTest::addColumn<QString>("name");
    // The fixture's file name doubles as the row name, so a failure says which file broke.
    for (const char *n : {"empty.rtf", "attributes.rtf", "paragraph.rtf", "bullet.rtf", "table.rtf",
                          "picture.rtf", "characters.rtf", "breaks.rtf"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void tst_RtfWriter::goldenFilesRoundTripByteExact()
{
    QFETCH(QString, name);
    const QByteArray golden = rtftest::fixture(name);
    // Stops on a fixture that came back empty, before the comparisons below run on nothing.
    QVERIFY(!golden.isEmpty());
    QCOMPARE(rtftest::roundTrip(golden), golden);
    QCOMPARE(rtf::RtfReader::read(rtftest::roundTrip(golden)), rtf::RtfReader::read(golden));
}

void tst_RtfWriter::emptyBoxIsThe116Characters()
{
    RichTextDocument doc;
    const QByteArray expected = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                                "\\viewkind4\\uc1\\pard\\f0\\fs20\\par\r\n}\r\n";
    // Checks the expected literal itself, so a slip in typing it is not mistaken for a change in
    // the writer.
    QCOMPARE(expected.size(), 116);
    QCOMPARE(rtftest::save(doc), expected);
    // A parsed document with no blocks has to give the same bytes as a new RichTextDocument, once
    // the writer is handed the box's default format.
    QCOMPARE(rtf::RtfWriter::write(rtf::Document(), rtftest::boxDefault()), expected);
}

void tst_RtfWriter::cleanRtfLoadsAsOneEmptyParagraph()
{
    const QByteArray clean = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Time New Roman;}}"
                             "\\viewkind4\\uc1\\pard\\f0\\fs20 \\par }";
    QCOMPARE(clean.size(), 123);
    RichTextDocument doc;
    rtftest::load(doc, clean);
    // The closing \par ends the one paragraph and must not open a second, so there is one block
    // and its text is empty.
    QCOMPARE(doc.blockCount(), 1);
    QCOMPARE(RichTextPositions(&doc).text(), QString());
    // With no text to carry the font, it has to survive on the block's own character format. \fs20
    // counts half points, hence 10.0 below.
    const QTextCharFormat mark = doc.begin().charFormat();
    QCOMPARE(mark.fontFamilies().toStringList(), QStringList{"Time New Roman"});
    QCOMPARE(mark.fontPointSize(), 10.0);
}

void tst_RtfWriter::finalParagraphMarkIsStable_data()
{
    QTest::addColumn<QStringList>("paragraphs");
    QTest::newRow("a") << QStringList{"a"};
    QTest::newRow("a CR LF") << QStringList{"a", ""};
    QTest::newRow("empty") << QStringList{""};
    QTest::newRow("two empty") << QStringList{"", ""};
}

void tst_RtfWriter::finalParagraphMarkIsStable()
{
    QFETCH(QStringList, paragraphs);
    RichTextDocument doc;
    QTextCursor c(&doc);
    // A new document already has one block, so a block is inserted only between entries: {"a", ""}
    // makes two blocks, not three.
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i)
            c.insertBlock();
        c.insertText(paragraphs[i]);
    }
    const QByteArray once = rtftest::save(doc);
    RichTextDocument again;
    rtftest::load(again, once);
    // Each paragraph break counts as CR LF and the last paragraph adds none: {"a"} reads "a",
    // {"a", ""} reads "a\r\n". A final mark gained or lost in loading would show here.
    QCOMPARE(RichTextPositions(&again).text(), paragraphs.join("\r\n"));
    QCOMPARE(rtftest::save(again), once);
}

void tst_RtfWriter::picturesKeepTheirBytes()
{
    const rtf::Document d = rtf::RtfReader::read(rtftest::fixture("picture.rtf"));
    const auto &runs = d.blocks.at(0).paragraph.runs;
    QCOMPARE(runs.size(), 4);
    QVERIFY(runs[1].isPicture && runs[3].isPicture);
    QCOMPARE(runs[1].picture.kind, QString("pngblip"));
    // At 15 twips to the pixel, 60 twips are 4 pixels, the width the decoded PNG has below.
    QCOMPARE(runs[1].picture.widthTwips(), 60);
    QCOMPARE(runs[3].picture.kind, QString("wmetafile8"));
    // the metafile's bitmap record is found and drawn
    const QImage wmf = rtf::RtfPicture::decode(runs[3].picture);
    QCOMPARE(wmf.size(), QSize(2, 2));
    QCOMPARE(QColor(wmf.pixel(0, 0)), QColor(255, 0, 0));
    const QImage png = rtf::RtfPicture::decode(runs[1].picture);
    QCOMPARE(png.size(), QSize(4, 3));
}

void tst_RtfWriter::undecodablePictureShowsPlaceholder()
{
    // Five bytes that make no metafile, with a stated size of 300 by 150 twips.
    const QByteArray in = "{\\rtf1{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 0102030405}\\par}";
    const rtf::Document d = rtf::RtfReader::read(in);
    const rtf::Picture p = d.blocks.at(0).paragraph.runs.at(0).picture;
    QCOMPARE(p.data, QByteArray::fromHex("0102030405"));
    // The placeholder takes its size from the stated goal: 300 / 15 = 20 pixels wide and 150 / 15
    // = 10 high.
    QCOMPARE(rtf::RtfPicture::decode(p).size(), QSize(20, 10));
    const QByteArray out = rtftest::roundTrip(in);
    // Failing to draw a picture must not cost its data: the original bytes and sizes are written
    // back, not the placeholder.
    QVERIFY(out.contains("{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 0102030405}"));
}

// Pictures written as their bytes (\\bin, as the job file keeps them), every
// byte value among them, read back as the same document as the hex ones,
// and the box's rich text given back as a string (as the job file holds it)
// loads them byte for byte.
void tst_RtfWriter::binaryPicturesReadBackAsTheHexOnes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    // These 12 bytes look like RTF: closing braces, a \par, another \bin. A reader that scanned
    // for the end of the picture instead of counting bytes would stop early or go astray.
    bytes += "}{\\par\\bin9 ";
    const QByteArray in = "{\\rtf1 a{\\pict\\jpegblip\\picw2\\pich1\\picwgoal30\\pichgoal15 " + bytes.toHex()
        + "}b{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 0102}\\par}";
    const rtf::Document d = rtf::RtfReader::read(in);
    const QByteArray binary = rtf::RtfWriter::write(d, {}, rtf::RtfWriter::PictureData::Binary);
    // The count covers the data alone: 256 + 12 gives \bin268, one space, the bytes, then the
    // closing brace.
    QVERIFY(binary.contains("\\bin" + QByteArray::number(bytes.size()) + ' ' + bytes + '}'));
    QCOMPARE(rtf::RtfReader::read(binary), d);
    QCOMPARE(rtf::RtfWriter::write(rtf::RtfReader::read(binary), {}), rtf::RtfWriter::write(d, {}));

    RichTextBox box;
    box.setTextRTFBytes(in);
    // Latin-1 maps each byte to the character of the same number, so the string carries all 256
    // values without loss.
    const QString kept = QString::fromLatin1(box.TextRTFBinaryBytes());
    RichTextBox again;
    again.setTextRTF(kept);
    QCOMPARE(again.TextRTFBytes(), box.TextRTFBytes());
    QCOMPARE(rtf::RtfReader::read(again.TextRTFBytes()).blocks.at(0).paragraph.runs.at(1).picture.data, bytes);
}

void tst_RtfWriter::charactersAreEscaped()
{
    RichTextDocument doc;
    QTextCursor(&doc).insertText(QString::fromUtf8("a\\{b}\t€é\u00a0ж😀-"));
    const QByteArray out = rtftest::save(doc);
    QVERIFY2(out.contains("\\f0\\fs20 a\\\\\\{b\\}\\tab\\'80\\'e9\\~\\u1078?\\u-10179?\\u-8704?-\\par"), out);
}

void tst_RtfWriter::foreignRtfSettlesAfterOneWrite_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written"); // a piece the first write must hold
    // a stray U+FFFC (\u-4) is no picture and is dropped
    QTest::newRow("word processor mix") << rtftest::fixture("foreign/mixed.rtf")
        << QString::fromUtf8("Hello bold itul st red hi xsup prot\r\nbullet item\r\neuro \u20ac and \u20ac and  x\ty\u00a0z\u00adw\u2011v {}\\ \u2014\r\nline1\r\nline2\r\nafter page\r\na\tb\r\nc\td\r\ntail")
        << QByteArray("\\pard\\pagebb after page");
    QTest::newRow("CleanRTF") << QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Time New Roman;}}"
                                            "\\viewkind4\\uc1\\pard\\f0\\fs20 \\par }")
        << QString() << QByteArray("{\\f0\\fnil\\fcharset0 Time New Roman;}");
    // Only the object's result is kept: its picture stands in the text as one U+FFFC, and is
    // written as a plain \pict group.
    QTest::newRow("object with its result") << QByteArray(
        "{\\rtf1{\\object\\objemb{\\*\\objclass Paint.Picture}{\\*\\objdata 01050000}"
        "{\\result{\\pict\\wmetafile8\\picw53\\pich53\\picwgoal30\\pichgoal30 0100090000}}} x\\par}")
        << QString::fromUtf8("\uFFFC x") << QByteArray("{\\pict\\wmetafile8\\picw53\\pich53\\picwgoal30\\pichgoal30 0100090000}");
    QTest::newRow("u8364 against 80") << QByteArray("{\\rtf1\\u8364?\\'80\\par}") << QString::fromUtf8("\u20ac\u20ac")
        << QByteArray("\\'80\\'80\\par");
    QTest::newRow("symbol font") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Wingdings;}}\\f0 a\\f1 J\\f0 b\\par}")
        << QString("aJb") << QByteArray("{\\f1\\fnil\\fcharset2 Wingdings;}");
    QTest::newRow("trailing NUL") << QByteArray("{\\rtf1 a\\par}\r\n") + '\0' << QString("a") << QByteArray("a\\par\r\n}\r\n");
    // A line break inside a paragraph is loaded as a paragraph break, so it is written as \par.
    QTest::newRow("line") << QByteArray("{\\rtf1 one\\line two\\par}") << QString("one\r\ntwo") << QByteArray("one\\par\r\ntwo\\par");
    // A page break becomes a property of the paragraph after it, written as \pagebb.
    QTest::newRow("page") << QByteArray("{\\rtf1 one\\page two\\par}") << QString("one\r\ntwo")
        << QByteArray("\\pard\\pagebb two\\par");
}

void tst_RtfWriter::foreignRtfSettlesAfterOneWrite()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    RichTextDocument doc;
    rtftest::load(doc, rtf);
    QCOMPARE(RichTextPositions(&doc).text(), text);
    const QByteArray once = rtftest::save(doc);
    QVERIFY2(once.contains(written), once.constData());
    RichTextDocument again;
    rtftest::load(again, once);
    QCOMPARE(RichTextPositions(&again).text(), text);
    // The first write may differ from the foreign input, but writing its own output again must
    // change nothing.
    QCOMPARE(rtftest::save(again), once);
    QCOMPARE(rtf::RtfReader::read(once), rtf::RtfReader::read(rtftest::roundTrip(once)));
}

TEGWELL_TEST_MAIN(tst_RtfWriter)
#include "tst_RtfWriter.moc"
