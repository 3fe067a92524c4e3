/*
 * Tests how rich text becomes the rtf::Document model: foreign markup, formats, tables, lists,
 * code pages, footnotes, page breaks, damaged pictures and size limits. Short inputs are built in
 * the code, longer ones come from fixtures. The text is checked in one of two ways: textOf loads a
 * RichTextDocument and reads it through RichTextPositions, while textIn and picturesIn look at the
 * model that RtfReader returns. Several tests also write the document and read it back, so a
 * change to the writer can fail here as well.
 */
#include "RtfTestUtil.h"
#include "support/AppMain.h"
#include "support/Bench.h"
#include "support/ProcessorTimer.h"
#include "support/Sanitized.h"

#include "platform/richtext/RichTextPositions.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QtTest>

namespace {
// Goes through a loaded document and not the model alone, so breaks are CR LF, cells are set apart
// by tabs, and a table begins on a new line.
QString textOf(const QByteArray &rtf)
{
    RichTextDocument doc;
    rtftest::load(doc, rtf);
    return RichTextPositions(&doc).text();
}

// Two pictures' bytes as a phone's would have them: braces, backslashes and
// text among bytes no text has.
const QByteArray kFirst = QByteArray("\x89PNG\r\n\x1a\n\0\0}x{\\par\xff\x01}}ab\\bin\0\x02\\bin\xae\x42", 35);
// Both lengths are given because the bytes hold zeros, at which a plain literal would end.
// kFirst's 35 bytes have closing braces at offsets 10, 19 and 20 that must not pass for the
// picture's end. A test below writes the 35 out as a literal count, so the two have to change
// together.
const QByteArray kSecond = QByteArray("\xff\xd8\xff\xe0\0\x10}\\b0 \x80{\xff\xd9", 15);

// A letter with the two pictures, written as the job keeps it, each count
// given as its text (empty: its right count).
QByteArray twoPictures(const QByteArray &first, const QByteArray &second = {}, const QByteArray &ending = "}")
{
    // The blank after each count ends the control word and is not one of the picture's bytes. A
    // caller can break a count or change what closes the first picture while the text around them
    // stays the same, so one expected text serves the rows built from this.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Before{\\pict\\pngblip\\picw1\\pich1\\bin"
        + (first.isEmpty() ? QByteArray::number(kFirst.size()) : first) + ' ' + kFirst + ending
        + " middle{\\pict\\jpegblip\\picw1\\pich1\\bin"
        + (second.isEmpty() ? QByteArray::number(kSecond.size()) : second) + ' ' + kSecond
        + "} after\\par end\\par xxEnd of Letter\\par}";
}

// Looks only at the runs of top-level paragraphs, in document order; a picture inside a table cell
// is not in the list.
QList<QByteArray> picturesIn(const rtf::Document &d)
{
    QList<QByteArray> out;
    for (const rtf::Block &b : d.blocks)
        for (const rtf::Run &r : b.paragraph.runs)
            if (r.isPicture)
                out << r.picture.data;
    return out;
}

// One entry for each block, with | between them. A table block adds only the text of its own empty
// paragraph, so a document that opens with a table starts with |, as the footnote row with a table
// cell expects.
QString textIn(const rtf::Document &d)
{
    QStringList paragraphs;
    for (const rtf::Block &b : d.blocks)
        paragraphs << b.paragraph.plainText();
    return paragraphs.join(u'|');
}

// Rich text of about `size` bytes: as many pictures whose counts run past
// the text's end as fill half of it, then plain text. Each count looks for
// its picture's end through the rest of the text.
QByteArray countsPastTheEnd(qsizetype size)
{
    // For 1 MB, half of it is 524288 bytes, which at 31 bytes a picture makes 16912 pictures. The
    // filler leaves one byte for the closing brace, so the result is exactly size bytes.
    QByteArray rtf = "{\\rtf1\\ansi ";
    const QByteArray picture = "{\\pict\\pngblip\\bin999999999 ab}";
    rtf += picture.repeated((size / 2) / picture.size());
    return rtf + QByteArray(size - rtf.size() - 1, 'x') + '}';
}

// Pictures whose counts fit the text but end in the plain text after them,
// where no brace follows: each one's bytes end before the last one's, so
// that each looks through that text from a new place.
QByteArray countsIntoTheText(qsizetype size)
{
    const QByteArray head = "{\\rtf1\\ansi ";
    // The nine zeros hold the count's width, which makes 23 bytes a picture. The loop pads its
    // counts to the same width, so the offsets worked out here, before any picture is written,
    // hold for the finished text.
    const qsizetype each = QByteArrayLiteral("{\\pict\\bin000000000 ab}").size();
    const qsizetype pictures = (size / 2) / each;
    const qsizetype text = head.size() + pictures * each;
    const qsizetype textSize = size - text - 2;
    QByteArray rtf = head;
    for (qsizetype i = 0; i < pictures; ++i) {
        const qsizetype bytes = rtf.size() + each - 3;
        // The first count ends just before the last x, each later one textSize / pictures bytes
        // earlier. For 1 MB that is 524277 / 22795, or 22 bytes, and the last of them still ends
        // inside the run of x.
        const qsizetype ending = text + textSize - 1 - i * (textSize / pictures);
        rtf += "{\\pict\\bin" + QByteArray::number(ending - bytes).rightJustified(9, '0') + " ab}";
    }
    return rtf + QByteArray(textSize, 'x') + "\x01}";
}

rtf::CharFormat firstFormat(const QByteArray &rtf)
{
    return rtf::RtfReader::read(rtf).blocks.at(0).paragraph.runs.at(0).format;
}
} // namespace

