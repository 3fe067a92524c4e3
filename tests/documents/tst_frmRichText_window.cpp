/*
 * Drives the document writer window, frmRichText, with key presses, mouse clicks, menu choices and
 * close events, then checks what it asks, whether it ends up hidden or deleted, and which global
 * flags remain. Most tests set the text and the globals, queue answers in a ScriptedMessageBoxes,
 * close by one path and compare the boxes it recorded. The windows and the tests share those
 * globals, so init() sets them before a test and cleanup() unloads the forms after it. Posted
 * deletions have to be flushed after a close, or a deleted window would still look loaded.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "mail/basEmailAttacments.h"
#include "mail/frmMain.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinterDevice.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/SecretStore.h"
#include "platform/system/msgbox.h"
#include "platform/system/net.h"
#include "support/ActiveWindow.h"
#include "support/GridClicks.h"
#include "support/MenuClicks.h"
#include "support/TempFiles.h"
#include "ui/CTooltip.h"
#include "ui/ScriptedPrompts.h"

#include <QAction>
#include <QFile>
#include <QPointer>
#include <QWindow>
#include <QtTest>

class tst_frmRichText_window : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadingFillsTheLibraries();
    void closeLadder_data();
    void closeLadder();
    void sameLengthEditCountsAsAChange();
    void exitAsksAsTheCloseBoxDoes_data();
    void exitAsksAsTheCloseBoxDoes();
    void estimateExitAsksAboutTheWritersEdit();
    void estimateCloseAsksAboutTheMailedDraft_data();
    void estimateCloseAsksAboutTheMailedDraft();
    void estimateSaveLeavesTheDraftAsked();
    void storedDocumentsKeepTheWriterLoaded();
    void closeBoxHidesWhileTheStoreHoldsText();
    void paragraphNeedsAName();
    void savedParagraphLeavesTheCloseAsking();
    void escapeAsksOnce();
    void refusedEditIsFinal_data();
    void refusedEditIsFinal();
    void helpButtonsAndTips();
    void unloadWritesTheSettings();
    void altF11PrintsOnce();

private:
    // Both gMyPath and gDataRoot point here, so the libraries read at load, Appsettings.ini and
    // the saved .bid jobs stay inside a folder that init() resets for each test.
    TempFolder m_dir;
    // The customer and addresses a job needs before it can be saved.
    static void giveACustomer(TEGDESK *desk)
    {
        // With gSaveByMode at 0 the job's file is named from the company and the job address:
        // these values give "Dana Roofing 2 Oak Ave.bid", the name two tests look for. Change a
        // value here and those tests must change too.
        desk->txtCompany->setText(QStringLiteral("Dana Roofing"));
        desk->txtAddress->setText(QStringLiteral("1 Main St"));
        desk->txtJobAddress->setText(QStringLiteral("2 Oak Ave"));
    }
    // Made in init() and released in cleanup() after the forms are unloaded, so the fake screen is
    // there for as long as the windows are.
    std::unique_ptr<Screen::FakeScreen> m_screen;
    // Turns null by itself when the window is deleted. The tests rely on this to tell the two
    // outcomes of a close apart: set but not visible means hidden and still loaded, null means
    // unloaded.
    QPointer<frmRichText> w;
    void open()
    {
        w = Forms::get<frmRichText>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // The writer open on a letter, and " thanks" typed into it.
    void openWithATypedEdit()
    {
        open();
        w->myrtf1->setText(QStringLiteral("Dear Dana,"));
        // Sets the starting point that an edit is measured from. It has to come after setText()
        // and before the typing, so that " thanks" is the difference.
        w->mStartLengthMyrtf1 = w->myrtf1->TextModel();
        // These two flags stand for a document that was opened and touched. gDocChanged is left
        // alone on purpose: the tests check that it ends up true when the question is cancelled.
        gDocumentOpen = true;
        gDocTextChanged = true;
        QTest::keyClicks(w->myrtf1, QStringLiteral(" thanks"));
    }
    // Returns false whenever the window refuses the close event, which covers two cases: the user
    // cancelled and the window is still in front, or the window hid itself to stay loaded. Callers
    // that care must also look at isVisible().
    bool closeBox()
    {
        const bool closed = w->close();
        // Deletion after a close is only posted, and no event loop runs here to carry it out.
        // Flushing it now makes w reliable as soon as this returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }
    // The estimate closed as the user closes it.
    static void closeEstimate(TEGDESK *desk, const QString &path)
    {
        // The key goes to the widget that has the focus, as a real press would, and to the window
        // itself when nothing has it. Any path other than the two named here falls through to the
        // window's close.
        if (path == QLatin1String("Esc"))
            QTest::keyClick(desk->focusWidget() ? desk->focusWidget() : desk, Qt::Key_Escape);
        else if (path == QLatin1String("File Exit by mouse"))
            QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuExit"));
        else
            desk->windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Keeps the order in which the boxes came up, so one comparison with a list checks their
    // number, order and titles together.
    static QStringList titles(const ScriptedMessageBoxes &boxes)
    {
        QStringList asked;
        for (const AskedBox &b : boxes.asked())
            asked << b.title;
        return asked;
    }
    // Builds the text that rtbRoof holds for the job: five end markers, with the letter's text
    // just before "xxEnd of Letter" and nothing before the others. Even with an empty letter the
    // result is not empty, because the markers are still there.
    static QString storeWith(const QString &letter)
    {
        return QStringLiteral("xxEnd of Proposal\r\nxxEnd of Invoice\r\nxxEnd of Change Order\r\n") + letter
               + QStringLiteral("xxEnd of Letter\r\nxxEnd of Certificate");
    }
};

void tst_frmRichText_window::init()
{
    // The folder must be reset before its path is handed to the globals on the next line.
    QVERIFY(m_dir.reset());
    gMyPath = gDataRoot = m_dir.path();   // error.log goes to a folder that exists
    gAutoFlashDataUpdates = false;
    // With tips on, mouse moves over the window could raise balloons. helpButtonsAndTips()
    // switches them on itself when it needs them.
    gToolTipsOn = false;
    gDocChanged = gDocNeedsSaving = gDocTextChanged = gDocumentOpen = gParagraphsChanged = false;
    // While this is false, a writer whose store holds text hides on close instead of unloading.
    // cleanup() and the end of storedDocumentsKeepTheWriterLoaded() raise it to let the window go.
    gDocWindowMayClose = false;
    gLastSaveSucceeded = false;
    gProposalSaved = gChangeOrderSaved = gInvoiceSaved = gLetterSaved = gCertificationSaved = false;
    gSentencesToCursor = true;
    // The type is worked into the questions, which is why the expected prompts read "Save this new
    // Proposal?" and "Save changes to this saved Proposal?" even where the text is a letter.
    gDocumentType = QStringLiteral("Proposal");
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
}

void tst_frmRichText_window::cleanup()
{
    // Takes any box raised while the forms unload, so that none waits for a user between tests.
    ScriptedMessageBoxes boxes;
    // Must be set before unloadAll(): a writer with stored text would otherwise hide and stay
    // loaded, and its text would carry over into the next test. It goes back to false once the
    // posted deletions have run.
    gDocWindowMayClose = true;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDocWindowMayClose = false;
    m_screen.reset();
}

void tst_frmRichText_window::loadingFillsTheLibraries()
{
    // Three lines with a blank one in the middle: the blank is dropped, so the combo is expected
    // to hold two items and "Remove all debris" has index 1, not 2.
    putFile(m_dir.filePath(QStringLiteral("Sentences.dat")),
            "Install new drip edge metal on all eaves and rakes\r\n\r\nRemove all debris\r\n");
    putFile(m_dir.filePath(QStringLiteral("Paragraphs.rtf")), "{\\rtf1 Torch Down\\par xxEnd of Torch Down}");
    ScriptedMessageBoxes boxes;
    w = Forms::get<frmRichText>();
    // Checked between loading and showing, because the first showing changes both values: the
    // selection moves from Option1[1] to Option1[0] and the combo's text is emptied.
    QCOMPARE(w->Combo1->Text(), QStringLiteral("Sentences"));
    QVERIFY(w->Option1[1]->Value());
    open();
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(w->mSentencesPath, m_dir.path() + QStringLiteral("/Sentences.dat"));
    QCOMPARE(w->mParagraphsPath, m_dir.path() + QStringLiteral("/Paragraphs.rtf"));
    QCOMPARE(w->Combo1->ListCount(), 2);
    QCOMPARE(w->Combo1->List(1), QStringLiteral("Remove all debris"));
    // Shown with an empty document, the window switches to Edit, which empties the combo's text.
    QVERIFY(w->Option1[0]->Value());
    QVERIFY(w->Combo1->Text().isEmpty());
    // Text() gives plain text, so the \par in the RTF file comes back as a carriage return and
    // line feed in front of the end marker.
    QCOMPARE(w->rtfHide->Text(), QStringLiteral("Torch Down\r\nxxEnd of Torch Down"));
    QCOMPARE(gEditorFormName, QStringLiteral("frmRichText"));
    QVERIFY(gTextImageBold && !gTextImageItalic);
    QVERIFY(w->myrtf1->Text().isEmpty());
    QCOMPARE(w->ckAddToCursor->Value(), 1);
    // An empty document opens on "Edit"; text brings "Insert" on the next showing.
    QVERIFY(w->Option1[0]->Value());
    w->myrtf1->setText(QStringLiteral("Roof"));
    // The choice between Edit and Insert is made when the window is shown, so the new text has an
    // effect only after it has been hidden and shown again.
    w->hide();
    w->show();
    QVERIFY(w->Option1[1]->Value());
    // mouseClick() would aim at the centre of the widget by default. The point given lies 5 pixels
    // from the left edge, halfway down.
    QTest::mouseClick(w->ckAddToCursor, Qt::LeftButton, {}, QPoint(5, w->ckAddToCursor->height() / 2));
    QCOMPARE(w->ckAddToCursor->Value(), 0);
    QVERIFY(!gSentencesToCursor);
}

void tst_frmRichText_window::closeLadder_data()
{
    QTest::addColumn<bool>("needsSaving");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("needsSavingAfter");
    QTest::addColumn<bool>("changedAfter");

    const QString newDoc = QStringLiteral("Save this new Proposal?");
    const QString newTitle = QStringLiteral("Save Document ?");
    const QString saved = QStringLiteral("Save changes to this saved Proposal?");
    const QString savedTitle = QStringLiteral("Save Document Changes ?");
    // Answers travel as int, the type of the column, and closeLadder() casts them back to
    // MsgBoxResult.
    const int yes = int(MsgBoxResult::Yes), no = int(MsgBoxResult::No), cancel = int(MsgBoxResult::Cancel);
    // An empty prompt tells closeLadder() to expect no box at all, so the answer 0 in this row is
    // never used.
    QTest::newRow("nothing to ask") << false << false << false << 0 << QString() << QString() << false << false
                                    << false << false;
    // A refused new document leaves nothing to keep, so the window unloads. Compare "saved: no"
    // below, where the window only hides because the job still has the document.
    QTest::newRow("new: no") << true << false << false << no << newDoc << newTitle << false << false << false << false;
    QTest::newRow("new: cancel") << true << false << false << cancel << newDoc << newTitle << true << true << true
                                 << false;
    // A stored document keeps the writer loaded (hidden); saving the job clears the change flags.
    QTest::newRow("new: yes, stored") << true << true << true << yes << newDoc << newTitle << true << false << false
                                      << false;
    // A failed save leaves the new document in front, still to be saved.
    QTest::newRow("new: yes, not stored") << true << false << false << yes << newDoc << newTitle << true << true
                                          << true << false;
    QTest::newRow("saved: no") << false << true << false << no << saved << savedTitle << true << false << false
                               << false;
    QTest::newRow("saved: cancel") << false << true << false << cancel << saved << savedTitle << true << true << false
                                   << true;
    QTest::newRow("saved: yes, stored") << false << true << true << yes << saved << savedTitle << true << false
                                        << false << false;
}

void tst_frmRichText_window::closeLadder()
{
    QFETCH(bool, needsSaving);
    QFETCH(bool, changed);
    QFETCH(bool, saveSucceeds);
    QFETCH(int, answer);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(bool, loaded);
    QFETCH(bool, visible);
    QFETCH(bool, needsSavingAfter);
    QFETCH(bool, changedAfter);
    open();
    w->myrtf1->setText(QStringLiteral("Dear Dana,"));
    gDocumentOpen = true;
    gDocNeedsSaving = needsSaving;
    gDocChanged = changed;
    // Saving the document saves the job: it succeeds once the job has its customer and address.
    gLastSaveSucceeded = false;
    // The estimate has to be loaded in every row, because saving the document saves its job. Rows
    // with saveSucceeds false leave it without a customer, which is what makes the save fail.
    TEGDESK *desk = Forms::get<TEGDESK>();
    gSaveByMode = 0;
    gDataRoot = m_dir.path();
    if (saveSucceeds) {
        giveACustomer(desk);
    }
    const bool saveFails = answer == int(MsgBoxResult::Yes) && !saveSucceeds;
    // The second answer is for the box that reports a failed save. Rows without that box leave it
    // unused.
    ScriptedMessageBoxes boxes({MsgBoxResult(answer), MsgBoxResult::OK});
    // The return value is ignored here, since false would not tell a cancelled close from a hidden
    // window. The checks on w below do.
    closeBox();
    // One question per close, and the job's own word when its save fails.
    QCOMPARE(boxes.asked().size(), prompt.isEmpty() ? 0 : saveFails ? 2 : 1);
    if (saveFails)
        QCOMPARE(boxes.asked()[1].title, QStringLiteral("Save by Company Name"));
    if (!prompt.isEmpty()) {
        QCOMPARE(boxes.asked()[0].prompt, prompt);
        QCOMPARE(boxes.asked()[0].title, title);
        QCOMPARE(boxes.asked()[0].style, MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation);
    }
    QCOMPARE(!w.isNull(), loaded);
    // A deleted window has no visibility to ask about, so the "visible" column is not checked in
    // rows that expect it unloaded.
    if (w)
        QCOMPARE(w->isVisible(), visible);
    QCOMPARE(gDocNeedsSaving, needsSavingAfter);
    QCOMPARE(gDocChanged, changedAfter);
}

void tst_frmRichText_window::exitAsksAsTheCloseBoxDoes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("changedAfter");
    QTest::newRow("Cancel") << int(MsgBoxResult::Cancel) << true << true;
    QTest::newRow("No") << int(MsgBoxResult::No) << false << false;
    QTest::newRow("Yes") << int(MsgBoxResult::Yes) << false << false;
}

// File > Exit on an edited, stored Proposal asks once, as the close box does;
// Yes saves the job with the edit, and the writer stays loaded for the way back.
void tst_frmRichText_window::exitAsksAsTheCloseBoxDoes()
{
    QFETCH(int, answer);
    QFETCH(bool, visible);
    QFETCH(bool, changedAfter);
    TEGDESK *desk = Forms::get<TEGDESK>();
    gSaveByMode = 0;
    gDataRoot = m_dir.path();
    // Without a customer the Yes row could not save: a second box would come up and no .bid file
    // would be written.
    giveACustomer(desk);
    openWithATypedEdit();
    ScriptedMessageBoxes boxes({MsgBoxResult(answer), MsgBoxResult::OK});
    w->findChild<QAction *>(QStringLiteral("xxxmnuExit"))->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save Document Changes ?"));
    QVERIFY(w);
    QCOMPARE(w->isVisible(), visible);
    QCOMPARE(gDocChanged, changedAfter);
    // The file must exist after Yes and must be absent after No and Cancel, so this also proves
    // that neither of those writes the job.
    QCOMPARE(QFile::exists(m_dir.filePath(QStringLiteral("Dana Roofing 2 Oak Ave.bid"))),
             answer == int(MsgBoxResult::Yes));
}

// The estimate's File > Exit with an edited document in the writer asks
// about it once; Cancel keeps both windows and the edit.
void tst_frmRichText_window::estimateExitAsksAboutTheWritersEdit()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    openWithATypedEdit();
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    desk->findChild<QAction *>(QStringLiteral("xxmnuExit"))->trigger();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save Document Changes ?"));
    QVERIFY(w && w->isVisible());
    QVERIFY(desk->isVisible());
    QVERIFY(w->myrtf1->Text().contains(QStringLiteral("thanks")));
    QVERIFY(gDocChanged);
}

void tst_frmRichText_window::estimateCloseAsksAboutTheMailedDraft_data()
{
    QTest::addColumn<bool>("proposal"); // else free writing, a paragraph draft
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("answer");
    // Two kinds of text, three ways to close and two answers make twelve rows, named like "new
    // Proposal, Esc, Cancel".
    for (const bool proposal : {false, true}) {
        for (const char *path : {"Esc", "File Exit by mouse", "close box"}) {
            for (const MsgBoxResult answer : {MsgBoxResult::Cancel, MsgBoxResult::No})
                QTest::addRow("%s, %s, %s", proposal ? "new Proposal" : "draft", path,
                              answer == MsgBoxResult::No ? "No" : "Cancel")
                    << proposal << QString(path) << int(answer);
        }
    }
}

// Free writing mailed under a title, or a new Proposal mailed, the e-mail
// window closed by its close box, then the estimate brought to the front.
// Each of its closes asks the writer's own question first; Cancel
// keeps both windows and the text, No is final and the run ends.
void tst_frmRichText_window::estimateCloseAsksAboutTheMailedDraft()
{
    QFETCH(bool, proposal);
    QFETCH(QString, path);
    QFETCH(int, answer);
    // The fake probe and keyring live until the end of the function, so opening the e-mail window
    // depends neither on a real connection nor on the machine's own secret store.
    Net::FakeConnectionProbe online(true);
    SecretStore::Fake keyring;
    basEmailAttacments::InstallEmailOpeners();
    gDocumentType.clear();   // no document made since the start
    TEGDESK *desk = Forms::get<TEGDESK>();
    QVERIFY(showActive(desk));
    if (proposal) {
        basNewFileName::UnPackFileFromResource(QStringLiteral("Headings.rtf"), 115);
        gSaveByMode = 0;
        giveACustomer(desk);
        QTest::keyClick(desk, Qt::Key_G, Qt::ControlModifier);
        // The job has no price, so clicking the cell first asks "Price missing". The scripted Yes
        // lets it go on to the writer, which is looked up below.
        ScriptedMessageBoxes noPrice({MsgBoxResult::Yes});
        clickCell(desk->DocGrid, 1, 4);
        QCOMPARE(titles(noPrice), QStringList{QStringLiteral("Price missing")});
    } else {
        QTest::keyClick(desk, Qt::Key_Z, Qt::ControlModifier);
    }
    // find() is used with a null check, so the test fails if the keys did not open the writer.
    // Forms::get() would load one and hide that.
    w = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    QVERIFY(w && showActive(w));
    w->myrtf1->setFocus();
    QTest::keyClicks(w->myrtf1, QStringLiteral("All valleys get ice shield."));
    QTest::keyClick(w->myrtf1, Qt::Key_Return);
    QTest::keyClicks(w->myrtf1, QStringLiteral("Drip edge on every eave."));
    // Taken from the control rather than written out as a literal, so the later comparison does
    // not depend on how Text() spells the line break.
    const QString typed = w->myrtf1->Text();
    {
        ScriptedPrompts title({QStringLiteral("Valley note")});
        QTest::keyClick(w->myrtf1, Qt::Key_E, Qt::ControlModifier);
        // Only free writing needs a title before it is mailed. For a Proposal the scripted "Valley
        // note" stays unused.
        QCOMPARE(title.asked().size(), proposal ? 0 : 1);
    }
    auto *email = qobject_cast<frmMain *>(Forms::find(QStringLiteral("frmMain")));
    QVERIFY(email && email->isVisible());
    {
        ScriptedMessageBoxes none;
        email->windowHandle()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(titles(none), QStringList());
    }
    QVERIFY(w && w->isVisible());
    QVERIFY(showActive(desk));

    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    closeEstimate(desk, path);
    QCOMPARE(titles(boxes), QStringList{proposal ? QStringLiteral("Save Document ?")
                                                 : QStringLiteral("Save as a New Paragraph?")});
    if (MsgBoxResult(answer) == MsgBoxResult::Cancel) {
        QVERIFY(desk->isVisible());
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->myrtf1->Text(), typed);
    } else {
        QVERIFY(!desk->isVisible());
        // After No the writer is gone altogether, not just hidden, unlike a refused edit to a
        // stored document.
        QVERIFY(w.isNull());
    }
}

// The estimate's own save does not take the writer's draft: the writer's
// key brings it back, and the close after it still asks about it.
void tst_frmRichText_window::estimateSaveLeavesTheDraftAsked()
{
    TEGDESK *desk = Forms::get<TEGDESK>();
    gSaveByMode = 0;
    gDataRoot = m_dir.path();
    giveACustomer(desk);
    QVERIFY(showActive(desk));
    QTest::keyClick(desk, Qt::Key_Z, Qt::ControlModifier);
    w = qobject_cast<frmRichText *>(Forms::find(QStringLiteral("frmRichText")));
    QVERIFY(w && showActive(w));
    QTest::keyClicks(w->myrtf1, QStringLiteral("All valleys get ice shield."));
    QVERIFY(showActive(desk));
    {
        // Saving the job must ask nothing, neither about the job, which has its customer, nor
        // about the draft in the other window.
        ScriptedMessageBoxes none;
        QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuSave"));
        QCOMPARE(titles(none), QStringList());
    }
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("Dana Roofing 2 Oak Ave.bid"))));
    // The writer's key brings the draft back as it was.
    QTest::keyClick(desk, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QCOMPARE(w->myrtf1->Text(), QStringLiteral("All valleys get ice shield."));
    QVERIFY(showActive(desk));
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    closeEstimate(desk, QStringLiteral("File Exit by mouse"));
    QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save as a New Paragraph?")});
    QVERIFY(desk->isVisible());
    QVERIFY(w && w->isVisible());
}

void tst_frmRichText_window::sameLengthEditCountsAsAChange()
{
    open();
    w->myrtf1->setText(QStringLiteral("Dear Dana,"));
    w->mStartLengthMyrtf1 = w->myrtf1->TextModel();
    gDocTextChanged = true;
    gDocumentOpen = true;
    // "Dear Dana," and "Dear Dina," both have 10 characters, so a check that compared lengths
    // would miss this edit. gDocChanged starts out false and must be true at the end.
    w->myrtf1->setText(QStringLiteral("Dear Dina,"));
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    QVERIFY(!closeBox());
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save changes to this saved Proposal?"));
    QVERIFY(gDocChanged);
}

void tst_frmRichText_window::storedDocumentsKeepTheWriterLoaded()
{
    open();
    const QString store = storeWith(QStringLiteral("Dear Dana,\r\nThanks."));
    w->rtbRoof->setText(store);
    gDocumentOpen = true;
    {
        ScriptedMessageBoxes boxes;
        QTest::keyClick(w->myrtf1, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(boxes.asked().isEmpty());
    }
    QVERIFY(w && !w->isVisible());
    QCOMPARE(w->rtbRoof->Text(), store);
    // The exit takes the flag down even though nothing was asked and the window stays loaded.
    QVERIFY(!gDocumentOpen);

    // Declining the save on Main closes without more questions, and still
    // keeps the store's documents for the job.
    w->show();
    gDocChanged = true;
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(w && !w->isVisible());
    QCOMPARE(w->rtbRoof->Text(), store);
    // The window lives on after this close, so a flag left up would carry over into its next one.
    QVERIFY(!w->mCloseWithoutAsking);

    // Closing with the program lets it go.
    gDocWindowMayClose = true;
    // The store still holds the same text that made the earlier closes hide the window. Only
    // gDocWindowMayClose differs, and now close() succeeds and the window is deleted.
    QVERIFY(closeBox());
    QVERIFY(w.isNull());
}

void tst_frmRichText_window::closeBoxHidesWhileTheStoreHoldsText()
{
    open();
    // No document has any text here, just the five end markers, and that alone is enough to keep
    // the writer loaded.
    w->rtbRoof->setText(storeWith(QString()));
    ScriptedMessageBoxes boxes;
    QVERIFY(!closeBox());
    QVERIFY(w && !w->isVisible());
    // Esc is File > Exit: the writer hides, loaded for the way back.
    w->show();
    QTest::keyClick(w->myrtf1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w && !w->isVisible());
    QVERIFY(boxes.asked().isEmpty());
}

void tst_frmRichText_window::paragraphNeedsAName()
{
    open();
    // No document is open, so the typing counts as paragraph text: it raises gParagraphsChanged,
    // and the close asks about a new paragraph.
    QTest::keyClicks(w->myrtf1, QStringLiteral("All valleys get ice shield."));
    QVERIFY(gParagraphsChanged);
    w->cboProposal->setText(QStringLiteral("Paragraphs"));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
        // Yes does not close the window when the name is refused. It stays open with the text in
        // it, so the user can enter another name.
        QVERIFY(!closeBox());
        QCOMPARE(boxes.asked().size(), 2);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save as a new paragraph ?"));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("Save as a New Paragraph?"));
        QCOMPARE(boxes.asked()[1].prompt, QStringLiteral("You must enter a name for this new paragraph.\r\n"
                                                         "The name \"Paragraphs\" cannot be used"));
        QCOMPARE(boxes.asked()[1].title, QStringLiteral("Insufficient data"));
        QVERIFY(w && w->isVisible());
    }
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        QVERIFY(!closeBox());
        QVERIFY(w && w->isVisible());
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QVERIFY(closeBox());
    QVERIFY(w.isNull());
}

// Saving the paragraph in hand clears its change mark only: text typed
// after it is asked about when the writer closes.
void tst_frmRichText_window::savedParagraphLeavesTheCloseAsking()
{
    open();
    QTest::keyClicks(w->myrtf1, QStringLiteral("All valleys get ice shield."));
    // What is typed into this combo becomes the name of the new paragraph, so the first click on
    // Save has no need to ask for one.
    w->cboProposal->setFocus();
    QTest::keyClicks(w->cboProposal, QStringLiteral("Valleys"));
    {
        ScriptedMessageBoxes none;
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);             // made new
        // Typing between the two saves gives the second one a change to store under the paragraph
        // that now exists.
        QTest::keyClicks(w->myrtf1, QStringLiteral(" Closed cut."));
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);             // saved again, as the current one
        QCOMPARE(none.asked().size(), 0);
    }
    QVERIFY(!gParagraphsChanged);
    QTest::keyClicks(w->myrtf1, QStringLiteral(" Metal too."));
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    QVERIFY(!closeBox());
    QCOMPARE(titles(boxes), QStringList{QStringLiteral("Save as a New Paragraph?")});
    QVERIFY(w && w->isVisible());
}

// Esc does what File > Exit does, from the text and from another control.
void tst_frmRichText_window::escapeAsksOnce()
{
    open();
    gDocumentOpen = true;
    gDocChanged = true;
    {
        // Each press asks once; both are cancelled.
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel, MsgBoxResult::Cancel});
        QTest::keyClick(w->myrtf1, Qt::Key_Escape);
        // Sent to another control to prove that Esc works there as well. Two boxes for two presses
        // show that neither press was handled twice.
        QTest::keyClick(w->cboProposal, Qt::Key_Escape);
        QCOMPARE(boxes.asked().size(), 2);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Save changes to this saved Proposal?"));
        QCOMPARE(boxes.asked()[1].title, QStringLiteral("Save Document Changes ?"));
        QVERIFY(w && w->isVisible());
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    QTest::keyClick(w->myrtf1, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(w && !w->isVisible());
    QVERIFY(!gDocChanged);
}

void tst_frmRichText_window::refusedEditIsFinal_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path : {"File Exit by mouse", "close box", "Esc", "Main button"})
        QTest::newRow(path) << QString(path);
}

// A No to the writer's own question about an edited stored document is
// final: the writer goes back to the document as the job holds it, and the
// estimate's File > Exit asks neither about it again nor about a paragraph
// library nobody touched.
void tst_frmRichText_window::refusedEditIsFinal()
{
    QFETCH(QString, path);
    TEGDESK *desk = Forms::get<TEGDESK>();
    desk->show();
    openWithATypedEdit();
    // Filled after the edit was typed. The check on the next line makes sure that loading the
    // store did not touch the text in the editor.
    w->rtbRoof->setText(storeWith(QStringLiteral("Dear Dana,\r\n")));
    QVERIFY(w->myrtf1->Text().contains(QStringLiteral("thanks")));
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        if (path == QLatin1String("File Exit by mouse")) {
            QMenu *file = w->menuBar()->actions().first()->menu();
            QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("xxxmnuExit"))));
        } else if (path == QLatin1String("close box")) {
            w->windowHandle()->close();
        } else if (path == QLatin1String("Esc")) {
            // The press acts: on a real display the release may never come
            // back to the text.
            QTest::keyPress(w->myrtf1, Qt::Key_Escape);
            // Checked between press and release, which keyClick() would not allow, so an Esc that
            // acted on release would fail here.
            QCOMPARE(boxes.asked().size(), 1);
            QTest::keyRelease(w->myrtf1, Qt::Key_Escape);
        } else {
            QTest::mouseClick(w->cmdToolButton[0], Qt::LeftButton);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY(w && !w->isVisible());
        QCOMPARE(w->myrtf1->Text(), QStringLiteral("Dear Dana,"));
    }
    // No answers are queued because no question is expected. Anything asked would still be
    // recorded and would show up by title in the comparison.
    ScriptedMessageBoxes boxes;
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList asked;
    for (const AskedBox &b : boxes.asked())
        asked << b.title;
    QCOMPARE(asked, QStringList());
    QVERIFY(!desk->isVisible());
}

void tst_frmRichText_window::helpButtonsAndTips()
{
    open();
    QTest::mouseClick(w->cboHelp2, Qt::LeftButton);
    QVERIFY(w->mBalloonTipShown);
    QCOMPARE(w->mBalloonTip->Title(), QStringLiteral("Edit ComboBox Items"));
    // Five lines of text, so four line breaks. The empty toolTip() below means Qt shows no tip of
    // its own beside the balloon.
    QCOMPARE(w->mBalloonTip->TipText().split(QStringLiteral("\r\n")).size(), 5);
    QCOMPARE(w->mBalloonTip->VisibleTime(), 20000);
    QCOMPARE(w->cboHelp2->toolTip(), QString());
    // The option tips come only with tool tips on, once per pass over the panel.
    w->picComboHolder_MouseMove();
    w->Option1_MouseMove(0);
    QVERIFY(!w->mBalloonTipShown);
    gToolTipsOn = true;
    w->Option1_MouseMove(0);
    QVERIFY(w->mBalloonTipShown);
    // The title is padded with spaces: 11 letters and 38 spaces make 49 characters here, and 27
    // spaces make 38 for the other option. The comparison is exact, so the padding counts.
    QCOMPARE(w->mBalloonTip->Title(), QStringLiteral("Information") + QString(38, QLatin1Char(' ')));
    QCOMPARE(w->mBalloonTip->TipText(), QStringLiteral("Select to create,delete and change sentences   "));
    // Going straight from one option to the other keeps the first tip. Its text changes only after
    // the mouse has crossed the panel again.
    w->Option1_MouseMove(1);
    QCOMPARE(w->mBalloonTip->TipText(), QStringLiteral("Select to create,delete and change sentences   "));
    w->picComboHolder_MouseMove();
    w->Option1_MouseMove(1);
    QCOMPARE(w->mBalloonTip->Title(), QStringLiteral("Information") + QString(27, QLatin1Char(' ')));
    QCOMPARE(w->mBalloonTip->TipText(), QStringLiteral("Select to add sentences to document"));
}

void tst_frmRichText_window::unloadWritesTheSettings()
{
    open();
    // Emptied first, so that finding "frmRichText" in it afterwards proves the close wrote it.
    gEmailCallingForm.clear();
    ScriptedMessageBoxes boxes;
    // With nothing to ask about and an empty store the window really unloads, which is the point
    // at which the settings are written.
    QVERIFY(closeBox());
    const QByteArray ini = fileBytes(m_dir.filePath(QStringLiteral("Appsettings.ini")));
    QVERIFY(ini.contains("[frmRichText]"));
    QVERIFY(ini.contains("ToolBMyrtf1=On"));
    QCOMPARE(gEmailCallingForm, QStringLiteral("frmRichText"));
    QCOMPARE(gEditorFormName, QStringLiteral("frmRichText"));
}

void tst_frmRichText_window::altF11PrintsOnce()
{
    open();
    w->myrtf1->setText(QStringLiteral("Proposal for Dana"));
    // A device without printers, so Alt+F11 must end in one message instead of a print job.
    auto none = std::make_shared<RecordingPrinterDevice>();
    Printers::setDevice(none);
    {
        ScriptedMessageBoxes boxes;
        QTest::keyClick(w->myrtf1, Qt::Key_F11, Qt::AltModifier);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt,
                 QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"));
        QCOMPARE(boxes.asked()[0].title, QStringLiteral("No printer detected"));
    }
    auto laser = std::make_shared<RecordingPrinterDevice>(
        QList<RecordingPrinterDevice::FakePrinter>{RecordingPrinterDevice::fake(QStringLiteral("Office Laser"))});
    Printers::setDevice(laser);
    // Set to a known value so the check below can show that printing leaves the margin as it was.
    gLeftMargin = 1000;
    ScriptedMessageBoxes boxes;
    QTest::keyClick(w->myrtf1, Qt::Key_F11, Qt::AltModifier);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(laser->jobCount(), 1);
    QCOMPARE(gLeftMargin, 1000);
    // Printing is not an edit, and with no document open it does not mark a Proposal as printed
    // either.
    QVERIFY(!gDocChanged && !gProposalPrinted);
}

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included here, after the
// full class definition, or the program would not link.
TEGWELL_TEST_MAIN(tst_frmRichText_window)
#include "tst_frmRichText_window.moc"
