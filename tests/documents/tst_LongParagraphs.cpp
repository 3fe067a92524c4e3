#include "app/globals.h"
#include "documents/LongParagraphs.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"

#include <QtTest>

// A paragraph too long to lay out whole is shown cut into paragraphs:
// nothing of its text is lost, and the template file keeps what it held.
class tst_LongParagraphs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cutsKeepEveryCharacter_data();
    void cutsKeepEveryCharacter();
    void piecesReadAsOneParagraph();
    void writerShowsTheWholeTemplate();
    void designerShowsTheSectionLockedAndSavesNothing();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
};

namespace {
QByteArray words(int length)
{
    static const QByteArray text = "Furnish and install drip edge and starter strip over the eaves; ";
    QByteArray out;
    while (out.size() < length)
        out += text;
    out.truncate(length);
    return out;
}

QByteArray headingsWith(const QByteArray &paragraph)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 " + paragraph
        + "\\par\\pard xxEnd of Proposal \\par Invoice to the owner\\par xxEnd of Invoice\\par}";
}

QStringList paragraphsOf(const QByteArray &rtf)
{
    QStringList out;
    for (const rtf::Block &b : rtf::RtfReader::read(rtf).blocks)
        out << b.paragraph.plainText();
    return out;
}
} // namespace

void tst_LongParagraphs::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
}

void tst_LongParagraphs::cleanup()
{
    gDocWindowMayClose = true;
    unloadAllAnsweringNo();
    gDocWindowMayClose = false;
    m_clock.reset();
    m_screen.reset();
}

void tst_LongParagraphs::cutsKeepEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("within the bound: shown as it is")
        << QByteArray("{\\rtf1\\ansi Roof deck\\par Gutters\\par}") << QStringList();
    QTest::newRow("at the last blank")
        << QByteArray("{\\rtf1\\ansi aaaa bbbb cccc dddd eeee\\par}")
        << QStringList({"aaaa bbbb ", "cccc dddd ", "eeee"});
    QTest::newRow("no blank near the cut: at the bound")
        << QByteArray("{\\rtf1\\ansi abcdefghijklmnopqrstuvwxy\\par}")
        << QStringList({"abcdefghij", "klmnopqrst", "uvwxy"});
    QTest::newRow("cuts across runs of other formats")
        << QByteArray("{\\rtf1\\ansi aaaa {\\b bbbb cc}cc dddd\\par short\\par}")
        << QStringList({"aaaa bbbb ", "cccc dddd", "short"});
    QTest::newRow("a cut at a run's end")
        << QByteArray("{\\rtf1\\ansi aaaa bbbb {\\i cccc dddd }eeee\\par}")
        << QStringList({"aaaa bbbb ", "cccc dddd ", "eeee"});
}

void tst_LongParagraphs::cutsKeepEveryCharacter()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, pieces);
    const QByteArray cut = LongParagraphs::cutForShowing(rtf, 10);
    if (pieces.isEmpty()) {
        QVERIFY(cut.isEmpty());
        return;
    }
    QCOMPARE(paragraphsOf(cut), pieces);
    for (const QString &p : pieces)
        QVERIFY(p.size() <= 10);
}

void tst_LongParagraphs::piecesReadAsOneParagraph()
{
    const QByteArray rtf = "{\\rtf1\\ansi\\pard\\fi-360\\li720\\sb120\\sa240 aaaa {\\b bbbb} cccc dddd\\par}";
    const rtf::Document doc = rtf::RtfReader::read(LongParagraphs::cutForShowing(rtf, 10));
    QCOMPARE(doc.blocks.size(), 2);
    const rtf::ParaFormat first = doc.blocks[0].paragraph.format, second = doc.blocks[1].paragraph.format;
    QCOMPARE(first.fi, -360);
    QCOMPARE(first.sb, 120);
    QCOMPARE(first.sa, 0);
    QCOMPARE(second.fi, 0);
    QCOMPARE(second.sb, 0);
    QCOMPARE(second.sa, 240);
    QCOMPARE(second.li, 720);
    QVERIFY(doc.blocks[0].paragraph.runs[1].format.bold);
}

void tst_LongParagraphs::writerShowsTheWholeTemplate()
{
    const QByteArray paragraph = words(25000);
    putFile(m_dir.filePath("Headings.rtf"), headingsWith(paragraph));
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->LoadHeadings(QStringLiteral("Proposal")));
    QStringList shown = w->myrtf1->Text().split(QStringLiteral("\r\n"));
    if (shown.last().isEmpty()) // the section's own paragraph end
        shown.removeLast();
    QCOMPARE(shown.size(), 3);
    for (const QString &p : shown) {
        QVERIFY(p.size() <= LongParagraphs::kBound);
        QVERIFY(p.size() >= LongParagraphs::kBound * 9 / 10 || &p == &shown.last());
    }
    QVERIFY(shown[0].endsWith(u' '));
    QCOMPARE(shown.join(QString()), QString::fromLatin1(paragraph));
    QVERIFY(boxes.asked().isEmpty());
}

void tst_LongParagraphs::designerShowsTheSectionLockedAndSavesNothing()
{
    const QByteArray file = headingsWith(words(25000));
    putFile(m_dir.filePath("Headings.rtf"), file);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::Yes});
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->cboHeader->setListIndex(0);
    RichTextBox *box = w->rftHeaderFooter;
    QCOMPARE(box->Text().remove(QStringLiteral("\r\n")), QString::fromLatin1(words(25000)));
    QVERIFY(box->Locked());
    QVERIFY(!w->cmdSave->isEnabled());
    QVERIFY(box->toolTip().contains(QStringLiteral("too long to edit here")));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QVERIFY(!box->Text().contains(QStringLiteral("xyz")));
    w->cmdSave_Click();
    QCOMPARE(fileBytes(m_dir.filePath("Headings.rtf")), file);

    // Another section is edited and saved as usual, the long one kept whole.
    w->cboHeader->setListIndex(1);
    QVERIFY(!box->Locked());
    QVERIFY(w->cmdSave->isEnabled());
    QVERIFY(box->toolTip().isEmpty());
    box->setSelStart(0);
    box->setSelText(QStringLiteral("Dear "));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    const QStringList saved = paragraphsOf(fileBytes(m_dir.filePath("Headings.rtf")));
    QCOMPARE(saved.first(), QString::fromLatin1(words(25000)));
    QVERIFY(saved.contains(QStringLiteral("Dear Invoice to the owner")));

    // Closed with the long section shown: nothing more is written.
    w->cboHeader->setListIndex(0);
    const QByteArray before = fileBytes(m_dir.filePath("Headings.rtf"));
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(fileBytes(m_dir.filePath("Headings.rtf")), before);
}

QTEST_MAIN(tst_LongParagraphs)
#include "tst_LongParagraphs.moc"