class tst_RtfReader : public QObject {
    Q_OBJECT
private slots:
    void readsForeignRtf_data();
    void readsForeignRtf();
    void characterFormats();
    void paragraphFormats();
    void tableFragmentInsideAGroup();
    void notRtfWithoutTheSignature();
    void malformedInputStaysBounded_data();
    void malformedInputStaysBounded();
    void limitsAreApplied();
    void whatALimitLeavesOutMarksTheDocumentCut_data();
    void whatALimitLeavesOutMarksTheDocumentCut();
    void defaultLimitsHoldWhatTheBoxesTake();
    void groupsScopeParagraphState_data();
    void groupsScopeParagraphState();
    void tableRowsInGroupsEndWithTheTable();
    void listLevelsShowTheirOwnMarker();
    void repeatedTabStopIsKeptOnce();
    void correctPicturesReadWithoutDamage();
    void pictureCountDamage_data();
    void pictureCountDamage();
    void codePageDocumentsReadAsWritten_data();
    void codePageDocumentsReadAsWritten();
    void codePageInForce_data();
    void codePageInForce();
    void footnotesFollowTheText_data();
    void footnotesFollowTheText();
    void pageBreaksOfOtherWriters_data();
    void pageBreaksOfOtherWriters();
};

namespace {
// The model as loaded into a box, and again after saving and reloading it.
QList<rtf::Document> loadedAndReloaded(const QByteArray &rtf)
{
    // Gives three models in this order: the text read directly, the model taken back out of a
    // loaded document, and the one read from that document's saved text. A test that loops over
    // them holds reader, loader and writer to the same expectation.
    RichTextDocument doc;
    rtftest::load(doc, rtf);
    const rtf::CharFormat box = rtftest::boxDefault();
    // The last position is left out: Qt counts a closing paragraph separator even in an empty
    // document.
    const rtf::Document loaded = rtf::RtfTextDocument::extract(&doc, 0, doc.characterCount() - 1, box);
    const rtf::Document reloaded = rtf::RtfReader::read(rtftest::save(doc));
    return {rtf::RtfReader::read(rtf), loaded, reloaded};
}
} // namespace

void tst_RtfReader::readsForeignRtf_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // A final \par ends the paragraph it stands in and opens no empty one after it; the line ends
    // of the source and the NUL after the last brace add nothing either.
    QTest::newRow("wordpad") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello\\par\r\nWorld\\par\r\n}\r\n") + '\0'

        << "Hello\r\nWorld";
    QTest::newRow("line is a break") << QByteArray("{\\rtf1 one\\line two}") << "one\r\ntwo";
    QTest::newRow("nested groups") << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e\\par}") << "abcde";
    QTest::newRow("unknown destinations") << QByteArray(
        "{\\rtf1{\\*\\unknown x{y}z}{\\info{\\title T}}{\\stylesheet{\\s1 H;}}{\\*\\bkmkstart b}a\\par}") << "a";
    QTest::newRow("unknown words ignored") << QByteArray("{\\rtf1 a\\foo12 b\\bar-3 c}") << "abc";
    QTest::newRow("uc skip") << QByteArray("{\\rtf1\\uc2 \\u8364\\'80\\'80X\\uc0 \\u8364 Y}") << QString::fromUtf8("€X€Y");
    QTest::newRow("uc skip in group") << QByteArray("{\\rtf1 {\\uc1\\u1078?}\\u1078?}") << QString::fromUtf8("жж");
    // The number is a signed 16-bit one: -3913 + 65536 = 61623, which is 0xF0B7.
    QTest::newRow("negative u") << QByteArray("{\\rtf1\\u-3913?}") << QString(QChar(0xF0B7));
    QTest::newRow("cp1252 hex") << QByteArray("{\\rtf1\\'93q\\'94 \\'80}") << QString::fromUtf8("“q” €");
    QTest::newRow("field result") << QByteArray(
        "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} end}") << "link end";
    QTest::newRow("object result picture") << QByteArray(
        "{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8 00}}}x}")
        << QString::fromUtf8("\uFFFCx");
    QTest::newRow("shppict over nonshppict") << QByteArray(
        "{\\rtf1{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict\\wmetafile8 00}}}")
        << QString::fromUtf8("\uFFFC");
    // The \pntext of a bullet is dropped, while the \listtext in the row below stays as text,
    // since no list table says what \ls1 is.
    QTest::newRow("pntext skipped") << QByteArray(
        "{\\rtf1\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item\\par}") << "item";
    QTest::newRow("listtext kept") << QByteArray(
        "{\\rtf1\\pard\\ls1\\ilvl0{\\listtext 1.\\tab}item\\par}") << "1.\titem";
    QTest::newRow("specials") << QByteArray("{\\rtf1\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet}")
        << QString::fromUtf8("—–‘’“”•");
    QTest::newRow("hidden dropped") << QByteArray("{\\rtf1 a{\\v hidden}b}") << "ab";
    QTest::newRow("sect and page") << QByteArray("{\\rtf1 a\\sect b\\page c}") << "a\r\nb\r\nc";
    // A table puts a line break before itself even at the start of the text, a tab between cells
    // and a break after each row, so e comes straight after the second row's break.
    QTest::newRow("table 2x2") << QByteArray(
        "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row\\pard e\\par}")
        << "\r\na\tb\r\nc\td\r\ne";
    // \nestcell reads as a tab and \nestrow as a break inside the outer cell; the outer row's own
    // end adds the second break.
    QTest::newRow("nested table flattened") << QByteArray(
        "{\\rtf1\\trowd\\cellx1000\\intbl a\\nestcell b\\nestrow\\cell\\row\\pard}") << "\r\na\tb\r\n\r\n";
    QTest::newRow("unbalanced") << QByteArray("{\\rtf1 a{\\b b") << "ab";
    QTest::newRow("bytes after the end") << QByteArray("{\\rtf1 a\\par}garbage{\\b x}") << "a";
}

void tst_RtfReader::readsForeignRtf()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
}

