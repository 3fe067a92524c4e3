/*
 * Drives a RichTextBox through its program-facing properties, through synthetic key, input-method
 * and drag events, and through the clipboard and files, then compares its text, selection, formats
 * and saved RTF. Positions are counted in the box's plain text, where a paragraph break takes two
 * places and a picture one, and nearly all the expected numbers rest on that. Tests select by
 * setting the start and then the length, act, and read the result back, often by way of a second
 * box that loads what the first one wrote. The system clipboard is shared between tests, so those
 * that check a paste fill it first. A few tests also measure time or bytes read, to catch work
 * that grows too fast with the text.
 */
#include "support/ErrorOf.h"
#include "support/AppMain.h"
#include "support/Bench.h"
#include "support/Floor.h"
#include "support/ProcessorTimer.h"
#include "support/Sanitized.h"
#include "platform/runtime/AppError.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/clipboard.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QTextLayout>
#include <QTextBlock>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include "support/BytesRead.h"

#include <QtTest>

namespace {
// Leaves the outermost brace open: whoever appends a body must close it with }. The space at the
// end closes the \fs20 control word, so a body may begin with plain letters or digits. \fs counts
// half points, which makes the text 10 points.
const QString kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
// A document holding nothing but one empty paragraph. It must read as empty text, with no trailing
// break, as the last row of positionModel_data checks.
const QString kCleanRtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Time New Roman;}}"
                          "\\viewkind4\\uc1\\pard\\f0\\fs20 \\par }";

// Counts the two signals from the moment it is built, so a test can set the box up first and leave
// that out of the counts. The connections belong to the box and hold this probe's address: the
// probe must be alive whenever the box raises a signal, and a copy of it would count nothing.
struct EventProbe {
    int change = 0;
    int selChange = 0;
    explicit EventProbe(RichTextBox &b)
    {
        QObject::connect(&b, &RichTextBox::Change, [this] { ++change; });
        QObject::connect(&b, &RichTextBox::SelChange, [this] { ++selChange; });
    }
};
} // namespace

class tst_RichTextBox : public QObject {
    Q_OBJECT
private slots:
    void pastedImageKeepsEveryPixel_data();
    void pastedImageKeepsEveryPixel();
    void positionModel_data();
    void positionModel();
    void textAndSelectionAgreeEverywhere();
    void invalidSelectionValuesAreError380();
    void find_data();
    void find();
    void findMissLeavesSelection();
    void mixedFormatsReadAsNull();
    void insertionPointFormatAppliesToTyping();
    void pictureSelectionReportsItsFormat();
    void indentsMapToRtf();
    void tabCountAppendsStops();
    void selRtfInsertion_data();
    void selRtfInsertion();
    void leadingBreakIsKeptOnInsertion();
    void unchangedSectionSavesBackTheSame_data();
    void unchangedSectionSavesBackTheSame();
    void tableFragmentSplicedForTheEuroMarker();
    void undoRestoresAndRedoes();
    void pasteRedoYieldsOneCopy();
    void damagedCountsPasteAsTheirText();
    void protectedText();
    void eventsOncePerOperation();
    void noNestedChangeFromHandler();
    void lineQueries();
    void hiddenBoxesLayNothingOut();
    void longWordsBreakAnywhere();
    void clipboardFormats();
    void copiedPictureOfferedAsPicture_data();
    void copiedPictureOfferedAsPicture();
    void filesLoadAndSave();
    void plainTextKeepsOnlyWhatRtfSaves();
    void typingInAShownBox();
    void dropsAreOfferedNotInserted();
    void runTimeElementCopiesTheDesign();
    void inputMethodTyping_data();
    void inputMethodTyping();
    void dragStatesEnterOverLeave();
    void pointerVisibleEnabledZOrder();
    void paintLockIsTheProgramsOne();
};

// Each row sets a start and a length, then states the text, the start, the length and the selected
// text read back. Where the asked position is impossible, the returned numbers differ from those
// set, and the row shows which way they were moved.
void tst_RichTextBox::positionModel_data()
{
    QTest::addColumn<QString>("content");   // RTF, or plain text
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("selText");
    // The places are a0 b1 CR2 LF3 c4 d5 CR6 LF7 e8, so 8 is the e only if both breaks count two.
    QTest::newRow("break counts two") << "ab\r\ncd\r\nef" << 8 << 1 << "ab\r\ncd\r\nef" << 8 << 1 << "e";
    // Place 3 lies inside the break, where no caret can stand, and is moved forward to 4, the
    // start of the next line.
    QTest::newRow("between CR and LF") << "ab\r\ncd" << 3 << 0 << "ab\r\ncd" << 4 << 0 << "";
    QTest::newRow("start on CR takes break") << "ab\r\ncd" << 2 << 3 << "ab\r\ncd" << 2 << 3 << "\r\nc";
    // The end, 0 + 3, falls between CR and LF and is moved on to 4, so the length reads back as 4
    // and the break is taken whole.
    QTest::newRow("end inside break") << "ab\r\ncd" << 0 << 3 << "ab\r\ncd" << 0 << 4 << "ab\r\n";
    QTest::newRow("clamped") << "abc" << 10 << 5 << "abc" << 3 << 0 << "";
    QTest::newRow("length clamped") << "abc" << 1 << 50 << "abc" << 1 << 2 << "bc";
    QTest::newRow("lone LF and CR") << "a\nb\rc" << 0 << 0 << "a\r\nb\r\nc" << 0 << 0 << "";
    // The single byte 00 is no picture that can be decoded, yet it still holds one place in the
    // text, shown as U+FFFC.
    QTest::newRow("picture is one")
        << kHead + "a{\\pict\\pngblip\\picwgoal15\\pichgoal15 00}b\\par}" << 1 << 1
        << QString::fromUtf8("a\uFFFCb") << 1 << 1 << QString::fromUtf8("\uFFFC");
    // A cell's end reads as a tab and a row's last cell as a break. With x0 CR1 LF2 a3 tab4 b5 CR6
    // LF7 c8 tab9, start 3 and length 7 end just before the d.
    QTest::newRow("table cells")
        << kHead + "x\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row\\pard y\\par}"
        << 3 << 7 << "x\r\na\tb\r\nc\td\r\ny" << 3 << 7 << "a\tb\r\nc\t";
    QTest::newRow("clean rtf") << kCleanRtf << 0 << 0 << "" << 0 << 0 << "";
}

void tst_RichTextBox::positionModel()
{
    QFETCH(QString, content);
    QFETCH(int, start);
    QFETCH(int, length);
    RichTextBox box;
    if (content.startsWith("{\\rtf"))
        box.setTextRTF(content);
    else
        box.setText(content);
    // Setting the start drops any selection, so the length has to be set after it; the other way
    // round it would be lost.
    box.setSelStart(start);
    box.setSelLength(length);
    QTEST(box.Text(), "text");
    QTEST(box.SelStart(), "selStart");
    QTEST(box.SelLength(), "selLength");
    QTEST(box.SelText(), "selText");
}

// Walks every place of a text that mixes paragraphs, a picture, a table and an empty paragraph,
// and checks that the character found by selecting at a place is the one Text() has there. A
// position map that drifts by one after a picture or a cell shows up at the first place behind it.
void tst_RichTextBox::textAndSelectionAgreeEverywhere()
{
    RichTextBox box;
    box.setTextRTF(kHead + "ab\\par{\\pict\\pngblip\\picwgoal15\\pichgoal15 00}\\par"
                   "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell bc\\cell\\row\\pard\\par z\\par}");
    const QString text = box.Text();
    for (int p = 0; p < text.size(); ++p) {
        box.setSelStart(p);
        if (box.SelStart() != p) {
            QCOMPARE(text.mid(p - 1, 2), QString("\r\n")); // only inside a break
            continue;
        }
        if (text[p] == u'\t')
            continue; // a selection across a cell boundary selects whole cells
        box.setSelLength(1);
        const QString one = box.SelText();
        // On a CR a length of 1 is widened to 2 to take the whole break, so just the first
        // character is compared.
        QCOMPARE(one.left(1), text.mid(p, 1));
    }
}

