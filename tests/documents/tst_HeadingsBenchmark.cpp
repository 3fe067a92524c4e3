// A Headings.rtf whose first section is one paragraph of 100,000 to
// 2,000,000 characters, shown whole in the writer (a template) and in the
// designer (a picked section), and a key typed into it in the designer,
// against its floor: the same window with a paragraph of 10,000 characters,
// more than a screen holds. Qt lays a paragraph out whole, when shown and
// again at each key, so both grow with its length. Prints the figures side
// by side and asserts none: times vary with the machine and its load.
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/TempFiles.h"

#include <QElapsedTimer>
#include <QtTest>

class tst_HeadingsBenchmark : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void longParagraphAgainstAScreenful_data();
    void longParagraphAgainstAScreenful();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    qint64 writerMs(int length);
    struct Designer {
        qint64 showMs;
        double keyMs;
    };
    Designer designer(int length);
};

namespace {
// Words as a proposal holds them, without a paragraph break.
QByteArray paragraphOf(int length)
{
    static const QByteArray words = "Furnish and install 30 lb felt, drip edge, starter strip and "
                                    "architectural shingles over the whole roof; ";
    QByteArray text;
    text.reserve(length + words.size());
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

QByteArray headingsOf(int length)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 " + paragraphOf(length)
        + "\\par\\pard xxEnd of Proposal \\par Invoice to the owner\\par xxEnd of Invoice\\par}";
}

void paint(QWidget *w)
{
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->repaint();
}
} // namespace

void tst_HeadingsBenchmark::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
}

void tst_HeadingsBenchmark::cleanup()
{
    gDocWindowMayClose = true;
    Forms::unloadAll();
    gDocWindowMayClose = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
}

qint64 tst_HeadingsBenchmark::writerMs(int length)
{
    putFile(m_dir.filePath("Headings.rtf"), headingsOf(length));
    ScriptedMessageBoxes boxes;
    frmRichText *w = Forms::get<frmRichText>();
    w->show();
    paint(w);
    QElapsedTimer t;
    t.start();
    if (!w->LoadHeadings(QStringLiteral("Proposal")))
        qFatal("the writer did not load the template");
    paint(w);
    const qint64 ms = t.elapsed();
    if (w->myrtf1->Text().size() != length + 2 || !boxes.asked().isEmpty())
        qFatal("the writer shows something else");
    cleanup();
    return ms;
}

tst_HeadingsBenchmark::Designer tst_HeadingsBenchmark::designer(int length)
{
    putFile(m_dir.filePath("Headings.rtf"), headingsOf(length));
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QElapsedTimer t;
    t.start();
    frmHeadFoot *w = Forms::get<frmHeadFoot>();
    w->show();
    w->cboHeader->setListIndex(0);
    paint(w);
    const qint64 ms = t.elapsed();
    RichTextBox *box = w->rftHeaderFooter;
    if (box->Text().size() != length + 2 || !boxes.asked().isEmpty())
        qFatal("the designer shows something else");
    box->setFocus();
    box->setSelStart(length / 2);
    const QString keys = QStringLiteral("ridge cap ");
    t.restart();
    QTest::keyClicks(box, keys);
    const double keyMs = t.nsecsElapsed() / 1e6 / keys.size();
    cleanup();
    return {ms, keyMs};
}

void tst_HeadingsBenchmark::longParagraphAgainstAScreenful_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("100,000") << 100000;
    QTest::newRow("500,000") << 500000;
    QTest::newRow("2,000,000") << 2000000;
}

void tst_HeadingsBenchmark::longParagraphAgainstAScreenful()
{
    QFETCH(int, length);
    const qint64 writerFloor = writerMs(10000);
    const qint64 writer = writerMs(length);
    const Designer designerFloor = designer(10000);
    const Designer shown = designer(length);
    qInfo("one paragraph of %d characters: writer template %lld ms | floor, 10,000 characters %lld ms | "
          "designer section %lld ms | floor %lld ms | a key in it %.1f ms | floor %.1f ms",
          length, writer, writerFloor, shown.showMs, designerFloor.showMs, shown.keyMs, designerFloor.keyMs);
}

TEGWELL_TEST_MAIN(tst_HeadingsBenchmark)
#include "tst_HeadingsBenchmark.moc"