void tst_RtfReader::characterFormats()
{
    const QByteArray head = "{\\rtf1\\deff1{\\fonttbl{\\f0 Symbol;}{\\f1\\fswiss Arial;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";
    rtf::CharFormat f = firstFormat(head + "x}");
    QCOMPARE(f.font, QString("Arial"));
    QCOMPARE(f.halfPoints, 24); // 12 pt without \fs
    f = firstFormat(head + "\\f0\\fs21\\b\\i\\uldb\\strike\\cf1\\highlight2\\protect x}");
    QCOMPARE(f.font, QString("Symbol"));
    QCOMPARE(f.halfPoints, 21);
    QVERIFY(f.bold && f.italic && f.underline && f.strike && f.protect);
    // The color table opens with an empty entry, so numbers count from the one after it: 1 is red,
    // 2 is green, and 0 gives an invalid QColor, which means no color of its own.
    QCOMPARE(f.color, QColor(255, 0, 0));
    QCOMPARE(f.back, QColor(0, 128, 0));
    QCOMPARE(firstFormat(head + "\\cb2 x}").back, QColor(0, 128, 0));
    QCOMPARE(firstFormat(head + "\\cf0 x}").color, QColor());
    QCOMPARE(firstFormat(head + "\\up6 x}").offsetTwips, 60);
    QCOMPARE(firstFormat(head + "\\dn3 x}").offsetTwips, -30);
    QCOMPARE(firstFormat(head + "\\fs24\\super x}").offsetTwips, 80);
    QCOMPARE(firstFormat(head + "\\b\\plain x}").bold, false);
    QCOMPARE(firstFormat(head + "\\b\\b0 x}").bold, false);
    QCOMPARE(firstFormat(head + "\\ul\\ulnone x}").underline, false);
    QCOMPARE(firstFormat("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Wingdings;}}\\f0 x}").symbolCharset, true);
}

void tst_RtfReader::paragraphFormats()
{
    const rtf::Document d = rtf::RtfReader::read(
        "{\\rtf1\\pard\\li1440\\fi-360\\ri720\\qj\\tqc\\tldot\\tx2000\\tx500 a\\par\\pard b\\par}");
    const rtf::ParaFormat a = d.blocks.at(0).paragraph.format;
    QCOMPARE(a.li, 1440);
    QCOMPARE(a.fi, -360);
    QCOMPARE(a.ri, 720);
    QCOMPARE(a.align, rtf::Align::Justify);
    // \tqc and \tldot come before the stop they describe, so they belong to 2000.
    QCOMPARE(a.tabs.size(), 2);
    QCOMPARE(a.tabs[0].pos, 2000);
    QCOMPARE(a.tabs[0].kind, rtf::TabKind::Center);
    QCOMPARE(a.tabs[0].leader, 1);
    QCOMPARE(a.tabs[1].pos, 500); // kept in the order read
    QCOMPARE(d.blocks.at(1).paragraph.format, rtf::ParaFormat());
}

void tst_RtfReader::tableFragmentInsideAGroup()
{
    const QByteArray fragment = "\\par \\trowd\\trgaph10\\trleft36\\cellx1476\\cellx2916\\pard\\intbl \\cell \\cell\\row\r\n"
                                "\\intbl \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n";
    QByteArray doc = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 before {\\b \\'80} after\\par\r\n}\r\n";
    // The fragment goes in at the \'80 inside the bold group, so the table starts and ends while a
    // group is open. Its second row has no \trowd and takes over the first row's cell edges, 1476
    // and 2916.
    doc.replace("\\'80", fragment);
    RichTextDocument d;
    rtftest::load(d, doc);
    QCOMPARE(RichTextPositions(&d).text(), QString("before \r\n\t\r\n\t\r\n\r\n after"));
    const rtf::Document m = rtf::RtfReader::read(doc);
    QCOMPARE(m.blocks.size(), 4);
    QVERIFY(m.blocks[1].isTable);
    QCOMPARE(m.blocks[1].table.rows.size(), 2);
    QCOMPARE(m.blocks[1].table.rows[1].def.cellx, (QList<int>{1476, 2916})); // reused definition
}

void tst_RtfReader::notRtfWithoutTheSignature()
{
    QVERIFY(rtf::RtfReader::isRtf(QByteArray("{\\rtf1 x}")));
    QVERIFY(!rtf::RtfReader::isRtf(QByteArray(" {\\rtf1 x}")));
    QVERIFY(!rtf::RtfReader::isRtf(QString("plain")));
}

void tst_RtfReader::malformedInputStaysBounded_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only brace") << QByteArray("{");
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\");
    QTest::newRow("hex at end") << QByteArray("{\\rtf1 a\\'8");
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x";
    QTest::newRow("closing storm") << QByteArray("{\\rtf1 x") + QByteArray(100000, '}') + "y";
    QTest::newRow("bin beyond end") << QByteArray("{\\rtf1{\\pict\\pngblip\\bin999999999 abc}}");
    QTest::newRow("negative bin") << QByteArray("{\\rtf1{\\pict\\bin-5 abc}}");
    // Each wrong count looks for its picture's end: the text is still read in one pass.
    QTest::newRow("many wrong counts") << QByteArray("{\\rtf1{\\pict") + QByteArray("\\bin1 a\x01").repeated(200000) + "}\x01";
    QTest::newRow("many counts in one picture") << QByteArray("{\\rtf1{\\pict") + QByteArray("\\bin0 a").repeated(200000) + "}}";
    // Thousands of wrong counts, then text: read once however large.
    for (const qsizetype mb : {1, 8}) {
        QTest::addRow("%lld MB of counts past the end, then text", qlonglong(mb)) << countsPastTheEnd(mb << 20);
        QTest::addRow("%lld MB of counts into the text after them", qlonglong(mb)) << countsIntoTheText(mb << 20);
    }
    // Each run of digits adds to the picture's bytes without copying them all.
    QTest::newRow("a picture of many short runs")
        << QByteArray("{\\rtf1{\\pict\\pngblip") + QByteArray("\\picscalex100 0a1b").repeated(300000) + "}}";
    QTest::newRow("odd hex") << QByteArray("{\\rtf1{\\pict\\pngblip 0a1}}");
    QTest::newRow("bad hex") << QByteArray("{\\rtf1{\\pict\\pngblip 0a1zz0}}");
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999\\li-99999999999\\cellx99999999999 a}");
    QTest::newRow("long word") << QByteArray("{\\rtf1\\") + QByteArray(100000, 'a') + "}";
    QTest::newRow("many cells") << QByteArray("{\\rtf1\\trowd") + QByteArray("\\cellx100").repeated(5000)
        + QByteArray("\\intbl a\\cell").repeated(5000) + "\\row}";
    QTest::newRow("cell without row") << QByteArray("{\\rtf1\\cell\\cell\\row\\row\\intbl\\cell}");
    QTest::newRow("fonttbl garbage") << QByteArray("{\\rtf1{\\fonttbl{\\f-5;}{\\f99999999999 ;;;}}\\f-5 x}");
    // -9000 is 0xDCD8, half of a surrogate pair without its other half.
    QTest::newRow("control chars") << QByteArray("{\\rtf1 a\\'0e\\u20 b\\u-9000?c}");
    QTest::newRow("list garbage") << QByteArray(
        "{\\rtf1{\\*\\listtable{\\listlevel\\levelnfc23}{\\list\\listid5}{\\list") + QByteArray("{\\listlevel\\levelnfc23}").repeated(20)
        + QByteArray("\\listid5}}{\\*\\listoverridetable{\\listoverride\\ls1}{\\listoverride\\listid-3\\ls1}}"
        "\\ls1\\ilvl99 x\\par{\\listtext{\\listtext y}}\\ls5 z\\par{\\listtext ") + QByteArray(5000, 'm') + "}w}";
    // 8233 and 8232 are U+2029 and U+2028, which Qt uses for paragraph and line ends within a
    // document. Taken in as text they would split the paragraph, so the test looks for them in the
    // result.
    QTest::newRow("structure chars") << QByteArray("{\\rtf1 a\\u8233?b\\u8232?c\\u-512?d\\u65533?}");
}