// A negative start, length or tab stop raises error 380 and changes nothing: the start set
// beforehand still reads 1. This differs from values that are too large, which are cut to the
// text's end without an error.
void tst_RichTextBox::invalidSelectionValuesAreError380()
{
    RichTextBox box;
    box.setText("abc");
    box.setSelStart(1);
    QCOMPARE(errorOf([&] { box.setSelLength(-1); }), 380);
    QCOMPARE(errorOf([&] { box.setSelStart(-1); }), 380);
    QCOMPARE(box.SelStart(), 1);
    QCOMPARE(errorOf([&] { box.setSelTabs(0, -5); }), 380);
}

// An end of -1 searches to the end of the text, option 2 asks for whole words, and a found value
// of -1 is a miss. The # markers matter because one may be the beginning of another, as #date is
// of #date2.
void tst_RichTextBox::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("found");
    QTest::newRow("#date2 not whole") << "x #date2" << "#date" << 0 << -1 << 2 << -1;
    QTest::newRow("#date, whole") << "x #date, y" << "#date" << 0 << -1 << 2 << 2;
    QTest::newRow("#Date ignores case") << "#Date" << "#date" << 0 << -1 << 2 << 0;
    // A letter right before the # does not spoil a whole-word match; what follows the needle is
    // what rules out #date2 and #JobAddressCity.
    QTest::newRow("x#date whole") << "x#date" << "#date" << 0 << -1 << 2 << 1;
    QTest::newRow("before CR") << "#date\r\nz" << "#date" << 0 << -1 << 2 << 0;
    QTest::newRow("jobaddress") << "#JobAddressCity" << "#jobaddress" << 0 << -1 << 2 << -1;
    QTest::newRow("not whole word") << "xxEnd of Torch Down" << "xxEnd of Torch" << 0 << -1 << 0 << 0;
    QTest::newRow("from start") << "ab ab" << "ab" << 1 << -1 << 0 << 3;
    // The second ab covers places 3 and 4 and so ends at 5, past the bound of 4: a match has to
    // fit in the range whole, not just begin in it.
    QTest::newRow("end bound") << "ab ab" << "ab" << 1 << 4 << 0 << -1;
    QTest::newRow("breaks in needle") << "a\r\nb" << "a\r\nb" << 0 << -1 << 0 << 0;
}

void tst_RichTextBox::find()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, options);
    QFETCH(int, found);
    RichTextBox box;
    box.setText(text);
    QCOMPARE(box.Find(needle, start, end, options), found);
    // A hit is also selected, with a break inside the needle counted as two places in the length,
    // just as in the text.
    if (found >= 0) {
        QCOMPARE(box.SelStart(), found);
        QCOMPARE(box.SelLength(), int(needle.size()));
    }
}

// The selected word covers places 4 to 7. A miss must not move it, since callers go on working
// with the selection, and the last search depends on it too: with no start given it begins at 4
// and so passes over the word at 0 and finds the one at 8.
void tst_RichTextBox::findMissLeavesSelection()
{
    RichTextBox box;
    box.setText("one two one");
    box.setSelStart(4);
    box.setSelLength(3);
    QCOMPARE(box.Find("zzz"), -1);
    QCOMPARE(box.SelStart(), 4);
    QCOMPARE(box.SelLength(), 3);
    QCOMPARE(box.Find("one", 0, -1, RichTextBox::rtfNoHighlight), 0);
    QCOMPARE(box.SelStart(), 4); // no highlight: the selection stays
    QCOMPARE(box.Find("one"), 8); // from the current start
}

// A format getter returns an empty optional when the selection holds more than one value. The text
// is a0 b1 CR2 LF3 c4: length 1 is plain, length 2 mixes plain and bold at one size, and length 5
// reaches the second paragraph with its other alignment, tab stop, size and colour.
void tst_RichTextBox::mixedFormatsReadAsNull()
{
    RichTextBox box;
    box.setTextRTF(kHead + "{\\colortbl;\\red255\\green0\\blue0;}\\pard\\qc a\\b b\\b0\\par\\pard\\qr\\tx720 "
                           "{\\f1\\fs30\\cf1 c}\\par}");
    box.setSelStart(0);
    box.setSelLength(1);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
    // Alignment is 0 for left, 1 for right and 2 for centred, so \qc reads as 2.
    QCOMPARE(box.SelAlignment(), std::optional<int>(2));
    box.setSelLength(2);
    QCOMPARE(box.SelBold(), std::nullopt);
    QCOMPARE(box.SelFontSize(), std::optional<double>(10));
    box.setSelLength(5);
    QCOMPARE(box.SelAlignment(), std::nullopt);
    QCOMPARE(box.SelTabCount(), std::nullopt);
    QCOMPARE(box.SelFontSize(), std::nullopt);
    QCOMPARE(box.SelColor(), std::nullopt);
    box.setSelStart(4);
    box.setSelLength(1);
    QCOMPARE(box.SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
    QCOMPARE(box.SelFontSize(), std::optional<double>(15));
    QCOMPARE(box.SelTabCount(), std::optional<int>(1));
    box.setSelStart(0);
    box.setSelLength(1);
    QCOMPARE(box.SelColor(), std::optional<QColor>(QColor(Qt::black))); // automatic reads as black
    box.setSelLength(2);
    // Setting a format on a mixed selection makes it uniform, so the getter has one value to give
    // again.
    box.setSelBold(true);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
}

// With nothing selected, a character format is held at the caret for the next text put in. It must
// be readable at once, leave the text and its neighbours alone, and then apply to the inserted c
// and not to the a and b before it.
void tst_RichTextBox::insertionPointFormatAppliesToTyping()
{
    RichTextBox box;
    box.setText("ab");
    box.setSelStart(2);
    box.setSelBold(true);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.Text(), QString("ab")); // nothing else changed
    box.setSelText("c");
    box.setSelStart(0);
    box.setSelLength(2);
    QCOMPARE(box.SelBold(), std::optional<bool>(false));
    box.setSelStart(2);
    box.setSelLength(1);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
}

// A picture has a character format like a letter, here bold at 15 points (\fs30). Reading it must
// work although its bytes cannot be decoded, and text replacing the picture takes that format over
// while the picture itself leaves the saved RTF.
void tst_RichTextBox::pictureSelectionReportsItsFormat()
{
    RichTextBox box;
    box.setTextRTF(kHead + "a{\\b\\fs30{\\pict\\pngblip\\picwgoal15\\pichgoal15 00}}b\\par}");
    box.setSelStart(1);
    box.setSelLength(1);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QCOMPARE(box.SelFontSize(), std::optional<double>(15));
    box.setSelText("x"); // the text takes the picture's character format
    QCOMPARE(box.Text(), QString("axb"));
    box.setSelStart(1);
    box.setSelLength(1);
    QCOMPARE(box.SelBold(), std::optional<bool>(true));
    QVERIFY(!box.TextRTF().contains("pict"));
}

void tst_RichTextBox::indentsMapToRtf()
{
    RichTextBox box;
    box.setText("x");
    box.setSelIndent(720);
    box.setSelHangingIndent(360);
    QCOMPARE(box.SelIndent(), std::optional<int>(720));
    QCOMPARE(box.SelHangingIndent(), std::optional<int>(360));
    // The box measures from the first line, RTF from the other lines: \li is 720 + 360 = 1080 and
    // \fi is -360, which puts the first line back at 720.
    QVERIFY2(box.TextRTF().contains("\\fi-360\\li1080"), qPrintable(box.TextRTF()));
    box.setSelBullet(true);
    QCOMPARE(box.SelBullet(), std::optional<bool>(true));
    QVERIFY(box.TextRTF().contains("{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"));
    RichTextBox again;
    // What was written is loaded and written again; equal output shows that indents and bullet are
    // both read back and not merely written.
    again.setTextRTF(box.TextRTF());
    QCOMPARE(again.TextRTF(), box.TextRTF());
    QCOMPARE(again.SelBullet(), std::optional<bool>(true));
}

