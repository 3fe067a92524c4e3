/*
 * Types into the two editor windows, presses a menu shortcut or a short run of them, and compares
 * the editor's state afterwards with one expected string. The data slot crosses fourteen key rows
 * with both editors, the test slot drives the window, and stateOf folds text, selection, look,
 * painter flag and message count into that string. A key that acted twice shows there: bold
 * switched on and off again would read ----0 instead of B---0. init and cleanup run around each
 * row, so a row does not inherit another's windows or clipboard.
 */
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
#include "support/UnloadAll.h"
#include "capture/FakeScreen.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

// The keys the editors' menus show, pressed in the text of a shown window
// as a user presses them: each acts once per press.
class tst_EditorKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuKeysActOncePerPress_data();
    void menuKeysActOncePerPress();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
};

namespace {

// What a key can change: the text, the selection, the selection's look, the
// painter and the boxes asked.
QString stateOf(EditorFrame *w, RichTextBox *box, int asked)
{
    // Stays empty without a selection, so a bare caret gives two spaces before the count, as in
    // "Roof [4,0]  0". With one, four letter places come first and the offset follows unseparated:
    // four dashes and 55 make ----55, four dashes and -55 make -----55.
    QString look;
    if (box->SelLength() > 0) {
        // A property that reports no value reads as a dash here, the same as one that is off.
        look += box->SelBold().value_or(false) ? QLatin1Char('B') : QLatin1Char('-');
        look += box->SelItalic().value_or(false) ? QLatin1Char('I') : QLatin1Char('-');
        look += box->SelUnderline().value_or(false) ? QLatin1Char('U') : QLatin1Char('-');
        look += box->SelStrikeThru().value_or(false) ? QLatin1Char('S') : QLatin1Char('-');
        look += QString::number(box->SelCharOffset().value_or(0));
    }
    return QStringLiteral("%1 [%2,%3] %4%5 %6")
        .arg(box->Text())
        .arg(box->SelStart())
        .arg(box->SelLength())
        .arg(look, w->mPainterOn ? QStringLiteral(" painter") : QString())
        .arg(asked);
}

} // namespace

void tst_EditorKeys::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gPastePending = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gDocumentType = QStringLiteral("Proposal");
    gEditorFileName = QStringLiteral("Untitled");
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    // The paste rows must find what the row itself cut or copied, and the clipboard outlives the
    // windows of an earlier row.
    QApplication::clipboard()->clear();
}

void tst_EditorKeys::cleanup()
{
    // The windows unload first, while the fake screen they were opened on is still in place.
    unloadAllAnsweringNo();
    m_screen.reset();
}

void tst_EditorKeys::menuKeysActOncePerPress_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    struct Row {
        const char *name, *typed;
        int selStart, selLength;
        const char *keys, *expected;
    };
    // One Ctrl+Z takes back the four typed letters together and a second one restores them, so
    // undo and redo share the key. The spell check row expects one box asked, hence its final 1.
    const Row rows[] = {
        {"undo", "Roof", 4, 0, "Ctrl+Z", " [0,0]  0"},
        {"undo, then redo", "Roof", 4, 0, "Ctrl+Z, Ctrl+Z", "Roof [4,0]  0"},
        {"cut, then paste", "Roof", 0, 4, "Ctrl+X, Ctrl+V", "Roof [4,0]  0"},
        {"copy, then paste at the end", "Roof", 0, 4, "Ctrl+C, End, Ctrl+V", "RoofRoof [8,0]  0"},
        {"delete", "Roof", 0, 0, "Del", "oof [0,0]  0"},
        {"select all", "Roof", 4, 0, "Ctrl+A", "Roof [0,4] ----0 0"},
        {"bold", "Roof", 0, 4, "Ctrl+B", "Roof [0,4] B---0 0"},
        {"italic", "Roof", 0, 4, "Ctrl+I", "Roof [0,4] -I--0 0"},
        {"underline", "Roof", 0, 4, "Ctrl+U", "Roof [0,4] --U-0 0"},
        {"strikethrough", "Roof", 0, 4, "Ctrl+Y", "Roof [0,4] ---S0 0"},
        {"superscript", "Roof", 0, 4, "Shift+F7", "Roof [0,4] ----55 0"},
        {"subscript", "Roof", 0, 4, "Shift+F8", "Roof [0,4] -----55 0"},
        {"format painter", "Roof", 4, 0, "Ctrl+F", "Roof [4,0]  painter 0"},
        {"spell check of one letter", "R", 1, 0, "F7", "R [1,0]  1"},
    };
    for (const char *editor : {"frmHeadFoot", "frmRichText"})
        for (const Row &r : rows)
            QTest::addRow("%s %s", editor, r.name)
                << editor << r.typed << r.selStart << r.selLength << r.keys << r.expected;
}

void tst_EditorKeys::menuKeysActOncePerPress()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    EditorFrame *w = nullptr;
    RichTextBox *box = nullptr;
    if (editor == QLatin1String("frmHeadFoot")) {
        auto *designer = Forms::get<frmHeadFoot>();
        w = designer;
        box = designer->rftHeaderFooter;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // An entry is chosen before the text is emptied, so whatever the choice leaves in the box
        // cannot stand in front of the typed letters.
        designer->cboHeader->setListIndex(0);
        box->setText(QString());
    } else {
        auto *writer = Forms::get<frmRichText>();
        w = writer;
        box = writer->myrtf1;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    w->activateWindow();
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    box->setSelBold(false); // plain text, whatever the window's typing font
    QTest::keyClicks(QApplication::focusWidget(), typed);
    box->setSelStart(selStart);
    box->setSelLength(selLength);
    // Created after the typing and selecting, so the count covers the boxes asked by the keys
    // under test.
    ScriptedMessageBoxes boxes;
    // QKeySequence splits the string at its commas into at most four chords; "Ctrl+C, End, Ctrl+V"
    // gives three. The focused widget is looked up anew for each press, because an earlier key may
    // have moved the focus.
    const QKeySequence sequence(keys);
    for (int i = 0; i < sequence.count(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), sequence[i].key(), sequence[i].keyboardModifiers());
        QCoreApplication::processEvents(); // keys the window sends on arrive
    }
    QCOMPARE(stateOf(w, box, int(boxes.asked().size())), expected);
}

TEGWELL_TEST_MAIN(tst_EditorKeys)
#include "tst_EditorKeys.moc"