void tst_RtfReader::malformedInputStaysBounded()
{
    QFETCH(QByteArray, rtf);
    // Far more than a reader linear in its input takes for the largest
    // row in processor time; one that looks through the rest of the text
    // again for each damage takes minutes there.
    ProcessorTimer timer;
    timer.start();
    const rtf::Document read = rtf::RtfReader::read(rtf);
    PROCESSOR_GUARD("reading the damaged text", timer.elapsed(), sanitizedRoom(10'000));
    // What comes out is bounded by what went in: no more damage entries than bytes, and at most
    // two characters a byte, as a break is CR LF, plus two, which is all an empty input may give.
    QVERIFY(read.damage.size() <= rtf.size());
    RichTextDocument doc;
    rtftest::load(doc, rtf);
    const QString text = RichTextPositions(&doc).text();
    QVERIFY(text.size() <= rtf.size() * 2 + 2);
    QVERIFY(!text.contains(QChar(0x2029)) && !text.contains(QChar(0x2028)));
    RichTextDocument again; // what we write reads back the same
    rtftest::load(again, rtftest::save(doc));
    QCOMPARE(RichTextPositions(&again).text(), text);
}

void tst_RtfReader::limitsAreApplied()
{
    rtf::ReadLimits lim;
    lim.maxPictureBytes = 4;
    // Fourteen hex digits are 7 bytes, over the limit of 4; the x after the picture's group must
    // still be read.
    const rtf::Document d = rtf::RtfReader::read("{\\rtf1{\\pict\\pngblip 00112233445566}x}", lim);
    QCOMPARE(d.blocks.at(0).paragraph.plainText(), QString("x")); // the oversized picture is dropped
    lim = rtf::ReadLimits();
    lim.maxDepth = 4;
    // x sits seven groups deep against a limit of 4. Text past the limit is kept, and the closing
    // braces must still match their groups, or y would fall outside the document.
    const rtf::Document deep = rtf::RtfReader::read("{\\rtf1{{{{{{\\b x}}}}}}y}", lim);
    QCOMPARE(deep.blocks.at(0).paragraph.plainText(), QString("xy"));
}

void tst_RtfReader::whatALimitLeavesOutMarksTheDocumentCut_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("maxInput");
    QTest::addColumn<bool>("cut");
    // Pictures: at most 4 bytes each, 6 in all.
    QTest::newRow("within every limit") << QByteArray("{\\rtf1 abc}") << 16 << false;
    // 51 bytes, but the document ends after 11: what the input limit of 16 drops is only blanks
    // behind the last brace, so nothing is lost. In the next row the document itself runs to 25
    // bytes.
    QTest::newRow("trailing bytes past the input limit") << QByteArray("{\\rtf1 abc}") + QByteArray(40, ' ') << 16
                                                         << false;
    QTest::newRow("text past the input limit") << QByteArray("{\\rtf1 abcdefghijklmnopq}") << 16 << true;
    QTest::newRow("hex picture past its limit") << QByteArray("{\\rtf1{\\pict 0011223344}}") << 1024 << true;
    QTest::newRow("bin picture past its limit") << QByteArray("{\\rtf1{\\pict\\bin5 abcde}}") << 1024 << true;
    // 4 + 4 passes the total of 6 although each picture keeps to its own limit; 3 + 3 below meets
    // the total exactly, which still counts as within it.
    QTest::newRow("bin pictures past the total") << QByteArray("{\\rtf1{\\pict\\bin4 abcd}{\\pict\\bin4 efgh}}")
                                                 << 1024 << true;
    QTest::newRow("bin pictures at the total") << QByteArray("{\\rtf1{\\pict\\bin3 abc}{\\pict\\bin3 def}}")
                                               << 1024 << false;
}

// The box reads a document that is cut only to refuse it: nothing a limit
// leaves out is left out without a word.
void tst_RtfReader::whatALimitLeavesOutMarksTheDocumentCut()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, maxInput);
    QFETCH(bool, cut);
    rtf::ReadLimits lim;
    lim.maxInput = maxInput;
    lim.maxPictureBytes = 4;
    lim.maxTotalPictureBytes = 6;
    QCOMPARE(rtf::RtfReader::read(rtf, lim).cut, cut);
}

