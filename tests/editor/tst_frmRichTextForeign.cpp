// Documents made by other word processors reaching the writer by paste and
// by drop: both ways read them alike, and the program's own rich text keeps
// what was read.
#include "app/basNewFileName.h"
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/frmRichText.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/msgbox.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"

#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QtTest>

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(TEGWELL_FIXTURES "/rtf/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a page shows of each paragraph: its text, alignment and whether a
// new page starts with it.
QStringList paragraphsOf(const rtf::Document &d)
{
    QStringList out;
    for (const rtf::Block &b : d.blocks) {
        const rtf::ParaFormat &f = b.paragraph.format;
        out << QStringLiteral("%1|align %2%3")
                   .arg(b.paragraph.plainText())
                   .arg(int(f.align))
                   .arg(f.pageBreakBefore ? QStringLiteral("|new page") : QString());
    }
    return out;
}

} // namespace

class tst_frmRichTextForeign : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pasteAndDropReadAlike_data();
    void pasteAndDropReadAlike();
    void pasteOverATemplateKeepsItsOwnParagraphs_data();
    void pasteOverATemplateKeepsItsOwnParagraphs();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    frmRichText *w = nullptr;
    RichTextBox *box() const { return w->myrtf1; }
    void paste(const QByteArray &rtf, const QString &how)
    {
        QGuiApplication::clipboard()->setMimeData(Clipboard::richTextMime(rtf, QStringLiteral("plain")));
        box()->setFocus();
        if (how == QLatin1String("Edit menu"))
            QVERIFY(clickMenu(w, "xxxmnuEdit", "xxxmnuPaste"));
        else
            QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    }
    void drop(const QByteArray &rtf)
    {
        const QString path = m_dir.filePath(QStringLiteral("Dropped.rtf"));
        putFile(path, rtf);
        box()->setDataChanged(false);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        int effect = 1;
        emit box()->OLEDragDrop(&data, effect, 1, 0, 10, 10);
    }
};

void tst_frmRichTextForeign::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
    gAutoFlashDataUpdates = false;
    gPastePending = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gEditorFileName = QStringLiteral("Untitled");
    gDocumentType = QStringLiteral("Proposal");
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_frmRichTextForeign::cleanup()
{
    ScriptedMessageBoxes boxes;
    gDocChanged = gDocNeedsSaving = gParagraphsChanged = false;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
}

// Pasted into the empty writer and dropped on it, a document shows the
// same paragraphs; written as the writer writes it (the job's store, a
// saved file) and read again, the same still.
void tst_frmRichTextForeign::pasteAndDropReadAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cyrillic code page") << "codepages/cyrillic-1251.rtf" << "A: Смета на кровлю :Z";
    QTest::newRow("Japanese pairs") << "codepages/japanese-932.rtf" << "A: 見積書アソ表ｱ :Z";
    // The note follows the text with its mark.
    QTest::newRow("footnote") << "foreign/footnote.rtf"
                              << "The roof is 24 squares1 with two valleys.\r\nThank you.\r\n1 Measured on site by Ann.";
}

void tst_frmRichTextForeign::pasteAndDropReadAlike()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    const QByteArray rtf = fixture(file);
    QVERIFY(!rtf.isEmpty());
    ScriptedMessageBoxes boxes;
    box()->setText(QString());
    paste(rtf, QStringLiteral("Ctrl+V"));
    QCOMPARE(box()->Text(), text);
    const QStringList pasted = paragraphsOf(box()->TextModel());

    RichTextBox stored;
    stored.setTextRTFBytes(box()->TextRTFBytes());
    QCOMPARE(stored.Text(), text);

    drop(rtf);
    QCOMPARE(box()->Text(), text);
    QCOMPARE(paragraphsOf(box()->TextModel()), pasted);
    QVERIFY(boxes.asked().isEmpty());
}

// A new document shows its template, centred at its end; a document
// pasted over all of it keeps each paragraph's alignment and the break
// before each page, as the same file dropped does: one of three pages, and
// one of a single paragraph.
void tst_frmRichTextForeign::pasteOverATemplateKeepsItsOwnParagraphs_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    const QStringList threePages = {
        QStringLiteral("Roof Inspection Report|align 2"),
        QStringLiteral("First page: the ridge and the valleys.|align 0"),
        QStringLiteral("Second page, justified: flashing and gutters.|align 3|new page"),
        QStringLiteral("Signed on site|align 1"),
        QStringLiteral("Third page: photographs follow.|align 0|new page"),
    };
    const QStringList oneParagraph = {QStringLiteral("Signed on site, 12 May|align 1")};
    QTest::newRow("three pages, Ctrl+V") << "Ctrl+V" << "foreign/threepages.rtf" << threePages;
    QTest::newRow("three pages, Edit menu") << "Edit menu" << "foreign/threepages.rtf" << threePages;
    QTest::newRow("one paragraph, Ctrl+V") << "Ctrl+V" << "foreign/oneparagraph.rtf" << oneParagraph;
}

void tst_frmRichTextForeign::pasteOverATemplateKeepsItsOwnParagraphs()
{
    QFETCH(QString, how);
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    const QByteArray rtf = fixture(file);
    QVERIFY(!rtf.isEmpty());
    ScriptedMessageBoxes boxes;
    w->CleanRTF();
    QVERIFY(w->LoadHeadings(QStringLiteral("Proposal")));
    const int length = int(box()->Text().size());
    box()->setSelStart(length);
    QCOMPARE(box()->SelAlignment(), std::optional<int>(2));
    box()->setSelStart(0);
    box()->setSelLength(length);
    paste(rtf, how);
    QCOMPARE(paragraphsOf(box()->TextModel()), expected);
    drop(rtf);
    QCOMPARE(paragraphsOf(box()->TextModel()), expected);
    QVERIFY(boxes.asked().isEmpty());
}

TEGWELL_TEST_MAIN(tst_frmRichTextForeign)
#include "tst_frmRichTextForeign.moc"
