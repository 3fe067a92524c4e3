#include "estimate/DeskFixture.h"
#include "support/Bench.h"
#include "support/AppMain.h"

#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RtfReader.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/GridClicks.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QtTest>

// A template paragraph of any length is shown, made into a document, edited
// and saved whole: no paragraph break it never had, positions as stored.
class tst_LongParagraphs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writerShowsTheParagraphWhole_data();
    void writerShowsTheParagraphWhole();
    void documentMadeCarriesTheParagraphWhole();
    void designerEditsAndSavesTheSection_data();
    void designerEditsAndSavesTheSection();
    void typingInTheLongParagraphKeepsPace();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmHeadFoot *openDesigner(const QByteArray &file);
};

namespace {

// Words as a proposal holds them, without a paragraph break of its own.
QString paragraphOf(int length)
{
    static const QString words = QStringLiteral("Furnish and install drip edge and starter strip over the eaves; ");
    QString out;
    while (out.size() < length)
        out += words;
    out.truncate(length);
    return out;
}

const QByteArray kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Dear owner,\\par ";
const QByteArray kTail = "\\par Yours truly\\par\\pard xxEnd of Proposal \\par Invoice to the owner\\par xxEnd of Invoice\\par}";

QByteArray templateWith(const QString &paragraph)
{
    return kHead + paragraph.toLatin1() + kTail;
}

// The Proposal section as the box counts it.
QString proposalOf(const QString &paragraph)
{
    return QStringLiteral("Dear owner,\r\n") + paragraph + QStringLiteral("\r\nYours truly\r\n");
}

void addLengths()
{
    QTest::addColumn<int>("length");
    QTest::newRow("10,001 characters") << 10001;
    QTest::newRow("25,000 characters") << 25000;
}

// Its paragraphs as the file holds them.
QStringList paragraphsOf(const QByteArray &rtf)
{
    QStringList out;
    for (const rtf::Block &b : rtf::RtfReader::read(rtf).blocks)
        out << b.paragraph.plainText();
    return out;
}

// The box's positions of the paragraph, its end and what follows it.
void checkPositions(RichTextBox *box, const QString &paragraph)
{
    QCOMPARE(box->richDocument()->blockCount(), 4);
    QCOMPARE(box->ParagraphText(1), paragraph);
    const int after = 13 + int(paragraph.size()) + 2;
    QCOMPARE(box->Find(QStringLiteral("Yours truly"), 0, -1, RichTextBox::rtfNoHighlight), after);
    box->setSelStart(after - 2);
    box->setSelLength(2);
    QCOMPARE(box->SelText(), QStringLiteral("\r\n"));
    box->setSelStart(0);
}

void pickFromTheList(ComboBox *list, int index)
{
    list->showPopup();
    QAbstractItemView *view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QPoint at = view->visualRect(view->model()->index(index, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(list->ListIndex(), index);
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

frmHeadFoot *tst_LongParagraphs::openDesigner(const QByteArray &file)
{
    putFile(m_dir.filePath("Headings.rtf"), file);
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("the designer is not shown");
    pickFromTheList(w->cboHeader, 0);
    return w;
}

void tst_LongParagraphs::writerShowsTheParagraphWhole_data()
{
    addLengths();
}

void tst_LongParagraphs::writerShowsTheParagraphWhole()
{
    QFETCH(int, length);
    const QString paragraph = paragraphOf(length);
    putFile(m_dir.filePath("Headings.rtf"), templateWith(paragraph));
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->LoadHeadings(QStringLiteral("Proposal")));
    QCOMPARE(w->myrtf1->Text(), proposalOf(paragraph));
    checkPositions(w->myrtf1, paragraph);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_LongParagraphs::documentMadeCarriesTheParagraphWhole()
{
    DeskFixture fixture;
    gDataRoot = gMyPath;
    const QString paragraph = paragraphOf(25000);
    fixture.write(QStringLiteral("Headings.rtf"), templateWith(paragraph));
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    desk->ClearDocGrid();
    for (TextBox *t : {desk->txtFname, desk->txtLname, desk->txtAddress})
        QTest::keyClicks(t, QStringLiteral("Whitfield"));
    desk->Grid->setTextMatrix(13, 2, QStringLiteral("$12,480.00"));
    QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
    clickCell(desk->DocGrid, 1, 0);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    ScriptedPrompts prompts;
    clickCell(desk->DocGrid, 1, 4);
    QVERIFY(boxes.asked().isEmpty());
    frmRichText *writer = Forms::get<frmRichText>();
    QVERIFY(writer->isVisible());
    QCOMPARE(writer->myrtf1->Text(), proposalOf(paragraph));

    // Stored with the job as it was shown.
    writer->close();
    QCOMPARE(boxes.asked().size(), 1);
    const QString store = writer->rtbRoof->Text();
    QVERIFY(store.contains(QStringLiteral("Dear owner,\r\n") + paragraph + QStringLiteral("\r\nYours truly")));
}

void tst_LongParagraphs::designerEditsAndSavesTheSection_data()
{
    addLengths();
}

void tst_LongParagraphs::designerEditsAndSavesTheSection()
{
    QFETCH(int, length);
    const QString paragraph = paragraphOf(length);
    ScriptedMessageBoxes boxes;
    frmHeadFoot *w = openDesigner(templateWith(paragraph));
    RichTextBox *box = w->rftHeaderFooter;
    QCOMPARE(box->Text(), proposalOf(paragraph));
    checkPositions(box, paragraph);
    QVERIFY(!box->Locked());
    QVERIFY(w->cmdSave->isEnabled());
    QVERIFY(box->toolTip().isEmpty());

    // A word typed near the paragraph's end.
    const int at = 13 + length - 5;
    box->setFocus();
    box->setSelStart(at);
    QTest::keyClicks(box, QStringLiteral("new "));
    QString edited = paragraph;
    edited.insert(at - 13, QStringLiteral("new "));
    QCOMPARE(box->ParagraphText(1), edited);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());

    const QByteArray saved = fileBytes(m_dir.filePath("Headings.rtf"));
    QCOMPARE(saved, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                    "\\viewkind4\\uc1\\pard\\f0\\fs20 Dear owner,\\par\r\n"
                        + edited.toLatin1()
                        + "\\par\r\nYours truly\\par\r\nxxEnd of Proposal \\par\r\nInvoice to the owner\\par\r\n"
                          "xxEnd of Invoice\\par\r\n}\r\n");
    QCOMPARE(paragraphsOf(saved).mid(0, 3),
             QStringList({QStringLiteral("Dear owner,"), edited, QStringLiteral("Yours truly")}));

    // Shown again from the saved file: whole, as saved.
    pickFromTheList(w->cboHeader, 1);
    pickFromTheList(w->cboHeader, 0);
    QCOMPARE(box->Text(), proposalOf(edited));
}

// A key in the long paragraph lays that paragraph out again, so it costs
// what the paragraph's length costs; its floor is the same keys in the same
// text held as paragraphs of a line each. Typing must not grow with more
// than the paragraph (the whole section, or the square of its length).
void tst_LongParagraphs::typingInTheLongParagraphKeepsPace()
{
    const QString paragraph = paragraphOf(25000);
    QString lines;
    for (qsizetype i = 0; i < paragraph.size(); i += 100)
        lines += paragraph.mid(i, 100) + QStringLiteral("\\par ");
    ScriptedMessageBoxes boxes;
    const auto perKey = [&](const QByteArray &file) {
        frmHeadFoot *w = openDesigner(file);
        RichTextBox *box = w->rftHeaderFooter;
        box->setFocus();
        box->setSelStart(12000);
        double best = 1e9;
        const int rounds = benchSize(1, 20);
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            for (int r = 0; r < rounds; ++r)
                QTest::keyClicks(box, QStringLiteral("ridge cap "));
            best = std::min(best, t.nsecsElapsed() / (10.0 * rounds));
        }
        const bool typed = box->Text().contains(QStringLiteral("ridge cap ridge cap ridge cap ridge cap ridge cap "));
        unloadAllAnsweringNo();
        return typed ? best : -1.0;
    };
    const double floor = perKey(kHead + lines.toLatin1() + kTail);
    const double whole = perKey(templateWith(paragraph));
    QVERIFY(floor > 0 && whole > 0);
    // A busy machine makes the ratio noisy near 40; a layout of the whole
    // section or of the square of the length costs hundreds of times more.
    // Keys of a fraction of a millisecond on the wall: a benchmark's figure.
    BENCH_FIGURE(QStringLiteral("a key in a paragraph of 25,000 characters %1 ms against the same text in lines %2 ms")
                     .arg(whole / 1e6, 0, 'f', 3)
                     .arg(floor / 1e6, 0, 'f', 3),
                 whole / floor, 100);
}

TEGWELL_TEST_MAIN(tst_LongParagraphs)
#include "tst_LongParagraphs.moc"