// The default limits take whole the most rich text the boxes let a user
// make: no document a box wrote is cut when it is read again.
void tst_RtfReader::defaultLimitsHoldWhatTheBoxesTake()
{
    const rtf::ReadLimits lim;
    QVERIFY(lim.maxInput >= RichTextLimits::kMaxRtfBytes);
    // Hex takes two digits for a byte, so a text of kMaxRtfBytes holds at most half as many bytes
    // of pictures written that way, be it in one picture or many.
    QVERIFY(lim.maxTotalPictureBytes >= RichTextLimits::kMaxRtfBytes / 2);
    QVERIFY(lim.maxPictureBytes >= RichTextLimits::kMaxRtfBytes / 2);
}

void tst_RtfReader::groupsScopeParagraphState_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // The number behind rtf::Align, so these rows depend on its order: 0 where nothing is set, 1
    // for \qr, 2 for \qc.
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("li");
    QTest::addColumn<int>("tabs");
    // the last paragraph's format is checked
    QTest::newRow("group ends") << QByteArray("{\\rtf1{\\qc\\li720\\tx1000 a\\par}b\\par}") << 0 << 0 << 0;
    QTest::newRow("outer restored after pard") << QByteArray("{\\rtf1\\qr\\li360{\\pard a\\par}b\\par}") << 1 << 360 << 0;
    QTest::newRow("par keeps") << QByteArray("{\\rtf1\\qc a\\par b\\par}") << 2 << 0 << 0;
    // A paragraph takes the format in force at its \par, not at its letters: the group with \qc
    // has closed by then.
    QTest::newRow("mark decides") << QByteArray("{\\rtf1{\\qc a}\\par}") << 0 << 0 << 0;
    QTest::newRow("pending tab kind") << QByteArray("{\\rtf1{\\tqr}\\tx500 a\\par}") << 0 << 0 << 1;
    QTest::newRow("unclosed last paragraph") << QByteArray("{\\rtf1\\qc\\li720 a}") << 2 << 720 << 0;
}

void tst_RtfReader::groupsScopeParagraphState()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, align);
    QFETCH(int, li);
    QFETCH(int, tabs);
    const rtf::Document d = rtf::RtfReader::read(rtf);
    const rtf::ParaFormat f = d.blocks.last().paragraph.format;
    QCOMPARE(int(f.align), align);
    QCOMPARE(f.li, li);
    QCOMPARE(f.tabs.size(), tabs);
    if (tabs)
        QCOMPARE(f.tabs[0].kind, rtf::TabKind::Left); // the kind set in the closed group is gone
}

void tst_RtfReader::tableRowsInGroupsEndWithTheTable()
{
    const QByteArray rtf = rtftest::fixture("tablegroups.rtf");
    // Each of the three models has four blocks: what comes before the table, the table, an empty
    // paragraph and the closing line. A row that leaked out of the table, or a paragraph drawn
    // into it, would change this count.
    for (const rtf::Document &d : loadedAndReloaded(rtf)) {
        QCOMPARE(d.blocks.size(), 4);
        QVERIFY(d.blocks[1].isTable);
        const rtf::Table &t = d.blocks[1].table;
        QCOMPARE(t.rows.size(), 4);
        for (const rtf::Row &row : t.rows)
            QCOMPARE(row.cells.size(), 2);
        QCOMPARE(t.rows[3].cells[1].at(0).plainText(), QString("4,650.00"));
        QCOMPARE(t.rows[2].cells[0].at(0).format.align, rtf::Align::Right);
        QCOMPARE(d.blocks[2].paragraph.plainText(), QString());
        QVERIFY(!d.blocks[2].isTable);
        QCOMPARE(d.blocks[3].paragraph.plainText(), QString("Payment due on completion."));
    }
}

void tst_RtfReader::listLevelsShowTheirOwnMarker()
{
    const QByteArray rtf = rtftest::fixture("lists.rtf");
    const QStringList texts = {"Scope of work", "1.\tTear off existing shingles.", "a)\tHaul away.",
                               "Ridge vent included.", "End."};
    // Numbers stay in the text with a tab after them, while the bulleted item has the flag and no
    // marker in its text; no item may show both.
    const QList<bool> bullets = {false, false, false, true, false};
    for (const rtf::Document &d : loadedAndReloaded(rtf)) {
        QCOMPARE(d.blocks.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(d.blocks[i].paragraph.plainText(), texts[i]);
            QCOMPARE(d.blocks[i].paragraph.format.bullet, bullets[i]);
        }
        QVERIFY(d.blocks[0].paragraph.runs.at(0).format.bold);
    }
    // without a list table the writer's marker text is all there is
    const rtf::Document bare = rtf::RtfReader::read("{\\rtf1{\\listtext 3.\\tab}\\ls7 x\\par}");
    QCOMPARE(bare.blocks.at(0).paragraph.plainText(), QString("3.\tx"));
    QVERIFY(!bare.blocks.at(0).paragraph.format.bullet);
    // LibreOffice's numbers come after a space of its own
    const rtf::Document numbered = rtf::RtfReader::read(rtftest::fixture("foreign/numbered.rtf"));
    QCOMPARE(textIn(numbered), QString("1.\tNumbered one|2.\tNumbered two"));
    // old-style numbering keeps its number; old-style bullets stay bullets
    const rtf::Document pn = rtf::RtfReader::read(
        "{\\rtf1{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}y\\par}");
    QCOMPARE(pn.blocks.at(0).paragraph.plainText(), QString("2.\ty"));
    QVERIFY(!pn.blocks.at(0).paragraph.format.bullet);
}

void tst_RtfReader::repeatedTabStopIsKeptOnce()
{
    const QList<rtf::TabStop> expected = {{2880, rtf::TabKind::Left, 0}, {7200, rtf::TabKind::Right, 1},
                                          {5000, rtf::TabKind::Center, 0}};
    for (const rtf::Document &d : loadedAndReloaded(rtftest::fixture("tabstops.rtf")))
        QCOMPARE(d.blocks.at(0).paragraph.format.tabs, expected);
    // The later \tx900 replaces the kind and leader of the first and leaves one stop; 1 is the
    // dotted leader.
    const rtf::Document later = rtf::RtfReader::read("{\\rtf1\\tx900\\tqc\\tldot\\tx900 a\\par}");
    QCOMPARE(later.blocks.at(0).paragraph.format.tabs, (QList<rtf::TabStop>{{900, rtf::TabKind::Center, 1}}));
}