// Raising the count keeps the stops there are and adds new ones 720 twips after the last: from
// none come 720 and 1440, and after the second is moved to 3000 the third lands at 3720. Lowering
// the count to 0 removes them.
void tst_RichTextBox::tabCountAppendsStops()
{
    RichTextBox box;
    box.setText("x");
    box.setSelTabCount(2);
    QCOMPARE(box.SelTabs(0), std::optional<int>(720));
    QCOMPARE(box.SelTabs(1), std::optional<int>(1440));
    box.setSelTabs(1, 3000);
    box.setSelTabCount(3);
    QCOMPARE(box.SelTabs(2), std::optional<int>(3720));
    box.setSelTabs(0, 5000); // any order, not sorted
    QCOMPARE(box.SelTabs(0), std::optional<int>(5000));
    box.setSelTabCount(0);
    QCOMPARE(box.SelTabCount(), std::optional<int>(0));
}

// All rows insert into t1t2, which is left aligned (0), so an alignment of 1 or 2 in the result
// must have come from the fragment. The caret is expected right after the inserted text, with
// nothing selected.
void tst_RichTextBox::selRtfInsertion_data()
{
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QList<int>>("aligns"); // per paragraph
    QTest::addColumn<bool>("whole");        // whole paragraphs: a stored section
    const QString one = kHead + "\\pard\\qr X\\par}";
    const QString two = kHead + "\\pard\\qr X\\par\\pard\\qc Y\\par}";
    QTest::newRow("one para, start") << one << 0 << "Xt1t2" << 1 << QList<int>{0} << false;
    QTest::newRow("one para, middle") << one << 2 << "t1Xt2" << 3 << QList<int>{0} << false;
    // X ends a paragraph of its own and brings its right alignment along; Y joins the rest of the
    // line, t2, and takes that line's format. The caret is 6: t0 11 X2 CR3 LF4 Y5, then the place
    // after Y.
    QTest::newRow("two paras, middle") << two << 2 << "t1X\r\nYt2" << 6 << QList<int>{1, 0} << false;
    // Whole paragraphs pasted where nothing follows keep their own formats.
    QTest::newRow("two paras, end") << two << 4 << "t1t2X\r\nY" << 8 << QList<int>{1, 2} << false;
    // The empty paragraph at the fragment's end is kept as a break, so t2 moves to a line of its
    // own and the caret stands at its start, 5.
    QTest::newRow("ends with break") << kHead + "X\\par\\par}" << 2 << "t1X\r\nt2" << 5 << QList<int>{0, 0} << false;
    QTest::newRow("plain text") << QString("P\r\nQ") << 2 << "t1P\r\nQt2" << 6 << QList<int>{0, 0} << false;
    // A section or document put back: its last paragraph keeps its own
    // format, not the one of the line it lands in.
    QTest::newRow("two paras, end, whole") << two << 4 << "t1t2X\r\nY" << 8 << QList<int>{1, 2} << true;
    // The same fragment as in the first row, put in as whole paragraphs: now the line it lands in
    // turns to the right.
    QTest::newRow("one para, start, whole") << one << 0 << "Xt1t2" << 1 << QList<int>{1} << true;
}

void tst_RichTextBox::selRtfInsertion()
{
    QFETCH(QString, fragment);
    QFETCH(int, at);
    QFETCH(QList<int>, aligns);
    RichTextBox box;
    box.setText("t1t2");
    box.setSelStart(at);
    QFETCH(bool, whole);
    if (whole)
        box.setSelRTFParagraphs(fragment);
    else
        box.setSelRTF(fragment);
    QTEST(box.Text(), "text");
    QTEST(box.SelStart(), "caret");
    QCOMPARE(box.SelLength(), 0);
    QCOMPARE(box.ParagraphCount(), aligns.size());
    // p walks the paragraph starts: each one is its predecessor's start plus the text's length
    // plus 2 for the break. For X and Yt2 behind t1 these are 0 and 5.
    int p = 0;
    for (int i = 0; i < aligns.size(); ++i) {
        box.setSelStart(p);
        QCOMPARE(box.SelAlignment(), std::optional<int>(aligns[i]));
        p += box.ParagraphText(i).size() + 2;
    }
}

// The copied range begins with a break, which in RTF is an empty first paragraph. If insertion
// dropped it as empty, the text would come back as just b, and a section cut from the end of a
// line would join the line before it.
void tst_RichTextBox::leadingBreakIsKeptOnInsertion()
{
    RichTextBox store;
    store.setText("a\r\nb");
    store.setSelStart(1); // on the CR: the range starts with the break
    store.setSelLength(3);
    RichTextBox box;
    box.setSelRTF(store.SelRTF());
    QCOMPARE(box.Text(), QString("\r\nb"));
}

// Each section ends with its own paragraph break, right before the closing marker. The rows vary
// what stands at the edges, where a splice is most likely to lose a format or a break: an indented
// start, a lone paragraph, an empty last one and a table.
void tst_RichTextBox::unchangedSectionSavesBackTheSame_data()
{
    QTest::addColumn<QString>("section"); // what lies between the two markers
    QTest::newRow("formatted paragraphs") << "\\pard\\li720 {\\b Bold} body\\par\\pard\\qr line2\\par";
    QTest::newRow("one paragraph") << "\\pard plain\\par";
    QTest::newRow("empty paragraph last") << "\\pard text\\par\\par";
    QTest::newRow("table") << "\\trowd\\trgaph10\\trleft36\\cellx1476\\cellx2916\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par";
}

// A template section is taken into an editor and put back unchanged: the
// file's text and formats come out the same.
void tst_RichTextBox::unchangedSectionSavesBackTheSame()
{
    QFETCH(QString, section);
    RichTextBox store;
    store.setTextRTF(kHead + "\\pard first\\par\\pard\\qc xxEnd of Proposal \\par" + section
                     + "\\pard\\qc xxEnd of Invoice\\par\\pard tail\\par}");
    // The baseline is the box's own output and not the RTF put in, so differences of spelling
    // between the two do not count; just the round trip is judged.
    const QString before = store.TextRTF();
    const QString marker1 = "xxEnd of Proposal \r\n";
    // The first marker includes its break, so the range begins at a paragraph's start, and it ends
    // right before the second marker, so the section's last break is inside it. Leaving that break
    // out would join the section to the marker's line.
    const int from = store.Find(marker1, 0) + marker1.size();
    const int to = store.Find("xxEnd of Invoice", 0);
    store.setSelStart(from);
    store.setSelLength(to - from);
    RichTextBox editor;
    editor.setTextRTF(store.SelRTF());
    store.setSelStart(from);
    store.setSelLength(to - from);
    store.setSelRTF(editor.TextRTF());
    QCOMPARE(store.TextRTF(), before);
}

// A euro sign stands in for a place in the text: it is put at the caret, found again in the saved
// RTF as its code page 1252 byte, \'80, and replaced there by a table. Since the text goes through
// the RTF as bytes, the splice works only while the sign is written in that form.
void tst_RichTextBox::tableFragmentSplicedForTheEuroMarker()
{
    RichTextBox box;
    box.setText("before after");
    box.setSelStart(7);
    box.setSelText(QString(QChar(0x20AC)));
    const int p = 7;
    QString rtf = box.TextRTF();
    QVERIFY(rtf.contains("\\'80"));
    rtf.replace("\\'80", "\\par \\trowd\\trgaph10\\trleft36\\cellx1476\\cellx2916\\pard\\intbl \\cell \\cell\\row\r\n"
                         "\\intbl \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n");
    box.setTextRTF(rtf);
    // Each row has two empty cells and reads as a tab and a break. One \trowd serves both rows, so
    // the second must take over the first one's cells.
    QCOMPARE(box.Text(), QString("before \r\n\t\r\n\t\r\n\r\nafter"));
    // "before " fills places 0 to 6 and the break 7 and 8, which puts the first cell at 9.
    box.setSelStart(p + 2);
    QCOMPARE(box.SelStart(), 9); // the first cell
    RichTextBox again;
    again.setTextRTF(box.TextRTF());
    QCOMPARE(again.Text(), box.Text());

    // the safer splice: the fragment inserted at the caret, touching nothing else
    RichTextBox safer;
    safer.setText("before after");
    safer.setSelStart(p);
    safer.setSelRTF("{\\rtf1\\ansi \\par \\trowd\\trqc\\trgaph10\\trleft36\\cellx1476\\pard\\intbl \\cell\\row\r\n"
                    "\\pard\r\n\\par\r\n}");
    // A row of one cell has no tab, just the break at its end, so the two breaks are the one
    // before the table and the row's own.
    QCOMPARE(safer.Text(), QString("before \r\n\r\nafter"));
    safer.setSelStart(p + 2);
    QCOMPARE(safer.SelStart(), 9);
    QVERIFY(safer.TextRTF().contains("\\trowd\\trqc\\trgaph10\\trleft36\\cellx1476\\pard\\intbl"));
}

