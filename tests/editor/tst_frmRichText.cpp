/*
 * Works the frmRichText writer as a user would, by keys, menus, buttons and dropped files, and
 * checks its text, its files and the questions it asks. The writer shares its state with the rest
 * of the program through globals for the open document, its file name and its change flags, so
 * init resets them before the window is fetched and cleanup clears them before it is unloaded.
 * Scripted message boxes and dialogs stand in for the user: they answer in the order given and
 * record what was asked. A script must exist before the action that asks, and its count proves
 * that nothing further was asked.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "documents/LibraryFile.h"
#include "editor/frmRichText.h"
#include "editor/frmSymbols.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PasteGuard.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "support/LocalEmailKey.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "support/TypeLetters.h"
#include "support/EncodedText.h"

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QStringEncoder>
#include <QtTest>

class tst_frmRichText : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menusAndBarsAsDesigned();
    void everyButtonShowsAPicture();
    void mainAsksOnlyAboutChanges_data();
    void mainAsksOnlyAboutChanges();
    void sizeBoxShowsAndTakesAnySize_data();
    void sizeBoxShowsAndTakesAnySize();
    void escapeActsOnlyWhenTheWriterHasTheKey_data();
    void escapeActsOnlyWhenTheWriterHasTheKey();
    void typingSetsTheDocumentFlags();
    void refusedKeysLeaveNothingToAskAbout();
    void localEmailWithoutMailProgramSaysSo();
    void oversizedPasteIsRefusedAndChangesNothing_data();
    void oversizedPasteIsRefusedAndChangesNothing();
    void pictureCountsAsOneCharacter();
    void largePasteShowsTheBusyPointer();
    void symbolsMenuOpensSymbolsOnce();
    void underlineTypingWritesOverTheBlanks();
    void underlineTypingOffPushesTheLine();
    void f5NeverReachesTheBox();
    void ctrlASelectsAllAsTheMenuShows();
    void configreUnderline_data();
    void configreUnderline();
    void countWords_data();
    void countWords();
    void dropLoadsDocuments_data();
    void dropLoadsDocuments();
    void dropOfAChangedDocumentAsksFirst();
    void dropOfAPhotoInsertsIt();
    void insertLeavesNoBalloonOverTheWriter();
    void textFileKeepsTheLettersTyped_data();
    void textFileKeepsTheLettersTyped();
    void textFileIsSavedInItsOwnEncoding_data();
    void textFileIsSavedInItsOwnEncoding();
    void dropOfALogFileAppendsTheTime();
    void openedFileChangedElsewhereAsksBeforeTheSave_data();
    void openedFileChangedElsewhereAsksBeforeTheSave();
    void saveCurrentFileWritesRtfOrText();
    void saveFailuresAreSaid();
    void saveAsAddsTheExtension();
    void clearFormattingLeavesPlainArial();
    void swatchAndColourDialog();
    void captureMenusKeepOneChoice();
    void layoutStacksThePanel();
    void selectionEnablesCommandsAndLeavesTabMarkers();
    void caretQueries();
    void emailNeedsADocument();
    void fileProperties();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    // Forms owns the window. Some tests let it be closed and deleted, after which this pointer
    // must not be used until it is fetched again.
    frmRichText *w = nullptr;
    RichTextBox *box() const { return w->myrtf1; }
    QAction *item(const char *name) const { return w->findChild<QAction *>(QLatin1String(name)); }
    // Sends the box's drop signal directly with one local file, without a real drag. The point 10,
    // 10 lies near the top left corner, so what is inserted at the drop point lands at the start
    // of the text.
    void drop(const QString &path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        int effect = 1;
        emit box()->OLEDragDrop(&data, effect, 1, 0, 10, 10);
    }
    // Underlined blanks after a plain label, the caret at a place in them.
    void underlinedBlanks(const QString &label, int blanks, const QString &tail)
    {
        box()->setText(label + QString(blanks, QLatin1Char(' ')) + tail);
        box()->setSelStart(static_cast<int>(label.size()));
        box()->setSelLength(blanks);
        box()->setSelUnderline(true);
        box()->setSelLength(0);
    }
    // Gives one letter per character of the text, "u" for underlined and "." for plain, with both
    // characters of a line break counted. It selects each character in turn, so the caret is moved
    // and a caller must set it again before typing.
    QString underlineMap() const
    {
        QString map;
        for (int i = 0; i < box()->Text().size(); ++i) {
            box()->setSelStart(i);
            box()->setSelLength(1);
            map += box()->SelUnderline().value_or(false) ? QLatin1Char('u') : QLatin1Char('.');
        }
        return map;
    }
};

void tst_frmRichText::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    gAutoFlashDataUpdates = false;
    gPastePending = false;
    // These flags decide whether closing the writer or dropping a file asks to save. They are
    // globals and would carry over from the test before, so they are cleared before the window is
    // made.
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    gDocWindowMayClose = false;
    gLastSaveSucceeded = false;
    gFixedWidthFontName.clear();
    gFixedWidthFontSize = 0;
    gEditorFileName = QStringLiteral("Untitled");
    gDocumentType = QStringLiteral("Proposal");
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_frmRichText::cleanup()
{
    ScriptedMessageBoxes boxes;
    // With the flags cleared first, unloading the writer has no change to ask about. The script
    // stands by so that a question would not wait for a user, and the deferred deletes run before
    // the simulated screen goes.
    gDocChanged = gDocNeedsSaving = gParagraphsChanged = false;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_screen.reset();
}

void tst_frmRichText::menusAndBarsAsDesigned()
{
    const std::pair<const char *, const char *> captions[] = {
        {"xxmnuMain", "Main "},
        {"xxxmnuPrintPreview", "Print preview"},
        {"xxMnuEmailDocument", "Email Document"},
        {"xxxmnuSend", "Local Email"},
        {"xxxmnuExit", "Exit                                                   Esc"},
        {"xxxmnuUndo", "Undo-Redo             Ctrl+Z     "},
        {"mnuCalc", "Calculator"},
        {"xxmnuInsertDate", "Calendar"},
        {"xxmnuInsertPic", "Insert a picture"},
        {"xxxmnuTable", "Insert Table"},
        {"xxxmnuTimeDate", "Date and Time..."},
        {"mnuAttributes(0)", "Text Color"},
        {"mnuAttributes(5)", "Strikethru"},
        {"xxxmnuHighlight", "Highligh Color"},
        {"xxmnuUnderlineTyping", "Underline Typing"},
        {"xxxmnuHelp(0)", "Open Help"},
    };
    // Captions are compared character for character, padding blanks and spelling included, since
    // some of them carry their shortcut as text.
    for (const auto &[name, caption] : captions) {
        QVERIFY2(item(name), name);
        QCOMPARE(item(name)->text(), QString::fromUtf8(caption));
    }
    QCOMPARE(item("xxMnuEmailDocument")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QCOMPARE(item("xxmnuInsertDate")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    QCOMPARE(item("xxmnuUnderlineTyping")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F1));
    QCOMPARE(item("mnuAttributes(0)")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QVERIFY(item("mnuCalc")->isEnabled());
    // No mail command until the mail window is there to take the document.
    QVERIFY(!item("xxMnuEmailDocument")->isEnabled());
    QVERIFY(!w->cmdToolButton[28]->isEnabled());
    QVERIFY(!item("xxmnuTextPicture")->isVisible() && !item("xxmnuInsertMarkers")->isVisible());
    // The thirty button numbers fall into three groups: fifteen on the toolbar, ten on the format
    // bar and five with no button. Code that walks the array has to expect the empty places.
    for (int index : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 16, 28, 29})
        QCOMPARE(w->cmdToolButton[index]->parentWidget(), static_cast<QWidget *>(w->picToolbar));
    for (int index : {5, 19, 20, 21, 22, 23, 24, 25, 26, 27})
        QCOMPARE(w->cmdToolButton[index]->parentWidget(), static_cast<QWidget *>(w->picFormatbar));
    for (int index : {13, 14, 15, 17, 18})
        QVERIFY(!w->cmdToolButton[index]);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Tegwell"));
    // Exit asks what the close box asks, then only hides: the document waits.
    QTest::keyClicks(box(), QStringLiteral("Kept"));
    // A QPointer turns null when its window is deleted, so it tells a hidden writer from a
    // destroyed one. With no document open, the text counts as a new paragraph, which the title of
    // the question shows.
    QPointer<frmRichText> guard(w);
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        item("xxxmnuExit")->trigger();
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save as a New Paragraph?"));
    }
    QVERIFY(guard && !w->isVisible());
    QCOMPARE(box()->Text(), QStringLiteral("Kept"));
}

void tst_frmRichText::everyButtonShowsAPicture()
{
    int buttons = 0;
    for (ClikpadButton *b : w->cmdToolButton) {
        if (!b)
            continue;
        ++buttons;
        QVERIFY2(!b->Picture().isNull(), qPrintable(b->objectName()));
        QVERIFY2(b->Caption().isEmpty(), qPrintable(b->objectName() + QStringLiteral(": ") + b->Caption()));
        QVERIFY2(!b->ToolTipText().isEmpty(), qPrintable(b->objectName()));
        // The picture fits its button.
        QVERIFY(b->iconSize().height() < b->height() && b->iconSize().width() < b->width());
    }
    // The count guards the loop above, which skips empty places and would pass on an empty array.
    // It agrees with the fifteen toolbar and ten format bar buttons.
    QCOMPARE(buttons, 25);
    // Worded as the costing windows word their way back to the estimate.
    QCOMPARE(w->cmdToolButton[0]->ToolTipText(), QStringLiteral("Back to main form"));
    QCOMPARE(w->cmdToolButton[10]->ToolTipText(), QStringLiteral("Calendar"));
    QCOMPARE(w->cmdToolButton[19]->ToolTipText(), QStringLiteral("Bold text"));
}

void tst_frmRichText::mainAsksOnlyAboutChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closed");
    // Each row gives the answer to the first question, the number of boxes expected and whether
    // the window is gone afterwards. The 0 here is never used as an answer, since nothing is
    // asked.
    QTest::newRow("nothing changed") << false << 0 << 0 << true;
    QTest::newRow("cancel keeps it") << true << int(MsgBoxResult::Cancel) << 1 << false;
    QTest::newRow("no closes at once") << true << int(MsgBoxResult::No) << 1 << true;
    // The job has no customer yet, so its save fails and says why.
    QTest::newRow("yes, store failed") << true << int(MsgBoxResult::Yes) << 2 << false;
}

void tst_frmRichText::mainAsksOnlyAboutChanges()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    gDocumentOpen = true;
    gDocChanged = changed;
    QPointer<frmRichText> guard(w);
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    // Closing leaves the deletion to the event loop. Running the deferred deletes here makes the
    // guard show at once whether the writer was closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), questions);
    if (questions) {
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this Proposal ?"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Tegwell"));
    }
    QCOMPARE(guard.isNull(), closed);
    // No means the changes are given up, so the flag must be down as well. Otherwise a later close
    // would ask about the same changes again.
    if (answer == int(MsgBoxResult::No))
        QVERIFY(!gDocChanged);
}

void tst_frmRichText::sizeBoxShowsAndTakesAnySize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("applied");
    QTest::newRow("12.5") << 12.5 << "12.5" << "9" << 9.0;
    QTest::newRow("13, not in the list") << 13.0 << "13" << "17.5" << 17.5;
    QTest::newRow("12, in the list") << 12.0 << "12" << "15" << 15.0;
    // The prefix of an entry ("1" of "10") is taken as it is typed.
    QTest::newRow("a prefix stays itself") << 10.0 << "10" << "1" << 1.0;
    // Text that is no number leaves the selection at its size, and the size box goes back to
    // showing it.
    QTest::newRow("no number keeps the size") << 11.0 << "11" << "big" << 11.0;
}

void tst_frmRichText::sizeBoxShowsAndTakesAnySize()
{
    QFETCH(double, size);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(double, applied);
    box()->setText(QStringLiteral("Roof over the porch"));
    box()->setSelStart(0);
    box()->setSelLength(4);
    box()->setSelFontSize(size);
    box()->setFocus();
    // Home and Right put the caret inside the word that was given the size, which makes the format
    // bar read it. Selecting by keys afterwards covers two letters of that word, so the selection
    // has one size to report.
    QTest::keyClick(box(), Qt::Key_Home);
    QTest::keyClick(box(), Qt::Key_Right);
    QCOMPARE(w->cboSize->Text(), shown);
    QTest::keyClick(box(), Qt::Key_Home);
    QTest::keyClick(box(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(box(), Qt::Key_Right, Qt::ShiftModifier);
    w->cboSize->setFocus();
    w->cboSize->lineEdit()->selectAll();
    QTest::keyClicks(w->cboSize->lineEdit(), typed);
    // Enter applies the typed size to the selection, although the focus is in the size box by
    // then. The box then shows the size in the editor's own wording, so 9.0 reads as "9".
    QTest::keyClick(w->cboSize->lineEdit(), Qt::Key_Return);
    QCOMPARE(box()->SelFontSize(), std::optional<double>(applied));
    QCOMPARE(w->cboSize->Text(), EditorFrame::sizeText(applied));
    QCOMPARE(w->cboSize->ListCount(), 19); // Enter adds no entry
}

void tst_frmRichText::escapeActsOnlyWhenTheWriterHasTheKey_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("questions");
    QTest::newRow("in the text") << "box" << 1;
    QTest::newRow("on an open menu") << "menu" << 0;
    QTest::newRow("on an open drop-down") << "drop-down" << 0;
    QTest::newRow("in the Tabs dialog") << "Tabs" << 0;
    QTest::newRow("in the Paragraph dialog") << "Paragraph" << 0;
}

// The press goes to whatever has the keys; its release, once a menu or a
// dialog has closed, reaches the writer's text.
void tst_frmRichText::escapeActsOnlyWhenTheWriterHasTheKey()
{
    QFETCH(QString, where);
    QFETCH(int, questions);
    gDocumentOpen = true;
    // An unsaved document makes Esc in the text lead to a question, so a count of 0 in the other
    // rows shows that the key did not act on the writer. Cancel keeps the window open in the one
    // row that asks.
    gDocNeedsSaving = true;
    w->activateWindow();
    box()->setFocus();
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    if (where == QLatin1String("box")) {
        QTest::keyPress(box(), Qt::Key_Escape);
    } else if (where == QLatin1String("menu")) {
        QMenu *popup = nullptr;
        // The menu is found through its Tabs entry: among the objects the action belongs to, the
        // QMenu is the one to pop up.
        for (QObject *o : item("xxxmnuTabs")->associatedObjects())
            if (auto *m = qobject_cast<QMenu *>(o))
                popup = m;
        QVERIFY(popup);
        popup->popup(w->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyPress(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
    } else if (where == QLatin1String("drop-down")) {
        w->cboFont->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyPress(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else {
        bool pressed = false;
        // Triggering the entry does not return while the dialog is open, so the key press is
        // queued first and runs inside the dialog's own event loop. The flag proves that a dialog
        // was really there.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            pressed = true;
            QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
            QTest::keyPress(focus, Qt::Key_Escape);
            if (dialog->isVisible()) // a dialog that ignores Esc must not hang the test
                static_cast<QDialog *>(dialog)->reject();
        });
        item(where == QLatin1String("Tabs") ? "xxxmnuTabs" : "xxxmnuParagraph")->trigger();
        QVERIFY(pressed);
    }
    // The release goes to the text in each row, as it would once a popup has closed. The writer
    // must ask only when the press reached it too, so a release on its own does nothing.
    QTest::keyRelease(box(), Qt::Key_Escape);
    QCOMPARE(boxes.asked().size(), questions);
    // Esc is File > Exit: the close box's question.
    if (questions)
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save this new Proposal?"));
}

namespace {
// Rich text of about the given size: plain paragraphs, as another program copies them.
QByteArray rtfOfSize(qint64 bytes)
{
    QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    const QByteArray line("Tear off one layer and haul it away, then lay new felt.\\par\r\n");
    rtf.reserve(bytes + line.size());
    while (rtf.size() < bytes)
        rtf += line;
    return rtf + '}';
}
} // namespace

void tst_frmRichText::oversizedPasteIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<bool>("fullDocument");
    // Three ways to paste, each with rich and plain text and with both reasons for refusal, give
    // twelve rows. It shows that the limit holds for each way in and not for one key alone.
    for (const char *how : {"Ctrl+V", "Edit menu", "toolbar"})
        for (const bool rich : {true, false}) {
            const char *kind = rich ? "rich text" : "plain text";
            QTest::addRow("%s, %s, more than a document holds", how, kind) << QString::fromLatin1(how) << rich << false;
            QTest::addRow("%s, %s, a little into a full document", how, kind) << QString::fromLatin1(how) << rich << true;
        }
}

// Refused by the document the paste would make, not by the paste alone.
void tst_frmRichText::oversizedPasteIsRefusedAndChangesNothing()
{
    QFETCH(QString, how);
    QFETCH(bool, rich);
    QFETCH(bool, fullDocument);
    const QString kept = QStringLiteral("Dear customer");
    // The full document is filled to 100 characters below the limit: the 13 of "Dear customer"
    // plus the x's.
    box()->setText(fullDocument ? kept + QString(PasteGuard::kMaxChars - kept.size() - 100, QLatin1Char('x')) : kept);
    box()->setSelStart(4);
    const QString before = box()->TextRTF();
    // The large paste is a quarter above the limit in bytes. As rich text it is still too long
    // once the markup is gone, because 1.25 * 55 / 61 is about 1.13. The small one brings some 900
    // characters where 100 are free.
    const QByteArray pasted = rtfOfSize(fullDocument ? 1024 : PasteGuard::kMaxChars * 5 / 4);
    QGuiApplication::clipboard()->setMimeData(rich ? Clipboard::richTextMime(pasted, QStringLiteral("x"))
                                                   : [&] {
                                                         // The clipboard takes ownership of this object, so
                                                         // it is not deleted here.
                                                         auto *m = new QMimeData;
                                                         m->setText(QString::fromLatin1(pasted));
                                                         return m;
                                                     }());
    ScriptedMessageBoxes boxes;
    box()->setFocus();
    if (how == QLatin1String("Ctrl+V"))
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    else if (how == QLatin1String("Edit menu"))
        QVERIFY(clickMenu(w, "xxxmnuEdit", "xxxmnuPaste"));
    else
        QTest::mouseClick(w->cmdToolButton[2], Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked().first().prompt, QStringLiteral("This box holds at most 500,000 characters: the pasted "
                                                          "text does not fit.\r\nNothing was changed."));
    QCOMPARE(box()->TextRTF(), before);
    // The next edit is only itself, not the refused paste coming late.
    box()->setFocus();
    // The caret is still behind "Dear", so the letter gives "Dearr". This also shows that the
    // refusal left the position alone, and that a document near its limit still takes one more
    // letter.
    QTest::keyClicks(box(), QStringLiteral("r"));
    QVERIFY(box()->Text().startsWith(QStringLiteral("Dearr customer")));
    QCOMPARE(boxes.asked().size(), 1);
}

// A picture is one character, however much rich text it takes: a copied
// logo goes into a document that has room for one more character.
void tst_frmRichText::pictureCountsAsOneCharacter()
{
    QImage logo(600, 400, QImage::Format_RGB32);
    // A fixed seed gives the same picture on each run. Noise hardly compresses, so the copied rich
    // text stays longer than the character limit, which the check below makes sure of before the
    // real test starts.
    QRandomGenerator noise(7); // a photograph: no smaller packed
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, noise.generate());
    // A separate box turns the image into rich text: the image is pasted, selected as one
    // character and copied, so the clipboard then holds what another rich text box would offer.
    RichTextBox source;
    source.setText(QString());
    QGuiApplication::clipboard()->setImage(logo);
    source.Paste();
    source.setSelStart(0);
    source.setSelLength(1);
    source.Copy();
    const QByteArray rtf = Clipboard::rtfOf(QGuiApplication::clipboard()->mimeData());
    QVERIFY2(rtf.size() > PasteGuard::kMaxChars, qPrintable(QString::number(rtf.size())));
    // Ten characters are left free. The paste must add exactly one, although its markup alone has
    // more bytes than the whole limit.
    box()->setText(QString(PasteGuard::kMaxChars - 10, QLatin1Char('x')));
    box()->setSelStart(0);
    ScriptedMessageBoxes boxes;
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(box()->Text().size(), PasteGuard::kMaxChars - 10 + 1);
}

void tst_frmRichText::largePasteShowsTheBusyPointer()
{
    box()->setText(QString());
    // Large but still allowed: 512 * 1024 bytes hold 8,595 lines, and at 55 letters and a
    // two-character break that makes 489,915 characters, below the 500,000 named in the refusal
    // text.
    QGuiApplication::clipboard()->setMimeData(Clipboard::richTextMime(rtfOfSize(512 * 1024), QStringLiteral("x")));
    bool busy = false;
    // The pointer is sampled while the paste is under way, through the box's change signal, since
    // it is back to normal once the key call returns. The connection is cut afterwards because the
    // lambda refers to a local variable.
    const QMetaObject::Connection c = connect(box(), &RichTextBox::Change, this, [&] {
        busy = busy || (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    ScriptedMessageBoxes boxes;
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
    disconnect(c);
    QVERIFY(boxes.asked().isEmpty());
    QVERIFY(busy);
    // No override pointer may be left behind, or the whole program would go on looking busy.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(box()->Text().startsWith(QLatin1String("Tear off one layer")));
}

void tst_frmRichText::symbolsMenuOpensSymbolsOnce()
{
    // The writer takes the frame's Symbols item over: one window per click, not one from each side.
    QVERIFY(!Forms::find(QStringLiteral("frmSymbols")));
    int opened = 0;
    // The timer fires inside the dialog's own event loop and closes each Symbols window it finds.
    // A second one opened after the first would thus be closed and counted too, instead of
    // blocking the test.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<frmSymbols *>(QApplication::activeModalWidget())) {
            ++opened;
            d->close();
        }
    });
    closer.start(0);
    ScriptedMessageBoxes boxes;
    item("xxxmnuCharMap")->trigger();
    closer.stop();
    QCOMPARE(opened, 1);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_frmRichText::typingSetsTheDocumentFlags()
{
    // With no document text marked as changed, typing counts as work on a paragraph and leaves the
    // document flag alone. Once gDocTextChanged is set, the next key raises gDocChanged as well.
    QTest::keyClicks(box(), QStringLiteral("Roof"));
    QVERIFY(gParagraphsChanged);
    QVERIFY(!gDocChanged);
    gDocTextChanged = true;
    QTest::keyClicks(box(), QStringLiteral("s"));
    QVERIFY(gDocChanged);
    QCOMPARE(box()->Text(), QStringLiteral("Roofs"));
    // Typed text takes the format bar's font.
    w->cboFont->setText(QStringLiteral("Times New Roman"));
    box()->setFocus();
    QTest::keyClicks(box(), QStringLiteral("x"));
    // "Roofs" takes places 0 to 4, so the new "x" is at 5, and it alone is checked for the font.
    box()->setSelStart(5);
    box()->setSelLength(1);
    QCOMPARE(box()->SelFontName().value_or(QString()), QStringLiteral("Times New Roman"));
    QVERIFY(w->cmdToolButton[9]->isEnabled());
}

void tst_frmRichText::underlineTypingWritesOverTheBlanks()
{
    w->xxmnuUnderlineTyping->trigger();
    QVERIFY(w->xxmnuUnderlineTyping->isChecked());
    gFixedWidthFontName = QStringLiteral("Courier New");
    gFixedWidthFontSize = 10;
    underlinedBlanks(QStringLiteral("Name: "), 8, QStringLiteral("\r\nDate"));
    // The blanks lie at 6 to 13 and the caret is behind the first, so seven are left to write
    // over. The name has 14 letters: seven replace blanks and seven are inserted before the line
    // break.
    box()->setSelStart(7);
    QTest::keyClicks(box(), QStringLiteral("Dana Whitfield"));
    // The blanks are used up one by one; the paragraph break stays, the
    // rest of the name pushes on.
    QCOMPARE(box()->Text(), QStringLiteral("Name:  Dana Whitfield\r\nDate"));
    // Six plain characters of the label, then fifteen underlined ones: the blank left of the caret
    // and the 14 letters, inserted ones included.
    QCOMPARE(underlineMap().left(21), QStringLiteral("......uuuuuuuuuuuuuuu"));
    box()->setSelStart(8);
    box()->setSelLength(1);
    QCOMPARE(box()->SelFontName().value_or(QString()), QStringLiteral("Courier New"));

    // Switching the mode off ends underline at the caret.
    box()->setSelStart(21);
    w->xxmnuUnderlineTyping->trigger();
    QVERIFY(!w->xxmnuUnderlineTyping->isChecked());
    QVERIFY(!box()->SelUnderline().value_or(true));
}

void tst_frmRichText::underlineTypingOffPushesTheLine()
{
    underlinedBlanks(QStringLiteral("Name: "), 4, QStringLiteral("|"));
    // With the mode off, the two letters are inserted and the bar at the end moves from place 10
    // to 12. With the mode on, the "x" takes the place of a blank and the bar stays at 12.
    box()->setSelStart(7);
    QTest::keyClicks(box(), QStringLiteral("Al"));
    QCOMPARE(box()->Text(), QStringLiteral("Name:  Al   |"));
    // Without a fixed-width font chosen the typing keeps the box's font.
    w->xxmnuUnderlineTyping->trigger();
    box()->setSelStart(9);
    QTest::keyClicks(box(), QStringLiteral("x"));
    QCOMPARE(box()->Text(), QStringLiteral("Name:  Alx  |"));
}

void tst_frmRichText::f5NeverReachesTheBox()
{
    QTest::keyClicks(box(), QStringLiteral("ab"));
    // The flag is cleared after the typing, so a change made by F5 would show. The text is also
    // searched for a null character, which a key without a printable letter might leave behind.
    gParagraphsChanged = false;
    QTest::keyClick(box(), Qt::Key_F5);
    QVERIFY(!box()->Text().contains(QChar(0)));
    QVERIFY(!gParagraphsChanged);
}

// The Edit menu shows Ctrl+A for Select All: the key typed in the text
// does what the entry does, and types nothing.
void tst_frmRichText::ctrlASelectsAllAsTheMenuShows()
{
    QVERIFY(w->findChild<QAction *>(QStringLiteral("xxxmnuSelectAll"))->text().endsWith(QLatin1String("Ctrl+A")));
    QTest::keyClicks(box(), QStringLiteral("Two lines"));
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClicks(box(), QStringLiteral("of text"));
    // The text is kept from before the key, line break included, and both the selection's length
    // and its content are compared with it. An "a" typed over the text would fail the first
    // comparison.
    const QString typed = box()->Text();
    QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box()->Text(), typed);
    QCOMPARE(box()->SelStart(), 0);
    QCOMPARE(box()->SelLength(), int(typed.size()));
    QCOMPARE(box()->SelText(), typed);
}

void tst_frmRichText::configreUnderline_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("blanks");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("underline");
    // The six characters of the date use up all three blanks and push the rest on. One underlined
    // blank is left after the date, which makes seven "u", and the plain " ok" follows.
    QTest::newRow("three blanks") << "Date: " << 3 << " ok" << 6 << "Date: 3/2/25  ok"
                                  << "......uuuuuuu...";
    // Six of the ten underlined blanks give way to the date and four remain, so the bar stays
    // where it was and the line keeps its 17 characters.
    QTest::newRow("ten blanks keep the length") << "Date: " << 10 << "|" << 6 << "Date: 3/2/25    |"
                                                << "......uuuuuuuuuu.";
    // With no underlined blanks at the caret, the date is simply inserted and stays plain. The
    // last row does the same with nothing after the caret.
    QTest::newRow("plain text") << "Date: " << 0 << "ok" << 6 << "Date: 3/2/25ok" << "..............";
    QTest::newRow("at the end") << "Date: " << 0 << "" << 6 << "Date: 3/2/25" << "............";
}

void tst_frmRichText::configreUnderline()
{
    QFETCH(QString, label);
    QFETCH(int, blanks);
    QFETCH(QString, tail);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    QFETCH(QString, underline);
    underlinedBlanks(label, blanks, tail);
    // The caret is set again here, directly behind the label, because the helper leaves the choice
    // of place to its callers.
    box()->setSelStart(caret);
    w->ConfigreUnderline(QStringLiteral("3/2/25"));
    QCOMPARE(box()->Text(), expected);
    QCOMPARE(underlineMap(), underline);
}

void tst_frmRichText::countWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("words");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks") << "   " << 0;
    QTest::newRow("one letter") << "a" << 1;
    QTest::newRow("two with blanks") << " a  b " << 2;
    // Blanks and line breaks part words and punctuation does not: "roof,deck" is one word, and
    // "Tear-off," counts as one in the hyphen row.
    QTest::newRow("comma joins") << "roof,deck" << 1;
    QTest::newRow("two lines") << "roof\r\ndeck" << 2;
    QTest::newRow("hyphen") << "Tear-off, haul away" << 3;
    QTest::newRow("curly apostrophe") << QStringLiteral("don\u2019t stop") << 2;
}

void tst_frmRichText::countWords()
{
    QFETCH(QString, text);
    QFETCH(int, words);
    QCOMPARE(frmRichText::CountWords(text), words);
}

void tst_frmRichText::dropLoadsDocuments_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("rtf") << "letter.rtf" << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Dear\\b0  Dana\\par}")
                         << "Dear Dana" << true;
    QTest::newRow("upper-case RTF") << "LETTER.RTF" << QByteArray("{\\rtf1 Hello}") << "Hello" << true;
    // The byte E9 is an e with an acute accent in code page 1252, so a text file without any mark
    // is read in that code page.
    QTest::newRow("text in cp1252") << "notes.txt" << QByteArray("Caf\xe9\r\nRoof") << QStringLiteral("Caf\u00e9\r\nRoof")
                                    << true;
    QTest::newRow("another kind refused") << "bid.xls" << QByteArray("PK\x03\x04") << "" << false;
    // More than a document box takes (made so below, without its bytes):
    // refused before it is read.
    QTest::newRow("rtf too large") << "huge.rtf" << QByteArray("{\\rtf1 \\par\r\n") << "" << false;
}

void tst_frmRichText::dropLoadsDocuments()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, loaded);
    const QString path = m_dir.filePath(name);
    putFile(path, bytes);
    // The file is stretched to one byte over the limit, the smallest size that must be refused. No
    // such amount of data has to be written by the test.
    if (name == QLatin1String("huge.rtf"))
        QVERIFY(QFile::resize(path, RichTextBox::kMaxPasteBytes + 1));
    box()->setText(QString());
    // With the change mark cleared, the drop has nothing to save first, so a box that appears can
    // only be about the file itself.
    box()->setDataChanged(false);
    ScriptedMessageBoxes boxes;
    drop(path);
    if (loaded) {
        QVERIFY(boxes.asked().isEmpty());
        QCOMPARE(box()->Text(), text);
        QCOMPARE(gEditorFileName, path);
        QCOMPARE(w->windowTitle(), QLatin1Char(' ') + name + QStringLiteral(" - "));
        QVERIFY(!box()->DataChanged());
    } else {
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, path + QStringLiteral(" missing or invalid!"));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("WordPad Drag/Drop Error"));
        QCOMPARE(gEditorFileName, QStringLiteral("Untitled"));
        QCOMPARE(w->windowTitle(), QStringLiteral(" Tegwell"));
    }
    // A file that is gone is said and changes nothing.
    box()->setDataChanged(false);
    const QString before = box()->Text();
    drop(m_dir.filePath(QStringLiteral("gone.rtf")));
    QCOMPARE(boxes.asked().last().prompt, m_dir.filePath(QStringLiteral("gone.rtf")) + QStringLiteral(" missing or invalid!"));
    QCOMPARE(box()->Text(), before);
}

// A photo dropped on the document goes in where it falls, as Insert
// Picture puts one in: nothing asked, the document still the one written.
void tst_frmRichText::dropOfAPhotoInsertsIt()
{
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString path = m_dir.filePath(QStringLiteral("ridge.JPG"));
    QVERIFY(photo.save(path, "JPEG"));
    QTest::keyClicks(box(), QStringLiteral("Draft"));
    QVERIFY(box()->DataChanged());
    ScriptedMessageBoxes boxes;
    drop(path); // at the start of the first line
    // The text has unsaved changes and still nothing is asked: a photo is added to the document
    // and does not replace it, so no work is at risk. The file name and the change mark stay as
    // they were.
    QVERIFY2(boxes.asked().isEmpty(), qPrintable(boxes.asked().value(0).prompt));
    // The picture counts as one character at the very start, so the typed word begins at place 1.
    QCOMPARE(box()->Text().mid(1), QStringLiteral("Draft"));
    QList<QByteArray> pictures;
    // The box's rich text is read back, and the picture's bytes must equal the file's: the photo
    // is stored as it was, without being packed again.
    for (const rtf::Run &r : rtf::RtfReader::read(box()->TextRTFBytes()).blocks.value(0).paragraph.runs)
        if (r.isPicture)
            pictures << r.picture.data;
    QCOMPARE(pictures, QList<QByteArray>{fileBytes(path)});
    QCOMPARE(gEditorFileName, QStringLiteral("Untitled"));
    QVERIFY(box()->DataChanged());

    // a file named as a picture that holds none is named so
    const QString notes = m_dir.filePath(QStringLiteral("notes.jpg"));
    putFile(notes, "Ridge vent: 42 ft\r\n");
    const QString before = box()->TextRTF();
    // The name ends in .jpg but the content is plain text, so the kind is judged by the content.
    // The message names the file and the document stays the same to the last byte of its rich
    // text.
    drop(notes);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Picture Error!"));
    QVERIFY2(boxes.asked()[0].prompt.startsWith(
                 QStringLiteral("The file \"%1\" is no picture").arg(QDir::toNativeSeparators(notes))),
             qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(box()->TextRTF(), before);
}

// The Insert Picture button's balloon goes with the click and does not
// come back over the bars and the Paragraphs box once the picture is in;
// it shows again when the pointer comes back to the button.
void tst_frmRichText::insertLeavesNoBalloonOverTheWriter()
{
    // Counts the visible balloons among the top-level windows, since a balloon is a window of its
    // own and not a child of the writer.
    const auto balloons = [] {
        int shown = 0;
        for (QWidget *t : QApplication::topLevelWidgets())
            shown += qobject_cast<BalloonTip *>(t) && t->isVisible();
        return shown;
    };
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString path = m_dir.filePath(QStringLiteral("ridge.jpg"));
    QVERIFY(photo.save(path, "JPEG"));
    ClikpadButton *insert = w->cmdToolButton[12];
    QTest::mouseMove(insert);
    QTRY_COMPARE(balloons(), 1);
    // Done twice, because the pointer is still on the button after the first picture and a second
    // click must behave the same. Three times the balloon's delay gives one that comes back late
    // the time to show.
    for (int i = 0; i < 2; ++i) {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(path)});
        QTest::mouseClick(insert, Qt::LeftButton);
        QCOMPARE(dialogs.asked().size(), 1);
        QTest::qWait(3 * insert->balloonTip()->initialTime());
        QCOMPARE(balloons(), 0);
    }
    // Two pictures at one character each, which proves that both clicks really inserted something.
    QCOMPARE(box()->Text().size(), 2);
    // The pointer has to leave the button and come back, since a new balloon is tied to entering
    // it.
    QTest::mouseMove(w->cboSize);
    QTest::mouseMove(insert);
    QTRY_COMPARE(balloons(), 1);
}

void tst_frmRichText::dropOfAChangedDocumentAsksFirst()
{
    const QString path = m_dir.filePath(QStringLiteral("next.rtf"));
    // The file that waits to be loaded is the same in the three cases below. The first two must
    // leave "Draft" and its change mark in place, as the next case starts from them.
    putFile(path, "{\\rtf1 Next}");
    QTest::keyClicks(box(), QStringLiteral("Draft"));
    QVERIFY(box()->DataChanged());
    {
        // Cancel ends the drop.
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        drop(path);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("File has changed. Do you wish to save Untitled?"));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral(" Save?"));
        QCOMPARE(box()->Text(), QStringLiteral("Draft"));
    }
    {
        // Yes on an untitled document asks for a name; cancelling that ends the drop.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
        drop(path);
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked()[0].file.title, QStringLiteral("Select a rtf File to save"));
        QCOMPARE(dialogs.asked()[0].file.filter, QStringLiteral("Rtf Files (*.rtf)|*.rtf|rtf Files (*.rtf)|*.*"));
        QCOMPARE(box()->Text(), QStringLiteral("Draft"));
    }
    {
        // Yes with a name: saved there, then the dropped file comes in.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        // The name is given without an extension and the document is saved as draft.rtf.
        // Afterwards the window belongs to the dropped file and no longer to the saved draft.
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::file(m_dir.filePath(QStringLiteral("draft")))});
        drop(path);
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("draft.rtf"))));
        QCOMPARE(box()->Text(), QStringLiteral("Next"));
        QCOMPARE(gEditorFileName, path);
    }
}

void tst_frmRichText::textFileKeepsTheLettersTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refused"); // the letter named; empty when saved
    // The accented e and the euro sign both have a place in code page 1252, so this row is saved.
    // The Polish and Greek letters have none and are refused by name.
    QTest::newRow("Western letters") << QStringLiteral(" Caf\u00e9 \u20ac5") << QString();
    QTest::newRow("a Polish letter") << QStringLiteral(" Wac\u0142aw") << QStringLiteral("\u0142");
    QTest::newRow("Greek") << QStringLiteral(" \u03a9 ohms") << QStringLiteral("\u03a9");
}

// A text file dropped in, a line typed at its end, another file dropped
// and Yes to saving the first: a letter its 8-bit file cannot hold is
// named and nothing is written or replaced, where a "?" used to be saved.
void tst_frmRichText::textFileKeepsTheLettersTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, refused);
    const QString notes = m_dir.filePath(QStringLiteral("notes.txt"));
    putFile(notes, "Call Dana\r\n");
    const QString next = m_dir.filePath(QStringLiteral("next.rtf"));
    putFile(next, "{\\rtf1 Next}");
    {
        // An unchanged empty writer takes the file without a question. The script has its own
        // scope, so the one made later starts with an empty record.
        ScriptedMessageBoxes none;
        drop(notes);
        QCOMPARE(none.asked().size(), 0);
    }
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    typeLetters(box(), typed);
    const QString shown = box()->Text();
    QVERIFY(shown.endsWith(typed));
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    drop(next);
    QCOMPARE(boxes.asked().value(0).title, QStringLiteral(" Save?"));
    if (refused.isEmpty()) {
        // Saved, the file holds exactly what the window showed, in the 8-bit code page, and the
        // dropped file has then taken its place.
        QCOMPARE(fileBytes(notes), codepage::fromUnicode(shown));
        QCOMPARE(box()->Text(), QStringLiteral("Next"));
        return;
    }
    QCOMPARE(boxes.asked().last().title, QStringLiteral("File not saved!"));
    QVERIFY2(boxes.asked().last().prompt.contains(QLatin1Char('"') + refused + QLatin1Char('"')),
             qPrintable(boxes.asked().last().prompt));
    // A refused save calls the drop off as well: the old bytes, the text, the file name and the
    // change mark all stay, so the user can still save the text in another way.
    QCOMPARE(fileBytes(notes), QByteArray("Call Dana\r\n"));
    QCOMPARE(box()->Text(), shown);
    QCOMPARE(gEditorFileName, notes);
    QVERIFY(box()->DataChanged());
}

void tst_frmRichText::textFileIsSavedInItsOwnEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("asks"); // its byte order is not told: a save asks first
    const QString cyrillic = QStringLiteral("\u0417\u0432\u043e\u043d\u043e\u043a \u0414\u0430\u043d\u0435\r\nCall Dana\r\n");
    // Two rows carry no mark, so the order of the bytes has to be found from the text itself. The
    // test expects this to work for Cyrillic text with line breaks.
    QTest::newRow("UTF-16LE without a mark") << cyrillic << int(QStringConverter::Utf16LE) << false << false;
    QTest::newRow("UTF-16BE without a mark") << cyrillic << int(QStringConverter::Utf16BE) << false << false;
    QTest::newRow("UTF-8") << cyrillic << int(QStringConverter::Utf8) << true << false;
    QTest::newRow("UTF-16BE") << cyrillic << int(QStringConverter::Utf16BE) << true << false;
    // A TAB and U+0900 either way.
    QTest::newRow("byte order not told") << QStringLiteral("\t\u0900") << int(QStringConverter::Utf16LE) << false
                                         << true;
}

// A text file dropped in, a line typed at its end, another file dropped
// and Yes to saving the first: it is written in its own encoding, its mark
// kept, every letter typed too. Where its bytes do not tell their byte
// order, the save asks first, and No leaves the file byte for byte.
void tst_frmRichText::textFileIsSavedInItsOwnEncoding()
{
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QFETCH(bool, marked);
    QFETCH(bool, asks);
    // One function makes both the file that is dropped and the bytes expected after the save, with
    // the same encoding and mark, so the two can differ only by the text typed.
    const auto bytes = [&](const QString &t) { return encodedIn(encoding, t, marked); };
    const QString notes = m_dir.filePath(QStringLiteral("notes.txt"));
    const QByteArray input = bytes(text);
    putFile(notes, input);
    const QString next = m_dir.filePath(QStringLiteral("next.rtf"));
    putFile(next, "{\\rtf1 Next}");
    {
        ScriptedMessageBoxes none;
        drop(notes);
        QCOMPARE(none.asked().size(), 0);
    }
    // Checked before typing: had the file been read in the wrong encoding, the comparison of the
    // saved bytes would fail later for a reason that is hard to see.
    QCOMPARE(box()->Text(), text);
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    typeLetters(box(), QStringLiteral(" \u03a9 ohms"));
    const QString shown = box()->Text();
    if (asks) {
        // The answers follow the order of the boxes: Yes to saving, OK to the box between, then No
        // to the question about the byte order. The drop is called off and the text stays.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::OK, MsgBoxResult::No});
        drop(next);
        QCOMPARE(boxes.asked().size(), 3);
        QVERIFY2(boxes.asked()[2].prompt.contains(QStringLiteral("do not tell their byte order")),
                 qPrintable(boxes.asked()[2].prompt));
        QCOMPARE(fileBytes(notes), input);
        QCOMPARE(box()->Text(), shown);
    }
    // The same drop once more, now with Yes to the last question where it comes. Where the order
    // is known, two boxes are asked and the third answer is left over.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::OK, MsgBoxResult::Yes});
    drop(next);
    QCOMPARE(boxes.asked().size(), asks ? 3 : 2);
    QCOMPARE(fileBytes(notes), bytes(shown));
    QCOMPARE(box()->Text(), QStringLiteral("Next"));
}

void tst_frmRichText::dropOfALogFileAppendsTheTime()
{
    // The clock is held still so that the stamp can be compared as text: 9:05 AM, seconds left
    // out, then the date with an unpadded month and a padded day.
    Clock::FixedClock clock(QDateTime(QDate(2025, 3, 2), QTime(9, 5, 7)));
    const QString path = m_dir.filePath(QStringLiteral("diary.rtf"));
    putFile(path, "{\\rtf1 .LOG\\par\\b Called Dana}");
    ScriptedMessageBoxes boxes;
    drop(path);
    QVERIFY(boxes.asked().isEmpty());
    // A first line of .LOG makes the writer add the time when the file is loaded. The stamp
    // follows the last character directly and ends with a line break.
    QCOMPARE(box()->Text(), QStringLiteral(".LOG\r\nCalled Dana9:05 AM 3/02/2025\r\n"));
    // The first line and its break take six characters, so places 8 to 10 lie inside "Called". The
    // file marks that word bold, and it is expected to be plain after the stamp was added.
    box()->setSelStart(8);
    box()->setSelLength(3);
    QCOMPARE(box()->SelBold(), std::optional<bool>(false));
}

void tst_frmRichText::openedFileChangedElsewhereAsksBeforeTheSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("yes");
    for (const char *name : {"roof.rtf", "notes.txt"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 not changed elsewhere").arg(name))) << name << false << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 changed elsewhere, Yes").arg(name))) << name << true << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 changed elsewhere, No").arg(name))) << name << true << false;
    }
}

// A document dropped in, typed into, and saved back when the next file is
// dropped: another program's change to it since the drop is asked about
// first, naming it, No by default. No writes nothing and calls the drop
// off, the text and its unsaved mark kept; Yes writes the window's text,
// and its next save asks nothing.
void tst_frmRichText::openedFileChangedElsewhereAsksBeforeTheSave()
{
    QFETCH(QString, name);
    QFETCH(bool, changed);
    QFETCH(bool, yes);
    const bool rich = name.endsWith(QLatin1String(".rtf"));
    const QString path = m_dir.filePath(name);
    putFile(path, rich ? QByteArray("{\\rtf1 Tear off\\par}") : QByteArray("Tear off\r\n"));
    const QString next = m_dir.filePath(QStringLiteral("next.rtf"));
    putFile(next, "{\\rtf1 Next}");
    {
        ScriptedMessageBoxes none;
        drop(path);
        QVERIFY(none.asked().isEmpty());
    }
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box(), QStringLiteral("Mine"));
    const QString shown = box()->Text();
    // Gives what a save should write at this moment, rich text or 8-bit text by the kind of file.
    // It has to be called again after further typing.
    const auto mine = [&] {
        return rich ? box()->TextRTFBytes() : codepage::fromUnicode(box()->Text());
    };
    const QByteArray theirs = rich ? QByteArray("{\\rtf1 Theirs\\par}") : QByteArray("Theirs\r\n");
    // Written after the drop, as another program would do while the document is open. The writer's
    // record of the file then no longer fits what is on disk.
    if (changed)
        putFile(path, theirs);
    // Looks at the last box, since the question about the change comes after the others. The
    // second button, No, must be the default, so that a quick Enter does not overwrite the other
    // program's work.
    const auto askedOverChange = [&](const ScriptedMessageBoxes &boxes) {
        const AskedBox &b = boxes.asked().last();
        return b.prompt.startsWith(QStringLiteral("The file \"%1\" has changed since").arg(QDir::toNativeSeparators(path)))
               && b.prompt.contains(QStringLiteral("Save the document anyway? No leaves the file as it is"))
               && (b.style & MsgBoxStyle::vbYesNo) && (b.style & MsgBoxStyle::vbDefaultButton2);
    };
    if (!yes) {
        // Save?, the file's name, then the change.
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::OK, MsgBoxResult::No});
        drop(next);
        QCOMPARE(boxes.asked().size(), 3);
        QVERIFY2(askedOverChange(boxes), qPrintable(boxes.asked().last().prompt));
        QCOMPARE(fileBytes(path), theirs);
        QCOMPARE(box()->Text(), shown);
        QVERIFY(box()->DataChanged());
        QCOMPARE(gEditorFileName, path);
        return;
    }
    // Saved twice, then the next file dropped: only the first save asks.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::Yes});
    QVERIFY(w->SaveCurrentFile());
    QCOMPARE(boxes.asked().size(), changed ? 2 : 1);
    if (changed)
        QVERIFY2(askedOverChange(boxes), qPrintable(boxes.asked().last().prompt));
    QCOMPARE(fileBytes(path), mine());
    // After the first save the writer must know the file as its own version. The second save then
    // asks only the usual two boxes, although the file on disk differs from the one first opened.
    QTest::keyClicks(box(), QStringLiteral(" again"));
    QVERIFY(box()->DataChanged());
    const QByteArray again = mine();
    ScriptedMessageBoxes dropping({MsgBoxResult::Yes, MsgBoxResult::OK});
    drop(next);
    QCOMPARE(dropping.asked().size(), 2);
    QCOMPARE(fileBytes(path), again);
    QCOMPARE(box()->Text(), QStringLiteral("Next"));
}

void tst_frmRichText::saveCurrentFileWritesRtfOrText()
{
    box()->setText(QStringLiteral("Caf\u00e9 roof\r\nline two"));
    box()->setSelStart(0);
    box()->setSelLength(4);
    box()->setSelBold(true);
    box()->setDataChanged(true);
    ScriptedMessageBoxes boxes;
    // The ending of the name chooses the format. As text, the bold is dropped and the accented
    // letter becomes the single byte E9. The box shown before the save has the full file name as
    // its prompt.
    gEditorFileName = m_dir.filePath(QStringLiteral("job.txt"));
    QVERIFY(w->SaveCurrentFile());
    QCOMPARE(boxes.asked()[0].prompt, gEditorFileName);
    QCOMPARE(fileBytes(gEditorFileName), QByteArray("Caf\xe9 roof\r\nline two"));
    QVERIFY(!box()->DataChanged());

    // The ending counts in upper case too. The whole file is compared: bold closes right after the
    // fourth letter, the accented one is written as an escape, and \fs20 stands for 10 points, as
    // RTF counts in half points.
    gEditorFileName = m_dir.filePath(QStringLiteral("job.RTF"));
    QVERIFY(w->SaveCurrentFile());
    QCOMPARE(fileBytes(gEditorFileName),
             QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                        "\\viewkind4\\uc1\\pard\\f0\\fs20\\b Caf\\'e9\\b0  roof\\par\r\n"
                        "line two\\par\r\n}\r\n"));
}

void tst_frmRichText::saveFailuresAreSaid()
{
    box()->setText(QStringLiteral("Roof"));
    box()->setDataChanged(true);
    // A name the system refuses to write, whoever runs the test: a folder.
    const QString locked = m_dir.filePath(QStringLiteral("locked.rtf"));
    QVERIFY(QDir().mkdir(locked));
    gEditorFileName = locked;
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(!w->SaveCurrentFile());
        QCOMPARE(boxes.asked().last().prompt, QStringLiteral("This document is Read-Only and cannot be modified."));
        QCOMPARE(boxes.asked().last().title, QStringLiteral("File not saved!"));
        QCOMPARE(boxes.asked().last().style, MsgBoxStyle::vbCritical);
        // A failed save must leave the change mark up, or the text could be closed without a
        // question. The folder is still a folder, so nothing was put in its place.
        QVERIFY(box()->DataChanged());
        QVERIFY(QFileInfo(locked).isDir());
    }
    {
        // Through the dialog a failed write is said too.
        ScriptedMessageBoxes boxes;
        // The folder in this path does not exist, so the write fails for another reason than
        // above, and the message names that one.
        QString name = m_dir.filePath(QStringLiteral("no folder/x"));
        w->FileSave(name);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("File not saved!"));
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Error 76 - Path not found"));
    }
}

void tst_frmRichText::saveAsAddsTheExtension()
{
    box()->setText(QStringLiteral("Roof"));
    box()->setDataChanged(true);
    {
        // Cancelling the dialog counts as not saved: the result is false and the change mark
        // stays.
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::cancel()});
        QVERIFY(!w->SaveFileAs());
        QVERIFY(box()->DataChanged());
    }
    Dialogs::ScriptedDialogs dialogs(
        {Dialogs::Answer::file(m_dir.filePath(QStringLiteral("report"))),
         Dialogs::Answer::file(m_dir.filePath(QStringLiteral("x.RTF")))});
    QVERIFY(w->SaveFileAs());
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("report.rtf"))));
    // The name stays, so the next save asks again.
    QCOMPARE(gEditorFileName, QStringLiteral("Untitled"));
    // The text is still marked as changed after the copy was written. The document also keeps its
    // untitled name, so SaveCurrentFile opens the dialog again and takes the second answer.
    QVERIFY(box()->DataChanged());
    QVERIFY(w->SaveCurrentFile());
    // The ending is added to a name that already ends in .RTF as well, so "x.RTF" becomes
    // "x.RTF.rtf".
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("x.RTF.rtf"))));
    QCOMPARE(dialogs.asked().size(), 2);
}

void tst_frmRichText::clearFormattingLeavesPlainArial()
{
    box()->setText(QStringLiteral("Big red words"));
    // Only the first word is given a font, size, colour and underline. The later check selects all
    // 13 characters, so a value is reported only where the whole text agrees on it.
    box()->setSelStart(0);
    box()->setSelLength(3);
    box()->setSelFontName(QStringLiteral("Times New Roman"));
    box()->setSelFontSize(20);
    box()->setSelColor(Qt::red);
    box()->setSelUnderline(true);
    box()->SetSelectionBackColor(Qt::yellow);
    box()->setSelLength(0);
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    // The entry asks before it clears, and the script says Yes. The words must stay, and the box
    // must be open for typing again afterwards.
    item("xxxmnuClearFormat")->trigger();
    QCOMPARE(box()->Text(), QStringLiteral("Big red words"));
    box()->setSelStart(0);
    box()->setSelLength(13);
    QCOMPARE(box()->SelFontName(), std::optional<QString>(QStringLiteral("Arial")));
    QCOMPARE(box()->SelFontSize(), std::optional<double>(10));
    QCOMPARE(box()->SelColor(), std::optional<QColor>(QColor(Qt::black)));
    QCOMPARE(box()->SelUnderline(), std::optional<bool>(false));
    QCOMPARE(box()->SelBold(), std::optional<bool>(false));
    QVERIFY(!box()->Locked());
}

// Keys refused in protected text change nothing: the close box asks
// nothing. A key that does type makes the same close ask.
void tst_frmRichText::refusedKeysLeaveNothingToAskAbout()
{
    box()->setTextRTF(QStringLiteral("{\\rtf1\\ansi {\\protect Fixed terms}}"));
    gParagraphsChanged = false;
    box()->setFocus();
    // Place 3 is inside the protected words. Letters, deleting keys, Enter and a paste are all
    // tried there, because each of them could raise the change flag without changing the text.
    box()->setSelStart(3);
    {
        ScriptedMessageBoxes boxes;
        QTest::keyClicks(box(), QStringLiteral("ab"));
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(box(), key);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box()->Text(), QStringLiteral("Fixed terms"));
        QVERIFY(!gParagraphsChanged);
        // The window is really closed and deleted here, so the member pointer is fetched anew
        // below before it is used again.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(boxes.asked().size(), 0);
    }

    w = Forms::get<frmRichText>();
    w->show();
    box()->setTextRTF(QStringLiteral("{\\rtf1\\ansi {\\protect Fixed terms} and more}"));
    gParagraphsChanged = false;
    box()->setFocus();
    // The caret goes to the end of the text, behind the protected part, where typing is allowed.
    // This shows that the flag still works and that the silence above was due to the refusals.
    box()->setSelStart(int(box()->Text().size()));
    QTest::keyClicks(box(), QStringLiteral("s"));
    QVERIFY(gParagraphsChanged);
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    w->close();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save as a New Paragraph?"));
}

void tst_frmRichText::swatchAndColourDialog()
{
    box()->setText(QStringLiteral("Valley"));
    {
        ScriptedMessageBoxes boxes;
        // With nothing selected there is nothing to colour: the click explains itself and the
        // change flag stays down. With the word selected, the same click highlights it and raises
        // the flag.
        QTest::mouseClick(w->lblFillColor, Qt::LeftButton);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Select text to highlight"));
        QVERIFY(!gParagraphsChanged);
    }
    box()->setSelStart(0);
    box()->setSelLength(6);
    QTest::mouseClick(w->lblFillColor, Qt::LeftButton);
    QVERIFY(gParagraphsChanged);
    gParagraphsChanged = false;
    // With a document open, the highlight no longer counts as a changed paragraph, so this flag
    // must stay down.
    gDocumentOpen = true;
    QTest::mouseClick(w->lblFillColor, Qt::LeftButton);
    QVERIFY(!gParagraphsChanged);

    // The option button is marked red beforehand, so that the check for white after the dialog
    // proves that the button was reset.
    w->Option1[0]->setStyleSheet(QStringLiteral("background-color: red;"));
    {
        Dialogs::ScriptedDialogs dialogs({Dialogs::Answer::colour(QColor(0, 128, 255))});
        QTest::mouseClick(w->cmdToolButton[27], Qt::LeftButton);
        QCOMPARE(w->lblFillColor->palette().color(QPalette::Window), QColor(0, 128, 255));
    }
    QVERIFY(w->Option1[0]->styleSheet().contains(QLatin1String("white")));
    {
        // A cancelled text colour changes nothing.
        Dialogs::ScriptedDialogs dialogs;
        QTest::mouseClick(w->cmdToolButton[5], Qt::LeftButton);
        QCOMPARE(box()->SelColor(), std::optional<QColor>(QColor(Qt::black)));
    }
    qint32 r = 0, g = 0, b = 0;
    // The red part is the lowest byte, then green, then blue: 0 + 256 * 128 + 65536 * 255 must
    // come apart as 0, 128 and 255.
    frmRichText::SplitRGB(0 + 256 * 128 + 65536 * 255, r, g, b);
    QCOMPARE(QList<qint32>({r, g, b}), QList<qint32>({0, 128, 255}));
}

void tst_frmRichText::captureMenusKeepOneChoice()
{
    QVERIFY(w->mCaptureToClipboardmyrtf1 && w->xxmnuCopyToClipBoard->isChecked());
    // The two entries exclude each other, and the flag follows the one that is checked. Copying to
    // the clipboard is the state the window starts with.
    w->xxMnuCaptionToDocument->trigger();
    QVERIFY(!w->mCaptureToClipboardmyrtf1);
    QVERIFY(w->xxMnuCaptionToDocument->isChecked() && !w->xxmnuCopyToClipBoard->isChecked());
    QVERIFY(w->Timer1->isActive());
    QCOMPARE(w->Timer1->interval(), 280);
    // The timer is stopped by hand after each choice, so that what it starts does not run during
    // the test. Its 280 milliseconds are checked just before.
    w->Timer1->stop();
    w->xxmnuCopyToClipBoard->trigger();
    QVERIFY(w->mCaptureToClipboardmyrtf1 && w->xxmnuCopyToClipBoard->isChecked());
    w->Timer1->stop();
}

// Places are kept in whole pixels: twips agree to one pixel.
#define QCOMPARE_TWIPS(a, b) QVERIFY2(qAbs((a) - (b)) <= 15, qPrintable(QStringLiteral("%1 vs %2").arg(a).arg(b)))

void tst_frmRichText::layoutStacksThePanel()
{
    // The panel's height is read once at the start and used for both layouts: the bars above it
    // and the ruler below may come and go, but its own height is taken as fixed.
    const int panel = Height(w->picComboHolder);
    QCOMPARE_TWIPS(Top(w->picFormatbar), Height(w->picToolbar) - 10);
    QCOMPARE_TWIPS(Top(w->picComboHolder), Height(w->picToolbar) + Height(w->picFormatbar));
    QCOMPARE_TWIPS(Top(w->RulerBar), Top(w->picComboHolder) + panel - 10);
    QCOMPARE_TWIPS(Top(w->myrtf1), Top(w->picComboHolder) + panel + Height(w->RulerBar));
    QCOMPARE_TWIPS(Top(w->picSideRuler), Top(w->myrtf1) - 20);
    // The toolbar, the format bar and the ruler are hidden one after the other. The panel then
    // moves to the top with the text box right below it, and the box's size follows the window's.
    for (QAction *bar : {w->xxxmnuTool, w->xxxmnuFormatBar, w->xxxmnuRuler})
        bar->trigger();
    QCOMPARE_TWIPS(Top(w->picComboHolder), 0);
    QCOMPARE_TWIPS(Top(w->myrtf1), panel);
    QCOMPARE_TWIPS(Height(w->myrtf1), Height(w) - 820 - panel);
    QCOMPARE_TWIPS(Width(w->myrtf1), Width(w) - 450);
    // After a bar command the side ruler stands 60 above the box.
    QCOMPARE_TWIPS(Top(w->picSideRuler), Top(w->myrtf1) - 60);
    // The toolbar alone comes back and moves the panel down by its own height, which shows that
    // hidden bars are left out of the sum.
    w->xxxmnuTool->trigger();
    QCOMPARE_TWIPS(Top(w->picComboHolder), Height(w->picToolbar));
}

void tst_frmRichText::selectionEnablesCommandsAndLeavesTabMarkers()
{
    box()->setText(QStringLiteral("Ridge cap\r\nHip"));
    box()->setSelStart(0);
    box()->setSelLength(5);
    for (const char *name : {"xxxmnuCut", "xxxmnuCopy", "xxxmnuDelete", "xxxmnuSuperScript", "xxxmnuSubScript"})
        QVERIFY2(item(name)->isEnabled(), name);
    for (int index : {1, 3, 4})
        QVERIFY(w->cmdToolButton[index]->isEnabled());
    // An empty selection turns the commands off again, so they follow the selection and do not
    // merely stay on once they were enabled.
    box()->setSelLength(0);
    for (const char *name : {"xxxmnuCut", "xxxmnuSuperScript"})
        QVERIFY2(!item(name)->isEnabled(), name);
    QVERIFY(!w->cmdToolButton[3]->isEnabled());
    // A click on the ruler adds a marker; moving to a paragraph with
    // other stops leaves the markers as they are.
    w->picRuler_MouseUp(1, 0, 1590, 100);
    QCOMPARE(w->mTabMarkerCount, 1);
    // "Ridge cap" and its break take places 0 to 10, so 12 is inside the second paragraph. The
    // number of stops is set before their values, and then the caret leaves and returns to make
    // the writer look at the paragraph again.
    box()->setSelStart(12);
    box()->setSelTabCount(2);
    box()->setSelTabs(0, 720);
    box()->setSelTabs(1, 2880);
    box()->setSelStart(0);
    box()->setSelStart(12);
    QCOMPARE(w->mTabMarkerCount, 1);
    // The first-line marker is no command in the writer.
    ScriptedMessageBoxes boxes;
    w->imgHang_MouseDown(1, 0, 10, 10);
    QVERIFY(boxes.asked().isEmpty());
}

void tst_frmRichText::caretQueries()
{
    box()->setText(QStringLiteral("one\r\ntwo\r\nthree"));
    // Two lines of three letters with a two-character break each take ten places, so 10 is the
    // start of "three" on line three.
    box()->setSelStart(10);
    QCOMPARE(w->GetNuLinesinRTB(), qint16(3));
    box()->setSelStart(0);
    // The height of the caret is compared between lines and not with a fixed number, which would
    // depend on the font.
    const int y0 = w->GetTCursY();
    box()->setSelStart(10);
    QVERIFY(w->GetTCursY() > y0);
    QVERIFY(w->GetTCursX() >= 0);
}

void tst_frmRichText::emailNeedsADocument()
{
    int mailed = 0;
    // The mail command is shared by all writer windows, so the old one is kept and put back at the
    // end. The one set here refers to a local counter and must not outlive the test.
    auto previous = frmRichText::setEmailCommand([&] { ++mailed; });
    {
        ScriptedMessageBoxes boxes;
        box()->setText(QStringLiteral("ab"));
        // The click handler is called directly, so the result does not depend on whether the
        // button is enabled. Two letters are too little to mail: the user is told so and the
        // command is not run.
        w->cmdToolButton_Click(28);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Nothing to Email"));
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbOKOnly);
        box()->setText(QStringLiteral("Proposal for Dana"));
        w->cmdToolButton_Click(28);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(mailed, 1);
    }
    frmRichText::setEmailCommand(previous);
}

void tst_frmRichText::fileProperties()
{
    // The results follow the habit of the Windows shell calls: a value above 32 is success and 2
    // is a file that was not found. An empty name gives 0 and is tried before any script exists.
    QCOMPARE(frmRichText::ShowFileProperties(QString(), w), 0);
    const QString path = m_dir.filePath(QStringLiteral("job.bid"));
    putFile(path, "12345");
    ScriptedMessageBoxes boxes;
    QVERIFY(frmRichText::ShowFileProperties(path, w) > 32);
    QVERIFY(boxes.asked()[0].prompt.contains(QStringLiteral("Size: 5 bytes")));
    QVERIFY(boxes.asked()[0].prompt.startsWith(QStringLiteral("Name: job.bid")));
    QCOMPARE(frmRichText::ShowFileProperties(m_dir.filePath(QStringLiteral("gone")), w), 2);
    // Our own process is found by its name, a made-up one is not.
    QVERIFY(frmRichText::IsProcessRunning(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    QVERIFY(!frmRichText::IsProcessRunning(QStringLiteral("no-such-roofing-tool.exe")));
}

// Ctrl+L with no mail program set up says so in the program's one box, and
// opens the mail program once there is one.
void tst_frmRichText::localEmailWithoutMailProgramSaysSo()
{
    // The key has to reach the writer, so the window is made active and its text gets the focus
    // before the shared check takes over.
    QApplication::setActiveWindow(w);
    box()->setFocus();
    ctrlLTellsOfNoMailProgram(w);
}

TEGWELL_TEST_MAIN(tst_frmRichText)
#include "tst_frmRichText.moc"