using Damage = QList<rtf::CountDamage>;
Q_DECLARE_METATYPE(rtf::CountDamage)

// Every document with pictures, as kept (hex digits) and as a job keeps it
// (their own bytes after a count), and photo-like bytes of every value,
// read whole and without a word.
void tst_RtfReader::correctPicturesReadWithoutDamage()
{
    QList<QByteArray> documents;
    // Takes in the .rtf fixtures of the subfolders too, so one added there with a damaged count,
    // or past a default limit, fails this test.
    for (QDirIterator it(QStringLiteral(TEGWELL_FIXTURES), {QStringLiteral("*.rtf")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        documents << f.readAll();
    }
    QRandomGenerator rng(122);
    for (const qsizetype size : {1, 2, 255, 4096, 65536}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &b : bytes)
            b = char(rng.bounded(256));
        // twoPictures writes kFirst with its right count of 35; both the bytes and that count are
        // then exchanged, so that the count fits again.
        documents << twoPictures({}).replace(kFirst, bytes).replace(QByteArray::number(kFirst.size()) + ' ',
                                                                      QByteArray::number(size) + ' ');
    }
    int pictures = 0;
    for (const QByteArray &rtf : documents) {
        const rtf::Document d = rtf::RtfReader::read(rtf);
        QCOMPARE(d.damage, Damage{});
        QVERIFY(!d.cut);
        for (const auto data : {rtf::RtfWriter::PictureData::Hex, rtf::RtfWriter::PictureData::Binary}) {
            const rtf::Document again = rtf::RtfReader::read(rtf::RtfWriter::write(d, rtftest::boxDefault(), data));
            QCOMPARE(again.damage, Damage{});
            QCOMPARE(picturesIn(again), picturesIn(d));
        }
        pictures += int(picturesIn(d).size());
    }
    // The five generated documents alone bring ten pictures, two each. The check catches a reader
    // that reports no damage because it drops the pictures.
    QVERIFY(pictures >= 10);
}

void tst_RtfReader::pictureCountDamage_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QList<QByteArray>>("pictures");
    QTest::addColumn<QString>("text");
    const QList<QByteArray> both{kFirst, kSecond};
    const QString whole = QStringLiteral("Before\uFFFC middle\uFFFC after|end|xxEnd of Letter");
    // Bytes from the picture's first one to the end of the text: what was left to read when the
    // count was met.
    const auto room = [](const QByteArray &rtf, const QByteArray &picture) {
        return qint64(rtf.size() - rtf.indexOf(picture));
    };
    // A damage entry holds, in order, the picture's number counted from 1, the count as stated,
    // the bytes left in the text, and the length the picture was found to have, -1 where no end
    // was found. The fifth value, left out here, is true where the picture's group never closes.
    const auto first = [&](const QByteArray &count, qint64 stated) {
        const QByteArray rtf = twoPictures(count);
        QTest::addRow("first count %s", count.constData())
            << rtf << Damage{{1, stated, room(rtf, kFirst), kFirst.size()}} << both << whole;
    };
    // Read as written: nothing is said of a count that fits.
    QTest::newRow("right counts") << twoPictures({}) << Damage{} << both << whole;
    QTest::newRow("a line end before the group's end")
        << twoPictures({}, {}, "\r\n}") << Damage{} << both << whole;
    first("999999", 999999);       // past the end
    first("-5", -5);               // negative
    first("2147483648", 2147483648LL);
    first("0", 0);
    // 35 - 3 = 32: the count falls short, and what follows it is not the group's end.
    first(QByteArray::number(kFirst.size() - 3), kFirst.size() - 3);
    // Into the second picture: the first ends at its own end, the second is read whole.
    const qint64 overlap = twoPictures({}).indexOf(kSecond) - twoPictures({}).indexOf(kFirst) + 4;
    // The distance between the two pictures' first bytes plus 4, so the count ends four bytes into
    // the second picture.
    first(QByteArray::number(overlap), overlap);
    const QByteArray last = twoPictures({}, "999999");
    QTest::newRow("last picture past the end")
        << last << Damage{{2, 999999, room(last, kSecond), kSecond.size()}} << both << whole;
    // Nowhere to go on from: the picture and what follows stay unread.
    const QByteArray cut = "{\\rtf1 Before{\\pict\\pngblip\\bin99 " + kFirst.left(19);
    // Only 19 of the 99 bytes are there and no end is found, hence -1. No placeholder appears
    // either, as the text is just Before.
    QTest::newRow("text ends in the picture")
        << cut << Damage{{1, 99, 19, -1}} << QList<QByteArray>{} << QStringLiteral("Before");
    // A count that fits, but the picture never ends: shown with its bytes.
    const QByteArray open = "{\\rtf1 Before{\\pict\\pngblip\\bin35 ";
    // Here the count is right, since 35 bytes are there, but no brace closes the group. The last
    // field marks that, and unlike in the row above the picture is kept.
    const auto unclosed = [&](const char *name, const QByteArray &after) {
        const QByteArray rtf = open + kFirst + after;
        QTest::newRow(name) << rtf << Damage{{1, 35, room(rtf, kFirst), 35, true}} << QList<QByteArray>{kFirst}
                            << QStringLiteral("Before\uFFFC");
    };
    unclosed("text ends after the picture's bytes", {});
    unclosed("text ends after the picture's words", "\\picscalex50 more\\par");
    unclosed("text ends after bytes no text has", "\x01\x02 more");
    // Bytes followed by anything but the picture's end are not its bytes:
    // they run to the first end, as a count a byte too large would have them.
    const QByteArray group = "{\\*\\blipuid 0123}";
    const QByteArray inGroup = open + kFirst + group + "{\\picprop x";
    // The picture's end is taken to be the brace that closes blipuid, so its data is 35 + 17 - 1 =
    // 51 bytes, with the inner group's text but not its brace. As an end was found, the last field
    // stays unset.
    QTest::newRow("text ends in a group inside the picture")
        << inGroup << Damage{{1, 35, room(inGroup, kFirst), kFirst.size() + group.size() - 1}}
        << QList<QByteArray>{kFirst + group.chopped(1)} << QStringLiteral("Before\uFFFC");
}