// Undo keeps a single step and switches back and forth: called twice it brings the new text back.
// Replacing the whole text forgets the step, so an Undo after setText does nothing.
void tst_RichTextBox::undoRestoresAndRedoes()
{
    RichTextBox box;
    box.setText("hello world");
    box.setSelStart(6);
    box.setSelLength(5);
    box.setSelText("there");
    QCOMPARE(box.Text(), QString("hello there"));
    box.Undo();
    QCOMPARE(box.Text(), QString("hello world"));
    QCOMPARE(box.SelText(), QString("world")); // the replaced text is selected again
    box.Undo();
    QCOMPARE(box.Text(), QString("hello there"));
    box.setText("x"); // clears undo
    box.Undo();
    QCOMPARE(box.Text(), QString("x"));

    box.setTextRTF(kHead + "a{\\pict\\pngblip\\picw1\\pich1\\picwgoal150\\pichgoal150 "
                   "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c4944415478"
                   "9c63f8cfc0000003010100c9fe92ef0000000049454e44ae426082}\\par}");
    const QString withPicture = box.TextRTF();
    box.setSelStart(0);
    box.setSelLength(2);
    box.setSelText("gone");
    box.Undo(); // the picture comes back with its bytes
    QCOMPARE(box.TextRTF(), withPicture);
    // The undone replacement could be redone here; the lock must keep the picture in place
    // instead.
    box.setLocked(true);
    box.Undo(); // refused while locked
    QCOMPARE(box.TextRTF(), withPicture);
}

// Rich text from elsewhere holding thousands of counts that run past its
// end, then a long text: Ctrl+V reads it once, each count's end found in
// one look through the text, and pastes the text whole.
void tst_RichTextBox::damagedCountsPasteAsTheirText()
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    const QByteArray count = "{\\b\\bin999999999 ab}";
    // One group is 20 bytes, so 4194304 / 20 gives 209715 of them, each stating a count of nearly
    // a thousand million bytes. Searching the rest of the text for each would cost the square of
    // its size.
    rtf += count.repeated((4 << 20) / count.size());
    const QByteArray line = "Tear off to the deck, new felt and drip edge, 30-year shingles.";
    rtf += (line + "\\par\r\n").repeated(6000) + "}";
    QVERIFY(rtf.size() > 4 << 20);
    // The clipboard takes the data over with setMimeData and deletes it, so the test must not. The
    // plain text beside the RTF would show in the result if the box fell back to it.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(data);
    RichTextBox box;
    box.Move(0, 0, 6000, 4000);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setFocus();
    ProcessorTimer t;
    t.start();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    // Well under a second read once; minutes looked through once a count.
    PROCESSOR_GUARD("a paste of 4 MB of counted text", t.elapsed(), sanitizedRoom(10'000));
    // The two letters behind each count are not in the expected text: just the 6000 lines that
    // follow the damaged groups come through, in full.
    QCOMPARE(box.Text(), QString::fromLatin1(line + "\r\n").repeated(6000).chopped(2)); // the last break is the box's
}

// Puts a paste back and does it again by hand: Undo restores the replaced S and selects it, Clear
// removes just that, and the clipboard's RTF goes in where it was. Were the S not selected after
// Undo, Clear would take nothing and it would stay beside the pasted text.
void tst_RichTextBox::pasteRedoYieldsOneCopy()
{
    RichTextBox source;
    source.setTextRTF(kHead + "P{\\b Q}\\par}");
    source.setSelStart(0);
    source.setSelLength(2);
    source.Copy();
    RichTextBox box;
    box.setText("aSb");
    box.setSelStart(1);
    box.setSelLength(1);
    box.Paste();
    QCOMPARE(box.Text(), QString("aPQb"));
    box.Undo();
    QCOMPARE(box.SelText(), QString("S"));
    box.Clear();
    box.setSelRTF(Clipboard::GetText(Clipboard::vbCFRTF));
    QCOMPARE(box.Text(), QString("aPQb"));
}

// The text is a0 b1 C2 D3 e4 f5 with C and D protected. A change that touches either raises error
// 32011 and leaves the text alone, whether it is text, format, RTF or a deletion. Inserting right
// before C or right after D is allowed, as neither is altered by it.
void tst_RichTextBox::protectedText()
{
    RichTextBox box;
    box.setTextRTF(kHead + "ab{\\protect CD}ef\\par}");
    box.setSelStart(3);
    QCOMPARE(errorOf([&] { box.setSelText("x"); }), 32011); // inside the run
    box.setSelStart(1);
    box.setSelLength(2);
    QCOMPARE(errorOf([&] { box.setSelText("x"); }), 32011);
    QCOMPARE(errorOf([&] { box.Clear(); }), 32011);
    QCOMPARE(errorOf([&] { box.setSelBold(true); }), 32011);
    QCOMPARE(errorOf([&] { box.setSelRTF(kHead + "z\\par}"); }), 32011);
    QCOMPARE(box.Text(), QString("abCDef"));
    QCOMPARE(box.SelProtected(), std::nullopt);
    box.setSelStart(2);
    box.setSelText("<"); // at its edges
    // The < at 2 has moved the run to 3 and 4, so 5 is the place just behind D.
    box.setSelStart(5);
    box.setSelText(">");
    QCOMPARE(box.Text(), QString("ab<CD>ef"));
    box.setSelStart(5);
    box.setSelLength(1);
    QCOMPARE(box.SelProtected(), false); // text put at the run's end does not join it
    QVERIFY(!box.dragCopiesOnly()); // free text may be dragged away
    box.setSelStart(2);
    box.setSelLength(3);
    QVERIFY(box.dragCopiesOnly()); // a drag out never deletes protected text
    box.setSelLength(0);
    QVERIFY(!box.dragCopiesOnly());
    box.setLocked(true);
    QVERIFY(box.dragCopiesOnly());
    box.setLocked(false);
    box.setSelStart(5);
    box.setSelLength(1);
    box.show();
    // Place 4 now lies between C and D. Keys are refused without an error there, unlike the
    // setters above, which raise one.
    box.setSelStart(4);
    QTest::keyClick(&box, Qt::Key_X);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.Text(), QString("ab<CD>ef")); // typing refused
    box.setSelStart(0);
    box.setSelLength(3);
    box.setSelProtected(true);
    QCOMPARE(errorOf([&] { box.Undo(); }), 32011); // undoing would change protected text
    box.setText("free"); // replacing everything ignores protection
    QCOMPARE(box.Text(), QString("free"));
}

// A program's calls must raise each signal once, though a single call may touch text, format and
// caret in several steps. The running totals are compared after each step, so an extra signal
// anywhere upsets every later number.
void tst_RichTextBox::eventsOncePerOperation()
{
    RichTextBox box; // never shown
    EventProbe probe(box);
    box.setTextRTF(kHead + "a\\par b\\par}");
    QCOMPARE(probe.change, 1);
    QCOMPARE(probe.selChange, 1);
    // Place 2 lies between the CR at 1 and the LF, so the caret goes on to 3; asking for 2 again
    // ends at 3 once more, which is no move and raises nothing.
    box.setSelStart(2);
    QCOMPARE(probe.selChange, 2);
    box.setSelStart(2);
    QCOMPARE(probe.selChange, 2); // no move, no event
    // This is cut to the single b left in the text. Selecting it raises the third SelChange and
    // replacing it the fourth.
    box.setSelLength(3);
    box.setSelText("x\r\ny");
    QCOMPARE(probe.change, 2);
    QCOMPARE(probe.selChange, 4);
    // The flag is cleared first, as the edits before have set it; otherwise it could not show that
    // formatting alone sets it.
    box.setDataChanged(false);
    box.setSelStart(0);
    box.setSelLength(1);
    box.setSelItalic(true); // formatting is a change too
    QCOMPARE(probe.change, 3);
    QVERIFY(box.DataChanged());
    box.setSelStart(0);
    const int before = probe.selChange;
    box.setText("new"); // replacing everything raises both, the caret staying at 0
    QCOMPARE(probe.selChange, before + 1);
    QCOMPARE(probe.change, 4);
}