// A count that does not fit its picture's bytes is damage the document
// names; the picture is read to where it ends, the text after it as written.
// Written again, the document reads back whole and says nothing more.
void tst_RtfReader::pictureCountDamage()
{
    QFETCH(QByteArray, rtf);
    QFETCH(Damage, damage);
    QFETCH(QList<QByteArray>, pictures);
    QFETCH(QString, text);
    const rtf::Document d = rtf::RtfReader::read(rtf);
    QCOMPARE(d.damage, damage);
    QCOMPARE(picturesIn(d), pictures);
    QCOMPARE(textIn(d), text);
    QVERIFY(!d.cut);
    // Written with counts again, so this also shows that the writer states the bytes it has and
    // not the count once read.
    const rtf::Document again =
        rtf::RtfReader::read(rtf::RtfWriter::write(d, rtftest::boxDefault(), rtf::RtfWriter::PictureData::Binary));
    QCOMPARE(again.damage, Damage{});
    QCOMPARE(picturesIn(again), pictures);
    QCOMPARE(textIn(again), text);
}

// 8-bit text under fonts whose character set names a code page, as older
// Windows word processors write it: each read in its own code page, and
// kept through the program's own writer.
void tst_RtfReader::codePageDocumentsReadAsWritten_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::newRow("1251 Cyrillic") << "cyrillic-1251.rtf" << "Смета на кровлю" << "Arial CYR";
    QTest::newRow("1253 Greek") << "greek-1253.rtf" << "Προσφορά για στέγη" << "Arial Greek";
    QTest::newRow("1254 Turkish") << "turkish-1254.rtf" << "Çatı teklifi: ğüşöİı" << "Arial TUR";
    QTest::newRow("1250 Central European") << "central-1250.rtf" << "Střecha: Łódź, żółć, Győr" << "Arial CE";
    // Pairs with both bytes as \'hh, with a plain letter or an escaped
    // backslash for trail, a line break inside a pair, and a single byte.
    QTest::newRow("932 Japanese") << "japanese-932.rtf" << "見積書アソ表ｱ" << "ＭＳ 明朝";
    QTest::newRow("936 Chinese") << "chinese-936.rtf" << "屋顶报价单" << "宋体";
}

void tst_RtfReader::codePageDocumentsReadAsWritten()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, font);
    const QByteArray rtf = rtftest::fixture(QStringLiteral("codepages/") + file);
    QVERIFY(!rtf.isEmpty());
    const rtf::Document d = rtf::RtfReader::read(rtf);
    QCOMPARE(textIn(d), "A: " + text + " :Z");
    const QList<rtf::Run> runs = d.blocks.at(0).paragraph.runs;
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[0].format.font, QStringLiteral("Arial"));
    QCOMPARE(runs[1].format.font, font);
    // Written by the program and read again: the same letters, in rich
    // text that says them without a code page.
    const QByteArray saved = rtftest::roundTrip(rtf);
    // The cast matters where char is signed, as a byte from 0x80 up would be negative and pass the
    // comparison.
    for (const char c : saved)
        QVERIFY2(uchar(c) < 0x80, saved.constData());
    QCOMPARE(textOf(saved), "A: " + text + " :Z");
    QCOMPARE(rtf::RtfReader::read(saved).blocks.at(0).paragraph.runs.at(1).format.font, font);
}

void tst_RtfReader::codePageInForce_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // Character sets 204, 161 and 128 are Cyrillic, Greek and Japanese, read as code pages 1251,
    // 1253 and 932.
    const QByteArray cyr = "{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset161 B;}{\\f2\\fcharset128 J;}}";
    QTest::newRow("document code page when the font names none")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 A;}}\\f0 \\'d1\\'ec\\'e5\\'f2\\'e0}") << "Смета";
    QTest::newRow("without a font table") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'d1}") << "С";
    QTest::newRow("font's own code page") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg1253 A;}}\\f0\\'d3}") << "Σ";
    // 0xD3 is Σ in 1253 and У in 1251, so the result tells which of the two was used.
    QTest::newRow("character set before code page")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161\\cpg1251 A;}}\\f0\\'d3}") << "Σ";
    // Character set 0 means 1252 and overrides the document's 1251, whereas 1 in the first row
    // names no code page and leaves the document's in force.
    QTest::newRow("ANSI font in a Cyrillic document")
        << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}}\\f0\\'e9\\'80\\'93}") << "é€“";
    QTest::newRow("symbol font as before")
        << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0\\'b7}") << "·";
    QTest::newRow("fonts change mid-word") << "{\\rtf1" + cyr + "\\f0\\'d1\\f1\\'d3{\\f0\\'d1}\\'d3}" << "СΣСΣ";
    QTest::newRow("unknown font: the default's") << "{\\rtf1\\deff0" + cyr + "\\f9\\'d1}" << "С";
    QTest::newRow("plain 8-bit bytes") << "{\\rtf1" + cyr + "\\f0 \xd1\xec}" << "См";
    QTest::newRow("Mac document") << QByteArray("{\\rtf1\\mac \\'8e}") << "é";
    QTest::newRow("unknown code page: 1252") << QByteArray("{\\rtf1\\ansicpg77777 \\'e9}") << "é";
    QTest::newRow("byte that is no letter") << "{\\rtf1" + cyr + "\\f1\\'aaX}" << "\uFFFDX";
    // 0x82 is the first byte of a pair in 932. Where a control word, a group or the end comes
    // next, no second byte can follow, so it turns into U+FFFD by itself and what comes after is
    // read as usual.
    QTest::newRow("lead cut by a word") << "{\\rtf1" + cyr + "\\f2\\'82\\b X}" << "\uFFFDX";
    QTest::newRow("lead cut by a group") << "{\\rtf1" + cyr + "\\f2\\'82{X}}" << "\uFFFDX";
    // 0x20 cannot be a second byte; it must not be swallowed and stays a blank.
    QTest::newRow("trail that makes no pair") << "{\\rtf1" + cyr + "\\f2\\'82\\'20X}" << "\uFFFD X";
    QTest::newRow("lead at the end") << "{\\rtf1" + cyr + "\\f2 X\\'82}" << "X\uFFFD";
    QTest::newRow("pair skipped after its \\u") << "{\\rtf1" + cyr + "\\f2\\uc2\\u12354\\'82\\'a0X}" << "あX";
}