// The handler changes the box three times while the box is still reporting a change. None of these
// may raise Change again: each would call the handler anew, which would change the box again,
// without end.
void tst_RichTextBox::noNestedChangeFromHandler()
{
    RichTextBox box;
    int calls = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] {
        ++calls;
        box.Undo(); // the paste redo does this inside its handler
        box.Clear();
        box.setSelText("again");
    });
    box.setText("a");
    QCOMPARE(calls, 1);
}

void tst_RichTextBox::lineQueries()
{
    RichTextBox box;
    // The margin is far wider than the text, so lines come from the breaks alone and the numbers
    // do not depend on a font.
    box.setRightMargin(200000);
    box.setText("ab\r\ncd\r\nef");
    QCOMPARE(box.LineCount(), 3);
    QCOMPARE(box.LineIndex(2), 8);
    QCOMPARE(box.GetLine(1), QString("cd"));
    // The argument is a place in the text, not a line number: 5 is the d, and its line is two
    // characters long.
    QCOMPARE(box.LineLength(5), 2);
    QCOMPARE(box.LineFromChar(8), 2);
    // Place 3 is the LF, which still belongs to the line it ends.
    QCOMPARE(box.LineFromChar(3), 0);
    box.setSelStart(5);
    QCOMPARE(box.LineFromChar(-1), 1);
    QCOMPARE(box.LineIndex(-1), 4);
    QCOMPARE(box.GetSel(), (std::pair<qint32, qint32>(5, 5)));
    RichTextBox narrow; // never shown: wraps at its own width
    narrow.Move(0, 0, 1500, 1500);
    narrow.setText(QString("word ").repeated(40));
    QVERIFY(narrow.LineCount() > 5);
    narrow.setRightMargin(200000);
    QCOMPARE(narrow.LineCount(), 1);
    QWidget form; // shown, the same box breaks its lines where the hidden one does
    RichTextBox shown(&form);
    shown.Move(0, 0, 1500, 1500);
    shown.setText(QString("word ").repeated(40));
    RichTextBox hidden(&form);
    hidden.Move(0, 0, 1500, 1500);
    hidden.hide();
    hidden.setText(shown.Text());
    // Counted before the form is shown, while neither box has been on screen. The count must hold
    // afterwards for both, which shows that a hidden box measures with the same width as a shown
    // one.
    const int hiddenLines = hidden.LineCount();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(shown.LineCount(), hiddenLines);
    QCOMPARE(hidden.LineCount(), hiddenLines);
    RichTextBox empty;
    QCOMPARE(empty.LineCount(), 1);
    // Pins the exact length of the empty document, so any change to the header that is written for
    // it is noticed here.
    QCOMPARE(empty.SelRTF().size(), 116); // an empty selection is a document with an empty body
}

// A box that only stores and splices text pays nothing for its layout, a
// million characters without a break included: no step lays a line out.
// Reports its figures.
void tst_RichTextBox::hiddenBoxesLayNothingOut()
{
    QWidget form;
    RichTextBox store(&form);
    store.Move(0, 0, 1500, 1500);
    store.hide();
    const QString word(1000000, u'A');
    // Asks the first paragraph's QTextLayout for its lines. It has none until something lays it
    // out, so a 0 after a step proves that the step did no layout.
    const auto laidOut = [&] { return store.richDocument()->begin().layout()->lineCount(); };
    QElapsedTimer t;
    t.start();
    store.setText(word + QStringLiteral(" xxEnd of Proposal"));
    QCOMPARE(laidOut(), 0);
    store.setSelStart(0);
    // The word takes places 0 to 999999 and the space 1000000, so the marker begins at 1000001.
    QCOMPARE(store.Find(QStringLiteral("xxEnd of Proposal"), 0, -1, RichTextBox::rtfNoHighlight), 1000001);
    QCOMPARE(laidOut(), 0);
    // Twenty characters across the word's end: ten letters, the space and the nine characters of
    // the marker's beginning.
    store.setSelStart(999990);
    store.setSelLength(20);
    QCOMPARE(store.SelText(), QStringLiteral("AAAAAAAAAA xxEnd of "));
    QCOMPARE(laidOut(), 0);
    const QString rtf = store.TextRTF();
    QCOMPARE(laidOut(), 0);
    store.setTextRTF(rtf);
    qInfo("a hidden box: a 1,000,000-character word stored, found, cut and stored again in %lld ms", t.elapsed());
    QCOMPARE(laidOut(), 0);
    // A line query lays the text out for as long as it asks.
    store.setText(QString(20000, u'A'));
    QVERIFY(store.LineCount() > 100);
    // The lines made for the count are gone again, so asking a hidden box once does not leave it
    // paying for layout at every later edit.
    QCOMPARE(store.richDocument()->begin().layout()->lineCount(), 0);
    // Shown, the box lays its text out at its own width.
    store.setText(QString("word ").repeated(40));
    form.show();
    // The box was hidden by name, so showing the form does not bring it up; it needs its own
    // show().
    store.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(store.richDocument()->begin().layout()->lineCount() > 1);
    QCOMPARE(store.LineCount(), store.richDocument()->begin().layout()->lineCount());
    store.hide();
    store.setText(word);
    QCOMPARE(store.richDocument()->begin().layout()->lineCount(), 0);
}

// Qt's word-boundary wrapping takes time that grows with the square of a
// word longer than a line; while the text holds one, lines break anywhere.
void tst_RichTextBox::longWordsBreakAnywhere()
{
    QWidget form;
    RichTextBox box(&form);
    box.Move(0, 0, 3000, 3000);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto wrapMode = [&] { return box.richDocument()->defaultTextOption().wrapMode(); };
    QCOMPARE(wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Eight times the word takes about eight times as long, not 64.
    const auto layOut = [&](int letters) {
        // The count is asked for inside the timing because it needs every line laid out, so
        // unfinished layout cannot make the time look short. At this width a line holds far fewer
        // than 1000 letters, hence the lower bound.
        return nsOf([&] {
            box.setText(QStringLiteral("Roof ") + QString(letters, u'A') + QStringLiteral(" ridge"));
            QVERIFY(box.LineCount() > letters / 1000);
        });
    };
    // The mode is the test; the times are a benchmark's figures.
    const int small = benchSize(12500, 50000);
    // Compares eight times the letters with the plain size on the same machine, so the bound is on
    // a ratio and not on a time: near 8 when the cost grows with the text, near 64 when it grows
    // with its square.
    const FloorAndWork laying = bestOfEach([&] { return layOut(small); }, [&] { return layOut(8 * small); });
    BENCH_FIGURE("a shown box: a long word laid out, eight times the letters: " + laying.text(), laying.ratio(),
                 linearBound(8));
    QCOMPARE(wrapMode(), QTextOption::WrapAnywhere);
    // Typing in it stays quick: into eight times the word, about eight times the cost.
    const auto typeInto = [&](int letters) {
        // The text is set and the caret put in the middle of the word before the clock starts, so
        // just the keys are timed.
        box.setText(QStringLiteral("Roof ") + QString(letters, u'A') + QStringLiteral(" ridge"));
        box.setSelStart(letters / 2);
        box.setFocus();
        return nsOf([&] { QTest::keyClicks(&box, QStringLiteral("shingle")); });
    };
    const FloorAndWork typing = bestOfEach([&] { return typeInto(small); }, [&] { return typeInto(8 * small); });
    BENCH_FIGURE("typing into it: " + typing.text(), typing.ratio(), linearBound(8));
    box.setText(QStringLiteral("Roof ") + QString(100000, u'A') + QStringLiteral(" ridge"));
    box.setSelStart(50000);
    QTest::keyClicks(&box, QStringLiteral("shingle"));
    // Once the long word is gone, lines break between words again.
    box.setSelStart(5);
    // The word has grown by the seven letters typed, 100000 + 7, and starts at 5 behind "Roof ".
    // Both spaces around it stay, which gives the double space in the text expected next.
    box.setSelLength(100007);
    box.setSelText(QString());
    QCOMPARE(box.Text(), QStringLiteral("Roof  ridge"));
    QCOMPARE(wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A paragraph of 3600 characters, yet made of short words: it is the length of a word that
    // turns the wrapping, not that of the paragraph. Every line must then begin with a whole word.
    box.setText(QString("flashing ").repeated(400));
    QCOMPARE(wrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (int i = 0; i < box.LineCount(); ++i)
        QVERIFY2(box.GetLine(i).startsWith(QLatin1String("flashing")), qPrintable(box.GetLine(i)));
    // A long word in a later paragraph counts as well.
    box.setText(QStringLiteral("Roof\r\n") + QString(500, u'B'));
    QCOMPARE(wrapMode(), QTextOption::WrapAnywhere);
}

// With no text before it the picture is the whole selection and is offered under its own file
// type. With text around it the selection is rich text that happens to hold a picture, and an
// empty type says that no picture is offered.
void tst_RichTextBox::copiedPictureOfferedAsPicture_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("before"); // text around the picture, all of it selected
    QTest::addColumn<QString>("pictureType"); // what a program asking for a picture gets; empty: none
    QTest::newRow("JPEG alone") << QByteArray("JPEG") << QString() << QStringLiteral("image/jpeg");
    QTest::newRow("PNG alone") << QByteArray("PNG") << QString() << QStringLiteral("image/png");
    QTest::newRow("JPEG among text") << QByteArray("JPEG") << QStringLiteral("Ridge: ") << QString();
}

// A picture selected alone and copied (Ctrl+C) is offered as its own file
// bytes and as an image besides the rich text, so that a program asking for
// a picture gets it; pasted back, the rich text still brings it whole.
void tst_RichTextBox::copiedPictureOfferedAsPicture()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, before);
    QFETCH(QString, pictureType);
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(120, 90, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(photo.save(&buffer, format.constData()));
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.setText(before);
    box.setSelStart(int(before.size()));
    // Inserted from a file's bytes and not from an image, so the bytes are what the copy must give
    // out again. A JPEG encoded anew would not match them.
    QVERIFY(box.insertPicture(*rtf::RtfPicture::fromFileBytes(bytes), QStringLiteral("The photo")));
    box.setSelStart(0);
    box.setSelLength(int(box.Text().size()));
    // Emptied first, so that whatever is found afterwards was put there by the key.
    Clipboard::Clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d->hasFormat(QStringLiteral("text/rtf")));
    QCOMPARE(Clipboard::pictureFileType(d), pictureType);
    QCOMPARE(d->hasImage(), !pictureType.isEmpty());
    if (!pictureType.isEmpty()) {
        QCOMPARE(d->data(pictureType), bytes);
        QCOMPARE(qvariant_cast<QImage>(d->imageData()).size(), QSize(64, 48));
    }
    RichTextBox other;
    other.Paste();
    QCOMPARE(other.Text(), box.Text());
    const rtf::Document pasted = rtf::RtfReader::read(other.TextRTFBinaryBytes());
    // The picture was inserted behind the text, so it is the last run of the paragraph whether or
    // not text comes before it.
    QCOMPARE(pasted.blocks.value(0).paragraph.runs.last().picture.data, bytes);
}

void tst_RichTextBox::clipboardFormats()
{
    RichTextBox box;
    box.setText("copy me");
    box.setSelStart(0);
    box.setSelLength(4);
    box.Copy();
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    QVERIFY(d->hasFormat("text/rtf") && d->hasFormat("application/rtf"));
    QCOMPARE(d->text(), QString("copy"));
    QVERIFY(Clipboard::GetFormat(Clipboard::vbCFRTF));

    // The picture is 18 pixels square; at 15 twips a pixel it is shown at 18 * 15 = 270, the goal
    // size looked for in the RTF below.
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(Qt::blue);
    Clipboard::Clear();
    Clipboard::SetData(img, Clipboard::vbCFBitmap);
    QVERIFY(Clipboard::GetFormat(Clipboard::vbCFBitmap));
    QVERIFY(!Clipboard::GetFormat(Clipboard::vbCFText));
    box.setSelStart(7);
    box.Paste();
    QCOMPARE(box.Text(), QString::fromUtf8("copy me\uFFFC"));
    QVERIFY(box.TextRTF().contains("\\pngblip\\picw18\\pich18\\picwgoal270\\pichgoal270"));

    // Offers three kinds at once, each with something else in it, so the text that arrives tells
    // which one was taken.
    auto *all = new QMimeData; // RTF wins over a picture and over text
    all->setData("text/rtf", "{\\rtf1 R\\par}");
    all->setImageData(img);
    all->setText("T");
    QGuiApplication::clipboard()->setMimeData(all);
    box.setText("");
    box.Paste();
    QCOMPARE(box.Text(), QString("R"));

    box.setText("cut here");
    box.setSelStart(4);
    box.setSelLength(4);
    box.Cut();
    QCOMPARE(box.Text(), QString("cut "));
    QCOMPARE(box.SelStart(), 4);
    QCOMPARE(Clipboard::GetText(), QString("here"));
    // Cutting is one step for Undo, which puts the text back in the box; the clipboard's copy was
    // checked before that.
    box.Undo();
    QCOMPARE(box.Text(), QString("cut here"));

    auto *files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile("/tmp/a.rtf")});
    QVERIFY(Clipboard::hasFormat(files, Clipboard::vbCFFiles));
    QCOMPARE(Clipboard::files(files), QStringList{"/tmp/a.rtf"});
    // This one was not handed to the clipboard, so it still belongs to the test and has to be
    // deleted here.
    delete files;
}

void tst_RichTextBox::filesLoadAndSave()
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setText(QString::fromUtf8("caf\u00e9\r\nline"));
    // Mode 1 writes plain text in one byte a character, the é as E9; without a mode the file is
    // RTF.
    box.SaveFile(dir.filePath("t.txt"), 1);
    QFile t(dir.filePath("t.txt"));
    QVERIFY(t.open(QIODevice::ReadOnly));
    QCOMPARE(t.readAll(), QByteArray("caf\xe9\r\nline"));
    box.SaveFile(dir.filePath("t.rtf"));
    RichTextBox other;
    // Setting the name also loads the file, so the text is there without a call to LoadFile.
    other.setFileName(dir.filePath("t.rtf"));
    QCOMPARE(other.Text(), box.Text());
    QCOMPARE(other.FileName(), dir.filePath("t.rtf"));
    QFile nul(dir.filePath("nul.rtf")); // bytes after the final brace are ignored
    QVERIFY(nul.open(QIODevice::WriteOnly));
    nul.write(QByteArray("{\\rtf1 x\\par}") + '\0');
    nul.close();
    other.LoadFile(dir.filePath("nul.rtf"));
    QCOMPARE(other.Text(), QString("x"));
    // A missing file in a folder that exists gives error 53, a missing folder gives 76, for
    // loading and for saving alike.
    QCOMPARE(errorOf([&] { other.LoadFile(dir.filePath("missing.rtf")); }), 53);
    QCOMPARE(errorOf([&] { other.LoadFile(dir.filePath("no/such.rtf")); }), 76);
    QCOMPARE(errorOf([&] { other.SaveFile(dir.filePath("no/such.rtf")); }), 76);
    // A file that says it is too large is refused before any pass over it.
    QFile huge(dir.filePath("huge.rtf"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write("{\\rtf1 x");
    // Gives the file a size of 4 GB without writing the data. Refusing it by size alone must leave
    // the bytes read below 64 KB, and the box keeps the text it had.
    QVERIFY(huge.resize(qint64(4) << 30));
    huge.close();
    const qint64 before = bytesReadByProcess();
    QCOMPARE(errorOf([&] { other.LoadFile(huge.fileName()); }), 7);
    QVERIFY2(bytesReadByProcess() - before < 64 * 1024, qPrintable(QString::number(bytesReadByProcess() - before)));
    QCOMPARE(other.Text(), QString("x"));
}

// RTF as it is written here carries tabs and breaks but not other control codes. The box drops
// those when text comes in, from a file or from SelText, so that the text on screen and the text
// loaded again from the saved file are the same.
void tst_RichTextBox::plainTextKeepsOnlyWhatRtfSaves()
{
    QTemporaryDir dir;
    RichTextBox box;
    box.LoadFile(QStringLiteral(TEGWELL_FIXTURES "/rtf/controls.txt"));
    QCOMPARE(box.Text(), QString("Roof area\tpitch\r\nline two\r\n"));
    box.SaveFile(dir.filePath("c.rtf"));
    RichTextBox again;
    again.LoadFile(dir.filePath("c.rtf"));
    QCOMPARE(again.Text(), box.Text());
    box.setSelStart(4);
    // Of the three characters just the ! stays, inserted behind "Roof".
    box.setSelText(QString("\x01\x1f!"));
    QCOMPARE(box.Text().left(6), QString("Roof! "));
}

void tst_RichTextBox::typingInAShownBox()
{
    RichTextBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    int pressed = 0;
    // The handler gets the code by reference and may change it; at 0 the key is dropped after
    // KeyPress was raised, so the q is counted and not typed.
    QObject::connect(&box, &RichTextBox::KeyPress, [&](int &ascii) {
        ++pressed;
        if (ascii == 'q')
            ascii = 0; // dropped
    });
    QTest::keyClicks(&box, "abq");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "cd");
    QCOMPARE(box.Text(), QString("ab\r\ncd"));
    // a, b, q, Return, c and d: Return raises KeyPress too, and reads as a break of two places,
    // which puts the caret at 6.
    QCOMPARE(pressed, 6);
    QCOMPARE(box.SelStart(), 6);
    box.Undo(); // one typing run
    QCOMPARE(box.Text(), QString());
    QList<int> codes;
    // Connected beside the first handler, not instead of it: pressed goes on counting, which the
    // F5 check below relies on.
    QObject::connect(&box, &RichTextBox::KeyPress, [&](int &ascii) { codes << ascii; });
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); // no built-in select all
    QCOMPARE(box.SelLength(), 0);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(codes, (QList<int>{1, 3})); // control codes are raised, never typed
    QObject::connect(&box, &RichTextBox::KeyDown, [](int &code, int) {
        if (code == 116)
            code = 0; // F5 handled by the owner: no KeyPress, nothing typed
    });
    const int before = pressed;
    QTest::keyClick(&box, Qt::Key_F5);
    QCOMPARE(pressed, before);
    QCOMPARE(box.Text(), QString());
}