void tst_RtfReader::codePageInForce()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textIn(rtf::RtfReader::read(rtf)), text);
}

// The box has no notes: a footnote's text follows the document's, after
// its mark, each note a paragraph of its own.
void tst_RtfReader::footnotesFollowTheText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // \chftn gives the same number in the text and in its note. The notes come after all of the
    // document's paragraphs, in order, and a \par within one starts a further paragraph.
    QTest::newRow("numbered") << QByteArray(
        "{\\rtf1\\pard\\qr Roof{\\super\\chftn}{\\footnote\\pard\\plain\\qc{\\super\\chftn} Measured on site.}"
        " and gutters.\\par Thanks{\\super\\chftn}{\\*\\footnote\\chftn\\pard\\plain Second\\par note.}\\par}")
        << "Roof1 and gutters.|Thanks2|1 Measured on site.|2Second|note.";
    QTest::newRow("own mark") << QByteArray("{\\rtf1 A{\\super *}{\\footnote{\\super *} starred}\\par}") << "A*|* starred";
    // The leading | is the table, whose cells textIn does not show. \cell inside the note is a tab
    // and must not end the cell around it.
    QTest::newRow("in a table cell") << QByteArray(
        "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a{\\footnote n\\cell m}\\cell b\\cell\\row\\pard e\\par}")
        << "|e|n\tm";
    // A note inside a note is dropped with its text, and d goes on in the outer one.
    QTest::newRow("note within a note") << QByteArray("{\\rtf1 a{\\footnote b{\\footnote c}d}\\par}") << "a|bd";
    QTest::newRow("unclosed") << QByteArray("{\\rtf1 a{\\footnote b") << "a|b";
    QTest::newRow("in the document's group") << QByteArray("{\\rtf1 a\\footnote b}") << "a|b";
}

void tst_RtfReader::footnotesFollowTheText()
{
    QFETCH(QByteArray, rtf);
    QTEST(textIn(rtf::RtfReader::read(rtf)), "text");
    // The body's paragraph keeps its own format around the note.
    const rtf::Document d = rtf::RtfReader::read(
        "{\\rtf1\\pard\\qr\\b Roof{\\footnote\\pard\\plain\\qc\\pagebb note\\page}\\b0 end\\par next\\par}");
    // This part does not depend on the row and runs with each one. It expects two paragraphs, then
    // the note. Roof and end are one paragraph of two runs, since \b holds on after the note until
    // \b0 splits them.
    QCOMPARE(d.blocks.size(), 3);
    QCOMPARE(d.blocks[0].paragraph.format.align, rtf::Align::Right);
    QCOMPARE(d.blocks[0].paragraph.runs.size(), 2);
    QVERIFY(d.blocks[0].paragraph.runs[0].format.bold);
    QVERIFY(!d.blocks[0].paragraph.runs[1].format.bold);
    QVERIFY(!d.blocks[1].paragraph.format.pageBreakBefore); // the note's breaks stay in it
    QCOMPARE(d.blocks[2].paragraph.format.align, rtf::Align::Center);
    QVERIFY(!d.blocks[2].paragraph.format.pageBreakBefore);
}

void tst_RtfReader::pageBreaksOfOtherWriters_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<bool>>("breaks"); // before each paragraph
    QTest::newRow("break before") << QByteArray("a\\par\\pard\\pagebb b\\par\\pard c\\par") << QList<bool>{false, true, false};
    // \page after a \par opens no paragraph of its own; it marks the next one.
    QTest::newRow("page") << QByteArray("a\\par\\page b\\par") << QList<bool>{false, true};
    QTest::newRow("section starts a page") << QByteArray("a\\par\\sect b\\par") << QList<bool>{false, true};
    // The break before a section is that section's own: \sbkpage after the second \sectd counts,
    // not the first section's \sbknone.
    QTest::newRow("section says so") << QByteArray("\\sectd\\sbknone a\\par\\sect\\sectd\\sbkpage b\\par")
                                     << QList<bool>{false, true};
    // The last \sect has no \sectd after it, so the \sbknone given before still holds for c.
    QTest::newRow("continuous section") << QByteArray("a\\par\\sect\\sectd\\sbknone b\\par\\sect c\\par")
                                        << QList<bool>{false, false, false};
    QTest::newRow("column section") << QByteArray("a\\par\\sect\\sbkcol b\\par") << QList<bool>{false, false};
    QTest::newRow("last page of one line") << QByteArray("a\\par\\pard\\pagebb b\\par\\pard\\pagebb c\\par")
                                           << QList<bool>{false, true, true};
}

void tst_RtfReader::pageBreaksOfOtherWriters()
{
    QFETCH(QByteArray, body);
    QFETCH(QList<bool>, breaks);
    const rtf::Document d = rtf::RtfReader::read("{\\rtf1\\ansi " + body + "}");
    QList<bool> read;
    for (const rtf::Block &b : d.blocks)
        read << b.paragraph.format.pageBreakBefore;
    // The lists are compared whole, so a break read as an extra paragraph fails too.
    QCOMPARE(read, breaks);
}

TEGWELL_TEST_MAIN(tst_RtfReader)
#include "tst_RtfReader.moc"