namespace {
// Makes the protected drag handlers public, so a test can pass them events it built itself, with
// no real drag going on.
struct DropTarget : RichTextBox {
    using RichTextBox::dragMoveEvent;
    using RichTextBox::dropEvent;
};
} // namespace

// The box raises signals for what is dragged over it and dropped on it, and leaves it to its owner
// to act. The data holds files and text at once: the owner picks out the files, and the text must
// not slip into the box by Qt's own handling.
void tst_RichTextBox::dropsAreOfferedNotInserted()
{
    DropTarget box;
    box.setText("keep");
    QStringList dropped;
    int offeredEffect = -1;
    QObject::connect(&box, &RichTextBox::OLEDragOver,
                     [&](const QMimeData *d, int &effect, int, int, double, double, int) {
                         // The effect arrives as 1, a copy, and is passed by reference: setting it
                         // to 0 refuses the data, leaving it alone accepts it.
                         offeredEffect = effect;
                         if (!Clipboard::hasFormat(d, Clipboard::vbCFFiles))
                             effect = 0;
                     });
    QObject::connect(&box, &RichTextBox::OLEDragDrop, [&](const QMimeData *d, int &, int, int, double, double) {
        dropped = Clipboard::files(d);
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/letter.rtf")});
    data.setText("dropped text");
    QDragMoveEvent over(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    box.dragMoveEvent(&over);
    QCOMPARE(offeredEffect, 1);
    QVERIFY(over.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    box.dropEvent(&drop);
    QCOMPARE(dropped, QStringList{"/tmp/letter.rtf"});
    QCOMPARE(box.Text(), QString("keep"));
    // Text dragged here from another box to be moved: nothing took it, so
    // the source is told it was copied, and keeps it.
    QMimeData moved;
    moved.setText("a photo");
    // Shift makes Qt propose a move. Left at that, the source would delete its text after the
    // drop, so the action must be changed to a copy.
    QDropEvent move(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &moved, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(move.proposedAction(), Qt::MoveAction);
    box.dropEvent(&move);
    QCOMPARE(move.dropAction(), Qt::CopyAction);
    QCOMPARE(box.Text(), QString("keep"));
}

void tst_RichTextBox::runTimeElementCopiesTheDesign()
{
    QWidget form;
    RichTextBox design(&form);
    design.setObjectName("rtbPrintPreview");
    design.setFont(QFont("Tahoma", 8));
    design.setRightMargin(1440);
    design.Move(120, 240, 3000, 1500);
    // The new box has the form as its parent and is also held by the pointer. That works because
    // the pointer is declared after the form and so goes first; deleting a child takes it off its
    // parent's list.
    std::unique_ptr<RichTextBox> element(RichTextBox::createLike(design, &form));
    QVERIFY(element->isHidden());
    QCOMPARE(element->Font(), design.Font());
    QCOMPARE(element->RightMargin(), 1440);
    QCOMPARE(element->Left(), 120);
    QCOMPARE(element->Width(), 3000);
    // Text is put in to see that the copied font is the default in what the box saves, and not
    // just a property that reads the same.
    element->setText("x");
    QVERIFY(element->TextRTF().contains("Tahoma"));
}

namespace {
// Opens the protected input-method and drag handlers to the tests below, which call them in an
// order of their own.
struct InputTarget : RichTextBox {
    using RichTextBox::dragEnterEvent;
    using RichTextBox::dragLeaveEvent;
    using RichTextBox::dragMoveEvent;
    using RichTextBox::inputMethodEvent;
};
} // namespace

void tst_RichTextBox::inputMethodTyping_data()
{
    // "ab{CD}ef": C and D protected
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaceLength");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside the run") << 3 << 0 << "" << "x" << 0 << 0 << "abCDef";
    QTest::newRow("at its start") << 2 << 0 << "" << "x" << 0 << 0 << "abxCDef";
    QTest::newRow("at its end") << 4 << 0 << "" << "x" << 0 << 0 << "abCDxef";
    QTest::newRow("over a selection reaching it") << 1 << 2 << "" << "x" << 0 << 0 << "abCDef";
    // The replaced range is counted from the caret: 5 - 2 = 3 with length 2 covers D and e. D is
    // protected, so the whole commit is refused, the free e included.
    QTest::newRow("replacing back into it") << 5 << 0 << "" << "xy" << -2 << 2 << "abCDef";
    // From caret 2 the range is 0 to 2, the a and b, which ends right at the protected run without
    // touching it.
    QTest::newRow("replacing free text") << 2 << 0 << "" << "Z" << -2 << 2 << "ZCDef";
    // Composing would delete the selection before anything is committed, so it has to be refused
    // as early as the preedit.
    QTest::newRow("composing over a selection reaching it") << 3 << 2 << "k" << "" << 0 << 0 << "abCDef";
    QTest::newRow("control codes are not typed") << 0 << 0 << "" << QString("\x01q") << 0 << 0 << "qabCDef";
    QTest::newRow("locked") << 0 << 0 << "" << "x" << 0 << 0 << "abCDef";
}

void tst_RichTextBox::inputMethodTyping()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaceLength);
    QFETCH(QString, text);
    InputTarget box;
    box.setTextRTF(kHead + "ab{\\protect CD}ef\\par}");
    box.setSelStart(start);
    box.setSelLength(length);
    // The row is known by its name, so renaming it would leave the box unlocked and fail the row.
    box.setLocked(QByteArray(QTest::currentDataTag()) == "locked");
    EventProbe probe(box);
    QList<int> pressed;
    QObject::connect(&box, &RichTextBox::KeyPress, [&](int &ascii) { pressed << ascii; });
    QInputMethodEvent e(preedit, {});
    e.setCommitString(commit, replaceFrom, replaceLength);
    box.inputMethodEvent(&e);
    QCOMPARE(box.Text(), text);
    // A refused commit must raise no Change, and an accepted one raises a single Change however
    // many characters it has.
    QCOMPARE(probe.change, text == "abCDef" ? 0 : 1);
    if (text != "abCDef") {
        // Control codes are counted here too: the row with \x01 and q expects two KeyPress signals
        // though one letter is typed. Replacing text already there is not held to this count.
        if (replaceLength == 0) // a committed string is typed, character by character
            QCOMPARE(pressed.size(), commit.size());
        // One Undo takes back the whole commit, along with the text it replaced.
        box.Undo();
        QCOMPARE(box.Text(), QString("abCDef"));
    }
}

// Follows one drag from entering to leaving and records the state passed each time: 0 for
// entering, 2 for moving over, 1 for leaving. The owner refuses at first and agrees later, so the
// box must ask again at each move and not settle on the first answer.
void tst_RichTextBox::dragStatesEnterOverLeave()
{
    InputTarget box;
    box.setText("keep");
    QList<int> states;
    QList<const QMimeData *> offered;
    bool refuse = true;
    QObject::connect(&box, &RichTextBox::OLEDragOver,
                     [&](const QMimeData *d, int &effect, int, int, double, double, int state) {
                         states << state;
                         offered << d;
                         if (refuse)
                             effect = 0;
                     });
    QMimeData data;
    data.setText("t");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    box.dragEnterEvent(&enter);
    QVERIFY(enter.isAccepted()); // refused, yet later moves and the leave still come
    QCOMPARE(enter.dropAction(), Qt::IgnoreAction);
    QDragMoveEvent refused(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    box.dragMoveEvent(&refused);
    QVERIFY(!refused.isAccepted());
    refuse = false;
    QDragMoveEvent over(QPoint(7, 7), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    box.dragMoveEvent(&over);
    QVERIFY(over.isAccepted());
    // Qt's leave event carries no data of its own, so the box has to remember what entered in
    // order to name it in the last signal.
    QDragLeaveEvent leave;
    box.dragLeaveEvent(&leave);
    QCOMPARE(states, (QList<int>{0, 2, 2, 1}));
    QCOMPARE(offered.last(), &data); // the leave names the data that is leaving
    QCOMPARE(box.Text(), QString("keep"));
}

void tst_RichTextBox::pointerVisibleEnabledZOrder()
{
    QWidget form;
    RichTextBox box(&form);
    RichTextBox other(&form);
    QCOMPARE(box.viewport()->cursor().shape(), Qt::IBeamCursor);
    QPixmap painter(16, 16);
    painter.fill(Qt::red);
    // The icon alone changes nothing; pointer 99 is what selects it. Its pixel is read back so
    // that some other bitmap cursor would not pass.
    box.setMouseIcon(QCursor(painter, 1, 1));
    box.setMousePointer(99); // the painter pointer
    QCOMPARE(box.viewport()->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(box.viewport()->cursor().pixmap().toImage().pixelColor(3, 3), QColor(Qt::red));
    box.setMousePointer(0);
    QCOMPARE(box.viewport()->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(errorOf([&] { box.setMousePointer(42); }), 380);

    // Disabling the form disables the box for Qt as well, yet Enabled() must go on giving what was
    // set on the box itself. Visible() differs from isVisible() in the same way.
    form.setEnabled(false); // the window's state is not the box's own
    QVERIFY(box.Enabled());
    form.setEnabled(true);
    box.setEnabled(false);
    QVERIFY(!box.Enabled());
    QVERIFY(box.Visible() && !box.isVisible()); // set visible on a window not shown
    box.setVisible(false);
    QVERIFY(!box.Visible());

    // Qt keeps the children in stacking order, the front one last, so the index tells which box is
    // on top. ZOrder 0 brings to the front and 1 sends to the back.
    QCOMPARE(form.children().indexOf(&box) < form.children().indexOf(&other), true);
    box.ZOrder(0);
    QVERIFY(form.children().indexOf(&box) > form.children().indexOf(&other)); // in front
    box.ZOrder(1);
    QVERIFY(form.children().indexOf(&box) < form.children().indexOf(&other));
}

// Just one window can hold the update lock at a time. While the box has it, a second request gets
// nothing: it must leave the form's painting on, and its end must not free the first lock. When
// the scope closes, other goes first and lock after it, and then no window is held.
void tst_RichTextBox::paintLockIsTheProgramsOne()
{
    QWidget form;
    RichTextBox box(&form);
    {
        RichTextBox::PaintLock lock(&box);
        QVERIFY(!box.updatesEnabled());
        WindowUpdateLock other(&form); // one lock at a time, whoever asks
        QVERIFY(!other.holds());
        QVERIFY(form.updatesEnabled());
    }
    QVERIFY(box.updatesEnabled());
    QCOMPARE(WindowUpdateLock::locked(), nullptr);
}

void tst_RichTextBox::pastedImageKeepsEveryPixel_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QSize>("shown");
    // Neighbouring pixels differ in each channel, so a shift, swapped channels or a lossy encoding
    // would show in the comparison.
    QImage screen(1366, 768, QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            screen.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 251));
    QImage clear(33, 7, QImage::Format_ARGB32);
    // The alpha runs through many values, 0 among them: the pixel at 0,0 is fully clear and still
    // has red 200. Its colour must survive too, which it would not if the image were kept with
    // colours multiplied by alpha.
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            clear.setPixel(x, y, qRgba(200, 10 * y, 7 * x, (x * 37 + y) % 256));
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(77);
    QImage dot(1, 1, QImage::Format_Mono);
    dot.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dot.fill(1);
    QTest::newRow("screenshot, no frame") << screen << QSize() << QSize(1366 * 15, 768 * 15);
    // At 15 twips a pixel the image would be 20490 wide, so the frame's 9360 bounds it and the
    // height follows: 768 * 9360 / 1366 = 5262, well within 12600.
    QTest::newRow("screenshot, a page's width") << screen << QSize(9360, 12600) << QSize(9360, 768 * 9360 / 1366);
    // Turned, it is 768 by 1366 pixels. Fitted to the width alone it would be far taller than
    // 6000, so the height decides and the width becomes 768 * 6000 / 1366 = 3373.
    QTest::newRow("a page's height bounds a tall one") << screen.transformed(QTransform().rotate(90))
                                                     << QSize(9360, 6000) << QSize(768 * 6000 / 1366, 6000);
    // Its 495 by 105 twips fit the frame and stay as they are: the frame shrinks a picture and
    // does not enlarge one.
    QTest::newRow("see-through, within the frame") << clear << QSize(9360, 12600) << QSize(33 * 15, 7 * 15);
    QTest::newRow("grey") << grey << QSize() << QSize(75, 45);
    QTest::newRow("one dot") << dot << QSize() << QSize(15, 15);
}

// An image pasted from another program is kept as a PNG that gives back
// every pixel, shown at its size or, past the frame, fitted in it.
void tst_RichTextBox::pastedImageKeepsEveryPixel()
{
    QFETCH(QImage, image);
    QFETCH(QSize, frame);
    QFETCH(QSize, shown);
    RichTextBox box;
    // Rows with an invalid size set no frame at all, to test the box as it is without one.
    if (frame.isValid())
        box.setPictureFrame([frame] { return frame; });
    QGuiApplication::clipboard()->setImage(image);
    QVERIFY(box.Paste());
    QList<rtf::Picture> pictures;
    for (const rtf::Block &b : rtf::RtfReader::read(box.TextRTFBytes()).blocks)
        for (const rtf::Run &r : b.paragraph.runs)
            if (r.isPicture)
                pictures << r.picture;
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures[0].kind, QStringLiteral("pngblip"));
    // The pixel count is kept whole even when the picture is shown smaller; the frame changes just
    // the size in twips checked next.
    QCOMPARE(QSize(pictures[0].picw, pictures[0].pich), image.size());
    QCOMPARE(QSize(pictures[0].widthTwips(), pictures[0].heightTwips()), shown);
    // Both sides are turned to one format first, as QImage compares formats too and the PNG may
    // decode to another one than was pasted.
    const QImage back = rtf::RtfPicture::decode(pictures[0]).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(back, image.convertToFormat(QImage::Format_ARGB32));
}

TEGWELL_TEST_MAIN(tst_RichTextBox)
#include "tst_RichTextBox.moc"
