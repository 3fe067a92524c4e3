/*
 * Drives a real frmRichText window through its sentence list, Combo1, and checks what each save,
 * delete or pick does to Sentences.dat, to the list and to the document in myrtf1. Before every
 * test slot init() lays out a fresh folder, unpacks the default lists, points the window at them
 * and leaves it in Insert mode; cleanup() closes it again. Edit mode turns typed text into a new,
 * renamed or deleted line of the file, while Insert mode puts a picked sentence into the document.
 * Questions are answered from scripted boxes and prompts, which must stand before the click that
 * asks, and what was asked is checked afterwards. The *_data slots feed the slot of the same name.
 * Files are compared as raw bytes, since line ends, blanks, encoding and byte-order mark have to
 * outlast a save.
 */
#include "app/basNewFileName.h"
#include "support/Bench.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "documents/SentencesFile.h"
#include "editor/frmRichText.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/forms.h"
#include "platform/controls/listcollation.h"
#include "platform/files/savefile.h"
#include "platform/files/volumes.h"
#include "platform/runtime/codepage.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/WriterFolder.h"
#include "support/TempFiles.h"
#include "support/Floor.h"
#include "support/ScriptSamples.h"
#include "support/TypeLetters.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QStringEncoder>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

using namespace MsgBoxStyle;

// Qt Test calls the private slots by name: init() and cleanup() run around each test and around
// each data row, so no row sees the file or the window of the one before.
class tst_frmRichText_sentences : public QObject {
    Q_OBJECT
private slots:
    // A QVERIFY that does not hold here makes Qt Test skip the test body, so the tests can rely on
    // w being shown and in Insert mode.
    void init();
    void cleanup();
    void addingASentenceWritesTheFileSorted();
    void editsGolden();
    void fileIsReadSortedAndWrittenTrimmed();
    void saveButtonRules_data();
    void saveButtonRules();
    void deleteClearsThePick();
    void failedWriteKeepsThePickForTheNextTry_data();
    void failedWriteKeepsThePickForTheNextTry();
    void cursorRuleKeepsTheEntry();
    void blankDocumentRule();
    void freeDocumentRuleAppliesTheLineFormat();
    void sentencesFollowTheInsertedParagraph();
    void sentenceBeforeAnyParagraphTakesTheMarkersPlace();
    void userPicksFromTheList();
    void oneLongSentenceLoadsQuickly_data();
    void oneLongSentenceLoadsQuickly();
    void listWithAByteOrderMarkKeepsIt_data();
    void listWithAByteOrderMarkKeepsIt();
    void everyScriptInUtf16ReadAndSaved_data();
    void everyScriptInUtf16ReadAndSaved();
    void unmarkedLinesOfOneScriptReadAndAppended_data();
    void unmarkedLinesOfOneScriptReadAndAppended();
    void lineEndsAndBlanksKept_data();
    void lineEndsAndBlanksKept();
    void listPastItsReadIsRefused();
    void byteThatIsNoTextIsNamedAndAsked_data();
    void byteThatIsNoTextIsNamedAndAsked();

private:
    // Emptied by reset() in init(), so files that a test leaves there, such as a changed
    // Sentences.dat, do not reach the next one.
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Not owned here: Forms::get() hands it out and Forms::unloadAll() closes it. After an unload
    // the pointer is stale and must be fetched again, as the tests that open the writer a second
    // time do.
    frmRichText *w = nullptr;
    QString sentencesPath() const { return m_dir.filePath(QStringLiteral("Sentences.dat")); }
    // Takes a fresh copy of the rows in the order shown, so a list taken before a save does not
    // follow later changes.
    QStringList entries() const;
    // The click on Option1[0] also has the list read again from the file. Tests that put their own
    // Sentences.dat in place call this afterwards and need no ReloadCombo1() of their own.
    void editMode();
    void typeSentence(const QString &text);
    void pickSentence(const QString &text);
};

// Reads the rows through ListCount() and List(), so it holds what the user sees, sorted and
// without the file's empty lines, not what the file holds.
QStringList tst_frmRichText_sentences::entries() const
{
    QStringList out;
    for (int i = 0; i < w->Combo1->ListCount(); ++i)
        out << w->Combo1->List(i);
    return out;
}

void tst_frmRichText_sentences::editMode()
{
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    // In a helper a QVERIFY that does not hold returns only from the helper. The failure is
    // recorded, but the calling test runs on.
    QVERIFY(w->mEditMode);
}

// Types as a user would, over whatever the field holds. Selecting all and pressing Backspace first
// matters twice: old text does not mix with the new, and an empty argument leaves the field empty,
// which is how the tests ask for a delete. The Edit pick stays as it was, so typing after
// pickSentence() means a rename.
void tst_frmRichText_sentences::typeSentence(const QString &text)
{
    w->Combo1->setFocus();
    w->Combo1->lineEdit()->selectAll();
    QTest::keyClick(w->Combo1, Qt::Key_Backspace);
    QTest::keyClicks(w->Combo1, text);
    // Checks that the field took the text letter for letter, so that a completion or a changed
    // capital would show here and not as a puzzling file later.
    QCOMPARE(w->Combo1->Text(), text);
}

// Chooses by exact text, because the row number moves as entries are added and placed. In Edit
// mode this sets the pick; in Insert mode it puts the sentence into the document at once.
void tst_frmRichText_sentences::pickSentence(const QString &text)
{
    const int at = entries().indexOf(text);
    // Stops before setListIndex() when the text is not listed, since indexOf() then gives -1,
    // which would clear the choice instead of making one.
    QVERIFY2(at >= 0, qPrintable(text));
    w->Combo1->setListIndex(at);
}

// The order counts: the folder and the two unpacked files have to be there before the window is
// fetched and reads them, and the paths are set before the lists are loaded from them.
void tst_frmRichText_sentences::init()
{
    QVERIFY(m_dir.reset());
    useWriterFolder(m_dir.path());
    // These globals outlive the window, so an inserted paragraph or a used marker of one test
    // would otherwise steer where the next test's sentences land.
    gParagraphInserted = 0;
    gParagraphMarkerUsed = false;
    UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
    UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
    // Put in place before the window exists, so that the window sees the same fixed moment from
    // its start to its unloading in cleanup().
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
    w = Forms::get<frmRichText>();
    w->mParagraphsPath = m_dir.filePath(QStringLiteral("Paragraphs.rtf"));
    // Loads and saves go by this member, which lets a test turn the window to another file, as
    // fileIsReadSortedAndWrittenTrimmed() does with a folder that does not exist.
    w->mSentencesPath = sentencesPath();
    w->connectLibraries();
    // What the window's load does with the two lists.
    w->rtfHide->LoadFile(w->mParagraphsPath);
    w->cboProposal->Clear();
    w->LoadcboProposal();
    w->ReloadCombo1();
    // Off by default, so a picked sentence follows the document rules; only
    // cursorRuleKeepsTheEntry() turns it on to place sentences at the cursor.
    w->ckAddToCursor->setValue(0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Shown over an empty document the window picks Edit; these cases start in Insert.
    QVERIFY(w->mEditMode);
    // A real click and not a set flag, so the window's own handler runs and list and buttons fit
    // Insert mode.
    QTest::mouseClick(w->Option1[1], Qt::LeftButton);
    QVERIFY(!w->mEditMode);
    w->Combo1->setText(QStringLiteral("Sentences"));
}

void tst_frmRichText_sentences::cleanup()
{
    // Closing a window with changed text may ask something. With No ready three times and an empty
    // prompt script, the unloading does not wait for a user.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    ScriptedPrompts prompts;
    w->Combo1->hidePopup();
    gDocWindowMayClose = true;
    Forms::unloadAll();
    // Objects given to deleteLater() go only when this event is delivered. Sending it here ends
    // the old window before the next init() fetches a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

// Worked example: the default file and "Install new gutters".
void tst_frmRichText_sentences::addingASentenceWritesTheFileSorted()
{
    QCOMPARE(entries().size(), 17);
    QCOMPARE(entries().first(), QString("Clean-up and haul away all scrap roofing materials"));
    QCOMPARE(entries().last(), QString("Remove solar"));
    // Shows that the order passes over the hyphen: with it left out, "hips" and "rakes" decide,
    // and h comes before r. By plain character codes '-' comes before 'g', and the two would stand
    // the other way round.
    QVERIFY(entries().indexOf("Install ridgeglass to all hips") < entries().indexOf("Install ridge-glass to all rakes"));

    // A removable drive takes the flash copy.
    QTemporaryDir drives;
    Volume flash;
    flash.root = drives.path() + "/E";
    flash.fileSystemType = "vfat";
    flash.removable = true;
    flash.ready = true;
    flash.freeBytes = 9000000;
    // The copy is expected in this folder of the drive, so it is made beforehand.
    QDir().mkpath(flash.root + "/FileBackups");
    Volumes::FakeVolumes fake({flash});
    // Raised only around the save and lowered before the checks. A QCOMPARE that fails leaves the
    // slot at once, and the flag would otherwise stay up for the tests after this one.
    gAutoFlashDataUpdates = true;

    editMode();
    typeSentence("Install new gutters");
    // No answers are scripted: a plain new sentence must be saved without a question, and the
    // empty asked() below proves it.
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    gAutoFlashDataUpdates = false;
    QCOMPARE(boxes.asked().size(), 0);
    const QByteArray bytes = fileBytes(sentencesPath());
    QCOMPARE(bytes.size(), 658);
    // Checks both neighbours as well, so the new line must stand between them with CR LF around
    // it, and not merely somewhere in the file.
    QVERIFY(bytes.contains("Install new drip edge metal on all eaves and rakes\r\nInstall new gutters\r\n"
                           "Install new pipe flashings"));
    QCOMPARE(fileBytes(flash.root + "/FileBackups/Sentences.dat"), bytes);
    QCOMPARE(w->lblMsg->Caption(), QString("Sentences updated "));
    // The saved entry is chosen again, and is the pick of Edit mode.
    QCOMPARE(w->Combo1->Text(), QString("Install new gutters"));
    QCOMPARE(w->mEditSentence, QString("Install new gutters"));
    // Counted from 0 in the reloaded list: seven entries sort before the new one, which is
    // therefore the eighth.
    QCOMPARE(w->mEditIndex, 7);
    QVERIFY(w->mLastSavedSentence.isEmpty());
}

void tst_frmRichText_sentences::editsGolden()
{
    editMode();
    // New, rename, delete.
    typeSentence("Replace rotted fascia boards");
    // One OK for the delete at the end and one answer 2, which is Rename, for the middle step. The
    // new sentence uses neither, because no entry is picked when it is typed.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    ScriptedPrompts prompts({2});
    w->cmdSaveWords_Click();
    // Moves the pick away from the sentence just saved. Without this the next typed text would be
    // offered as a rename of the fascia boards line.
    pickSentence("Remove solar");
    typeSentence("Remove and reset solar panels");
    w->cmdSaveWords_Click();
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked()[0].box, QString("NewMessage"));
    QCOMPARE(prompts.asked()[0].title, QString("Save as New or Rename"));
    QCOMPARE(prompts.asked()[0].prompt,
             QString("To save Remove and reset solar panels as a new sentence item click New\r\n"
                     "To rename Remove solar to Remove and reset solar panels , Click Rename\r\n"
                     " To Cancel, Click Cancel"));
    pickSentence("Paint all vent pipes to match the roof");
    // An empty field together with a pick is what the save takes as a wish to delete, and it asks
    // before doing so.
    typeSentence(QString());
    w->cmdSaveWords_Click();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("Delete Paint all vent pipes to match the roof ?"));
    QCOMPARE(boxes.asked()[0].style, vbOKCancel + vbExclamation);
    // With TEGWELL_WRITE_GOLDEN set to a folder, the result is also written there as a new
    // reference. The comparison below still runs against the stored one, so a changed result is
    // reported on that run too.
    const QByteArray written = fileBytes(sentencesPath());
    if (qEnvironmentVariableIsSet("TEGWELL_WRITE_GOLDEN"))
        putFile(qEnvironmentVariable("TEGWELL_WRITE_GOLDEN") + "/Sentences_edited.dat", written);
    QCOMPARE(written, fileBytes(QStringLiteral(TEGWELL_FIXTURES "/documents/Sentences_edited.dat")));
}

void tst_frmRichText_sentences::fileIsReadSortedAndWrittenTrimmed()
{
    // The lines are out of order, mix CR LF with LF, and include one empty line and one of three
    // blanks. The empty line gets no row in the list, whereas the blanks do and sort first.
    putFile(sentencesPath(), "zinc strips\r\n\r\n   \r\nAlpha\nbeta\r\n");
    w->ReloadCombo1();
    QCOMPARE(entries(), QStringList({"   ", "Alpha", "beta", "zinc strips"}));
    editMode();
    typeSentence("  Gamma  ");
    w->cmdSaveWords_Click();
    // The lines not touched stay as the file holds them, blanks, empty line
    // and line ends included; the new one is trimmed and goes after the last
    // line that sorts before it, with the file's own line end.
    QCOMPARE(fileBytes(sentencesPath()), QByteArray("zinc strips\r\n\r\n   \r\nAlpha\nbeta\r\nGamma\r\n"));
    // Stored trimmed, so the reload does not find it to choose it.
    QCOMPARE(w->Combo1->ListIndex(), -1);
    QCOMPARE(entries(), QStringList({"   ", "Alpha", "beta", "Gamma", "zinc strips"}));
    // A file that cannot be written leaves the list as the file has it.
    const QByteArray written = fileBytes(sentencesPath());
    // The folder "gone" is never made, so the write has to fail, and the real file under
    // sentencesPath() serves as proof that nothing else was touched.
    w->mSentencesPath = m_dir.filePath("gone/Sentences.dat");
    // Clears both the chosen row and the Edit pick, so "Delta" counts as a new sentence and no
    // rename prompt, which has no scripted answer here, comes up.
    w->Combo1->setListIndex(-1);
    w->mEditSentence.clear();
    typeSentence("Delta");
    ScriptedMessageBoxes boxes;
    w->cmdSaveWords_Click();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(entries(), QStringList({"   ", "Alpha", "beta", "Gamma", "zinc strips"}));
    // The typed text stays in the field after the failed save, so the user need not type it again.
    QCOMPARE(w->Combo1->Text(), QString("Delta"));
    QCOMPARE(fileBytes(sentencesPath()), written);
}

void tst_frmRichText_sentences::saveButtonRules_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("typed");
    // An empty message means that no box may appear at all, not that a box has no text.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("written");
    QTest::newRow("insert mode") << false << "" << "Tar the seams" << "To save or edit sentences select the edit option" << false;
    QTest::newRow("nothing") << true << "" << "" << "" << false;
    // The caption counts as nothing typed only in this exact spelling; the next row shows that
    // "sentences" in small letters is saved as a sentence.
    QTest::newRow("list caption") << true << "" << "Sentences" << "" << false;
    QTest::newRow("small letters") << true << "" << "sentences" << "" << true;
    QTest::newRow("unchanged pick") << true << "Remove solar" << "Remove solar" << "Remove solar is already on your list" << false;
    // Against the picked entry capitals do not count, so this is refused. Typed without a pick, as
    // in the last row, other capitals make a new sentence and the file then holds both spellings.
    QTest::newRow("other capitals") << true << "Remove solar" << "REMOVE SOLAR" << "REMOVE SOLAR is already on your list" << false;
    QTest::newRow("typed entry") << true << "" << "Remove solar" << "Remove solar is already on your list" << false;
    QTest::newRow("typed entry, other capitals") << true << "" << "remove Solar" << "" << true;
}

void tst_frmRichText_sentences::saveButtonRules()
{
    QFETCH(bool, edit);
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, written);
    // Taken before anything is typed; the later comparison with it also catches a save that
    // rewrites the file where the row expects none.
    const QByteArray before = fileBytes(sentencesPath());
    if (edit)
        editMode();
    if (!picked.isEmpty())
        pickSentence(picked);
    typeSentence(typed);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    w->cmdSaveWords_Click();
    // No row may lead to the New or Rename prompt: either no entry is picked, or the typed text
    // equals the pick but for its capitals.
    QCOMPARE(prompts.asked().size(), 0);
    QCOMPARE(boxes.asked().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(boxes.asked()[0].prompt, message);
        QCOMPARE(boxes.asked()[0].title, QString("Tegwell"));
    }
    QCOMPARE(fileBytes(sentencesPath()) != before, written);
    if (written)
        QVERIFY(fileBytes(sentencesPath()).contains(typed.toLatin1() + "\r\n"));
}

void tst_frmRichText_sentences::deleteClearsThePick()
{
    const QByteArray before = fileBytes(sentencesPath());
    editMode();
    pickSentence("Remove solar");
    typeSentence(QString());
    // Cancel comes first: it must leave file, list and pick alone, so the second click asks about
    // the same entry again and OK then deletes it.
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel, MsgBoxResult::OK});
    w->cmdSaveWords_Click();
    QCOMPARE(fileBytes(sentencesPath()), before);
    QCOMPARE(entries().size(), 17);
    w->cmdSaveWords_Click();
    QCOMPARE(entries().size(), 16);
    QVERIFY(!entries().contains("Remove solar"));
    QVERIFY(w->mEditSentence.isEmpty());
    QCOMPARE(w->mEditIndex, -1);
    // A later typed text is a new entry, not a rename of whatever took its place.
    typeSentence("Reroof the garage");
    ScriptedPrompts prompts;
    w->cmdSaveWords_Click();
    QCOMPARE(prompts.asked().size(), 0);
    // 16 after the delete and 17 now, so the text was added. A rename would have left the count at
    // 16.
    QCOMPARE(entries().size(), 17);
    QVERIFY(entries().contains("Protect landscaping with tarps"));
}

void tst_frmRichText_sentences::failedWriteKeepsThePickForTheNextTry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("gone");
    QTest::addColumn<QString>("added");
    // An empty "added" marks the delete row: the test then expects 16 entries afterwards, and 17
    // where the rename puts one in the other's place.
    QTest::newRow("rename") << "Remove and reset solar panels" << "Remove solar" << "Remove and reset solar panels";
    QTest::newRow("delete") << QString() << "Remove solar" << QString();
}

// A Save the disk refused, tried again once there is room, does what the first meant:
// the rename renames (no second entry), the delete deletes.
void tst_frmRichText_sentences::failedWriteKeepsThePickForTheNextTry()
{
    QFETCH(QString, typed);
    QFETCH(QString, gone);
    QFETCH(QString, added);
    const QByteArray before = fileBytes(sentencesPath());
    editMode();
    pickSentence(gone);
    typeSentence(typed);
    // The delete row can use all three: its question, the box about the refused write, and the
    // question again. The rename row asks through the prompts instead, once per try, hence two
    // answers 2.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::OK, MsgBoxResult::OK});
    ScriptedPrompts prompts({2, 2});
    {
        // Lasts to the end of this block only. The second click stands outside it, so the same
        // save then finds room.
        savefile::FullDiskSeam full(QFileInfo(sentencesPath()).path(), 0);
        QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    }
    QCOMPARE(fileBytes(sentencesPath()), before);
    QVERIFY(entries().contains(gone));
    // The pick has to outlast the failed write. If it were cleared, the second click would add the
    // typed text as a new entry, or have nothing to delete.
    QCOMPARE(w->mEditSentence, gone);
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QVERIFY(!entries().contains(gone));
    const QString file = codepage::toUnicode(fileBytes(sentencesPath()));
    // Compares whole lines of the decoded file, so the sentence is found only where it is a line
    // by itself and not as part of a longer one.
    QVERIFY(!file.split(QStringLiteral("\r\n")).contains(gone));
    QCOMPARE(entries().size(), added.isEmpty() ? 16 : 17);
    if (!added.isEmpty())
        QVERIFY(file.contains(added + QStringLiteral("\r\n")));
}

void tst_frmRichText_sentences::cursorRuleKeepsTheEntry()
{
    w->ckAddToCursor->setValue(1);
    w->myrtf1->setText("Start  end");
    // Position 6 lies between the two blanks, after "Start ", so the sentence gets one blank on
    // either side without adding any itself.
    w->myrtf1->setSelStart(6);
    pickSentence("Remove solar");
    QCOMPARE(w->myrtf1->Text(), QString("Start Remove solar end"));
    QVERIFY(gParagraphsChanged);
    // In this mode the entry stays in the list, so the same sentence can be placed again, as the
    // next pick does.
    QCOMPARE(entries().size(), 17);
    // Placed again, over a selection, at an underlined place.
    w->myrtf1->setSelStart(0);
    w->myrtf1->setSelLength(5);
    w->myrtf1->setSelUnderline(true);
    // Lowered first, because the pick above raised it. Only then does the check at the end show
    // that this second pick leaves it alone.
    gParagraphsChanged = false;
    pickSentence("Remove solar");
    QCOMPARE(w->myrtf1->Text(), QString("Remove solar Remove solar end"));
    QCOMPARE(w->myrtf1->SelUnderline().value_or(false), true);
    QVERIFY(!gParagraphsChanged);
}

// With an empty document the picked sentence becomes the text and leaves the list, so it is not
// offered twice.
void tst_frmRichText_sentences::blankDocumentRule()
{
    pickSentence("Remove solar");
    QCOMPARE(w->myrtf1->Text(), QString("Remove solar"));
    QVERIFY(!entries().contains("Remove solar"));
    QVERIFY(w->mBlankSentencePlaced);
    QVERIFY(gParagraphsChanged);
    QVERIFY(w->cmdRefresh->isEnabled());
    w->myrtf1->setText(QString());
    pickSentence("Nail off all loose sheathing");
    // The text was emptied, yet the second sentence starts with a line break: mBlankSentencePlaced
    // is still set from the first one, and later sentences go on a new line.
    QCOMPARE(w->myrtf1->Text(), QString("\r\nNail off all loose sheathing"));
    // The refresh offers them all again.
    w->RefreshCombo1();
    QCOMPARE(entries().size(), 17);
}

void tst_frmRichText_sentences::freeDocumentRuleAppliesTheLineFormat()
{
    // Nothing captured yet: the sentence keeps the format where it lands.
    w->myrtf1->setText("Dear Dana,\r\n\r\n");
    pickSentence("Remove solar");
    // The text already ends in an empty line, so the sentence fills that line and no further break
    // is put before it. The caret then stands behind it.
    QCOMPARE(w->myrtf1->Text(), QString("Dear Dana,\r\n\r\nRemove solar"));
    QCOMPARE(w->myrtf1->SelStart(), int(w->myrtf1->Text().size()));
    // After a paragraph pick, its last line's format goes to each new last line.
    // The pick replaces text the library does not hold: asked first, No drops it.
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::No});
        w->cboProposal->setListIndex(2);
        QCOMPARE(boxes.asked().size(), 1);
    }
    QCOMPARE(w->mLineFormatLeftIndent, 360);
    // Set by hand before the pick; after it gDocChanged must be up and the caret back at the
    // start, unlike in the first half, where it followed the sentence.
    gDocTextChanged = true;
    pickSentence("Nail off all loose sheathing");
    const QString text = w->myrtf1->Text();
    QVERIFY(text.endsWith("penetrations\r\nNail off all loose sheathing"));
    QCOMPARE(w->myrtf1->SelStart(), 0);
    QVERIFY(gDocChanged);
    // Puts the caret inside the last line, as the Sel... readers tell the format at the caret and
    // position 0 would give that of the first line.
    w->myrtf1->setSelStart(int(text.size()) - 3);
    QCOMPARE(w->myrtf1->SelHangingIndent().value_or(-1), 360);
    QCOMPARE(w->myrtf1->SelFontName().value_or(QString()), QString("Arial"));
    QVERIFY(!entries().contains("Nail off all loose sheathing"));
}

void tst_frmRichText_sentences::sentencesFollowTheInsertedParagraph()
{
    gDocumentOpen = true;
    w->myrtf1->setText("PROPOSAL\r\n   #paragraph_marker\r\nfor the sum of: $12,480.00");
    w->cboProposal->setListIndex(3);
    pickSentence("Remove solar");
    pickSentence("Nail off all loose sheathing");
    pickSentence("Furnish all labor and materials");
    const QStringList lines = w->myrtf1->Text().split("\r\n");
    // One heading, three lines of the paragraph, three sentences and the closing line make eight.
    // Each sentence goes below the one before, not straight under the paragraph, so they stand in
    // the order picked.
    QCOMPARE(lines.size(), 8);
    QVERIFY(lines[3].endsWith("re-nail as needed"));
    QCOMPARE(lines[4], QString("   Remove solar"));
    QCOMPARE(lines[5], QString("   Nail off all loose sheathing"));
    // Only the last sentence carries a blank at its end: it stays with the last line of the block,
    // and the sentences before it end without one.
    QCOMPARE(lines[6], QString("   Furnish all labor and materials "));
    QCOMPARE(lines[7], QString("for the sum of: $12,480.00"));
    // 17 less the three picked: in an open document, too, a placed sentence leaves the list.
    QCOMPARE(entries().size(), 14);
    QVERIFY(!gParagraphsChanged);
}

void tst_frmRichText_sentences::sentenceBeforeAnyParagraphTakesTheMarkersPlace()
{
    gDocumentOpen = true;
    w->myrtf1->setText("Work:\r\n  #paragraph_marker\r\nThanks.");
    // "Work" is selected to show that the selection is not used: the sentence goes to the marker
    // and "Work:" stays whole.
    w->myrtf1->setSelStart(0);
    w->myrtf1->setSelLength(4);
    pickSentence("Remove solar");
    pickSentence("Nail off all loose sheathing");
    // The first sentence replaces the marker and keeps its two blanks; the second goes on a line
    // of its own below it with the same indent.
    QCOMPARE(w->myrtf1->Text(), QString("Work:\r\n  Remove solar\r\n  Nail off all loose sheathing\r\nThanks."));
    // Without a marker the sentences go to the end.
    gParagraphMarkerUsed = false;
    w->myrtf1->setText("Dear Dana,");
    pickSentence("Furnish all labor and materials");
    QCOMPARE(w->myrtf1->Text(), QString("Dear Dana,\r\nFurnish all labor and materials"));
}

void tst_frmRichText_sentences::userPicksFromTheList()
{
    w->myrtf1->setText("Notes");
    w->Combo1->setFocus();
    w->Combo1->showPopup();
    // End goes to the last row, "Remove solar". The keys go to the view, since it is the open
    // popup that takes them and not the edit field.
    QTest::keyClick(w->Combo1->view(), Qt::Key_End);
    QTest::keyClick(w->Combo1->view(), Qt::Key_Return);
    QCOMPARE(w->myrtf1->Text(), QString("Notes\r\nRemove solar"));
    QCOMPARE(entries().size(), 16);
    // The list drops down again for the next pick.
    QCoreApplication::processEvents();
    QVERIFY(w->Combo1->view()->isVisible());
    QTest::keyClick(w->Combo1->view(), Qt::Key_Home);
    QTest::keyClick(w->Combo1->view(), Qt::Key_Return);
    QCOMPARE(w->myrtf1->Text(), QString("Notes\r\nRemove solar\r\nClean-up and haul away all scrap roofing materials"));
    QCoreApplication::processEvents();
    QVERIFY(w->Combo1->view()->isVisible());
    w->Combo1->hidePopup();
    // Edit mode: a pick only chooses.
    QTest::mouseClick(w->Option1[0], Qt::LeftButton);
    // Two picks had left 15 entries. Going to Edit reads the file again, so all 17 can be edited,
    // whether they stand in the document or not.
    QCOMPARE(entries().size(), 17);
    QCOMPARE(w->Combo1->Text(), QString());
    pickSentence("Remove solar");
    QCOMPARE(w->myrtf1->Text(), QString("Notes\r\nRemove solar\r\nClean-up and haul away all scrap roofing materials"));
    QCOMPARE(w->mEditSentence, QString("Remove solar"));
}

void tst_frmRichText_sentences::oneLongSentenceLoadsQuickly_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("longest");
    QTest::addColumn<char>("letter");
    // The length covers the whole line: "Flashing " takes 9 characters and the letter is repeated
    // 2,000,041 times.
    QTest::newRow("17 lines, one of 2,000,050") << 17 << 2000050 << 'e';
    QTest::newRow("767 lines, one of 244,000") << 767 << 244000 << 'e';
    // accented letters are decomposed for the order: that took seconds
    QTest::newRow("17 lines, one of 400,000 accented") << 17 << 400000 << '\xe9';
}

// Each entry's place in the sorted list is worked out once: against a bare
// read of the file into a list that keeps no order. Reports its figures.
void tst_frmRichText_sentences::oneLongSentenceLoadsQuickly()
{
    QFETCH(int, lines);
    QFETCH(int, longest);
    QFETCH(char, letter);
    QByteArray file;
    for (int i = 0; i < lines; ++i) {
        if (i == lines / 2)
            file += "Flashing " + QByteArray(longest - 9, letter) + "\r\n";
        else
            file += "Sentence " + QByteArray::number((i * 7919) % lines) + " about the roof.\r\n";
    }
    putFile(sentencesPath(), file);
    int added = 0;
    // Both sides read and decode the same file, so the ratio shows what ordering and filling the
    // real list cost on top of that, whatever the speed of the machine.
    const FloorAndWork figures = bestOfEach(
        [&] {
            return nsOf([&] {
                ComboBox plain;
                for (const QString &line : codepage::toUnicode(fileBytes(sentencesPath())).split(QStringLiteral("\r\n")))
                    plain.AddItem(line);
                added = plain.ListCount();
            });
        },
        [&] { return nsOf([&] { w->ReloadCombo1(); }); });
    // The file ends in CR LF, so the plain split yields one empty piece after the last line. The
    // real list leaves it out, hence the exact count on the next line.
    QVERIFY(added >= lines);
    QCOMPARE(w->Combo1->ListCount(), lines);
    QStringList sorted = entries();
    // A stable sort leaves a list alone that is already in order, so the comparison below holds
    // only if Combo1 was. Comparing without regard to capitals is enough here, because these lines
    // hold no hyphens.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(entries(), sorted);
    BENCH_FIGURE(QStringLiteral("Sentences.dat of %1 lines, one of %2 characters: ").arg(lines).arg(longest)
                     + figures.text(),
                 figures.ratio(), 20);
}

// A line the user did not touch is written as the file held it, its line
// end and blanks included; a line added or renamed takes the file's own line
// end (its first; CR LF where it has none).
void tst_frmRichText_sentences::lineEndsAndBlanksKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("edit"); // "add X", "rename X to Y", "delete X"
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("CR LF, added") << QByteArray("Alpha\r\nbeta\r\nzinc\r\n") << "add Gamma"
                                  << QByteArray("Alpha\r\nbeta\r\nGamma\r\nzinc\r\n");
    QTest::newRow("LF, added") << QByteArray("Alpha\nbeta\nzinc\n") << "add Gamma"
                               << QByteArray("Alpha\nbeta\nGamma\nzinc\n");
    // The last line has no end of its own. Before a line can follow it, it gets the file's CR, and
    // the new line ends in CR as well.
    QTest::newRow("CR, added last") << QByteArray("Alpha\rbeta\rGamma") << "add zinc"
                                    << QByteArray("Alpha\rbeta\rGamma\rzinc\r");
    // Gamma goes after beta, whose end is LF, but takes CR LF, the first end in the file. The
    // neighbour's line end does not count.
    QTest::newRow("mixed, added") << QByteArray("Alpha\r\nbeta\nzinc\r") << "add Gamma"
                                  << QByteArray("Alpha\r\nbeta\nGamma\r\nzinc\r");
    QTest::newRow("mixed, the LF line renamed") << QByteArray("Alpha\r\nbeta\nzinc\r") << "rename beta to Beta two"
                                                << QByteArray("Alpha\r\nBeta two\r\nzinc\r");
    // A deleted line takes its own end with it, here the CR, and the LF after beta stays.
    QTest::newRow("mixed, another line deleted") << QByteArray("Alpha\r\nbeta\nzinc\r") << "delete zinc"
                                                 << QByteArray("Alpha\r\nbeta\n");
    QTest::newRow("leading blanks, added") << QByteArray("  Alpha\r\nbeta\r\n") << "add Gamma"
                                           << QByteArray("  Alpha\r\nbeta\r\nGamma\r\n");
    // Three blanks after "rename": one ends the word and two belong to the sentence, so cutting 7
    // characters leaves "  Alpha". The new name has no blanks and the line loses them.
    QTest::newRow("leading blanks, that line renamed") << QByteArray("  Alpha\r\nbeta\r\n") << "rename   Alpha to Aleph"
                                                       << QByteArray("Aleph\r\nbeta\r\n");
    QTest::newRow("one line without its end, added") << QByteArray("Alpha") << "add beta"
                                                     << QByteArray("Alpha\r\nbeta\r\n");
    // Deleting the only line leaves a file of no bytes, not one holding a bare line end.
    QTest::newRow("one line, deleted") << QByteArray("Alpha\n") << "delete Alpha" << QByteArray();
}

void tst_frmRichText_sentences::lineEndsAndBlanksKept()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);
    putFile(sentencesPath(), file);
    editMode();
    // Each row uses at most one of these: OK for a delete, 2 (Rename) for a rename, none for an
    // added line.
    ScriptedMessageBoxes boxes({MsgBoxResult::OK});
    ScriptedPrompts prompts({2});
    if (edit.startsWith(QLatin1String("add "))) {
        typeSentence(edit.mid(4));
    } else if (edit.startsWith(QLatin1String("rename "))) {
        const QStringList names = edit.mid(7).split(QStringLiteral(" to "));
        pickSentence(names[0]);
        typeSentence(names[1]);
    } else {
        pickSentence(edit.mid(7));
        typeSentence(QString());
    }
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(fileBytes(sentencesPath()), expected);
    // Read afresh, the list holds what the file now holds.
    w->ReloadCombo1();
    QStringList lines = codepage::splitLines(codepage::toUnicode(expected));
    // Empty pieces, such as the one after the last line end, have no row in the list. Lines of
    // blanks would have one, so nothing is trimmed here.
    lines.removeAll(QString());
    // Sorts with the list's own comparison, and stably, so that lines that compare as equal keep
    // the order of the file.
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return listcollation::compare(a, b) < 0;
    });
    QCOMPARE(entries(), lines);
}

// The list is never saved larger than its read takes: a sentence that
// would pass it is refused with a box that says by how much, the file and
// the list stay as they were, and a delete that makes room saves.
void tst_frmRichText_sentences::listPastItsReadIsRefused()
{
    // Five bytes short of the read's limit.
    QByteArray file;
    for (int i = 0; i < 10; ++i)
        file += "Sentence " + QByteArray::number(i) + ' ' + QByteArray(SentencesFile::kMaxBytes / 10 - 100, 'w') + "\r\n";
    file += "Alpha\r\nzinc strips\r\n";
    // Fills the first line, right after "Sentence ", with the 845 letters still wanting, so the
    // file is 10,485,755 bytes without a further line.
    file.insert(9, QByteArray(SentencesFile::kMaxBytes - 5 - file.size(), 'w'));
    QCOMPARE(file.size(), SentencesFile::kMaxBytes - 5);
    putFile(sentencesPath(), file);
    editMode();
    QCOMPARE(entries().size(), 12);
    // A line of 17 bytes: 12 too many.
    const QString sentence = QStringLiteral("Install gutters");
    typeSentence(sentence);
    ScriptedMessageBoxes boxes({MsgBoxResult::OK, MsgBoxResult::OK});
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    const QString prompt = boxes.asked()[0].prompt;
    // 10,485,755 and the 17 bytes of the new line make 10,485,772, which is 12 past the limit. The
    // box must name both sizes, the file and a way out.
    for (const QString &part : {QStringLiteral("was not saved"), QStringLiteral("10,485,772 bytes, 12 bytes more than the 10,485,760 bytes"),
                                QDir::toNativeSeparators(sentencesPath()), QStringLiteral("Delete sentences")})
        QVERIFY2(prompt.contains(part), qPrintable(prompt.left(400)));
    QCOMPARE(fileBytes(sentencesPath()), file);
    QCOMPARE(entries().size(), 12);
    QVERIFY(!entries().contains(sentence));
    // A line deleted, the sentence fits.
    pickSentence(QStringLiteral("zinc strips"));
    typeSentence(QString());
    w->cmdSaveWords_Click();
    QCOMPARE(boxes.asked().size(), 2);
    w->Combo1->setListIndex(-1);
    w->mEditSentence.clear();
    typeSentence(sentence);
    w->cmdSaveWords_Click();
    // Still two, the refusal and the question about the delete: the save that now fits asks
    // nothing.
    QCOMPARE(boxes.asked().size(), 2);
    QByteArray expected = file;
    expected.replace("zinc strips\r\n", "");
    // The sentence goes to the end because "Alpha", by then the last line, is also the only one
    // that sorts before it.
    expected += sentence.toLatin1() + "\r\n";
    QCOMPARE(fileBytes(sentencesPath()).size(), expected.size());
    QVERIFY(fileBytes(sentencesPath()) == expected);
}

void tst_frmRichText_sentences::listWithAByteOrderMarkKeepsIt_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("UTF-16LE") << int(QStringConverter::Utf16LE) << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-8") << int(QStringConverter::Utf8) << QByteArray("\xEF\xBB\xBF");
    // Without a mark, told by its NULs, and written back so.
    QTest::newRow("UTF-16LE without a mark") << int(QStringConverter::Utf16LE) << QByteArray();
    QTest::newRow("UTF-16BE without a mark") << int(QStringConverter::Utf16BE) << QByteArray();
}

// A list an editor saved as Unicode with a byte-order mark: the writer
// shows its sentences as they are, a Save writes the list back in the same
// encoding with its mark, and the next run shows the same list. Before,
// the list showed the bytes garbled and a Save wrote NUL-split fragments.
void tst_frmRichText_sentences::listWithAByteOrderMarkKeepsIt()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, mark);
    // Builds a file in the tested encoding. The encoder writes no mark by itself, so the row's
    // mark is put in front once, whatever the number of lines.
    const auto inEncoding = [&](const QStringList &lines) {
        QStringEncoder encoder{QStringConverter::Encoding(encoding)};
        QByteArray bytes = mark;
        for (const QString &line : lines)
            bytes += QByteArray(encoder.encode(line + QStringLiteral("\r\n")));
        return bytes;
    };
    // One sentence keeps to letters a Western code page has, the other uses signs outside it,
    // which would be lost if the list passed through such a page.
    const QString accents = QStringLiteral("Caf\u00E9 fa\u00E7ade trim \u2014 paint to match");
    const QString beyond = QStringLiteral("Seal the \u2713 marked nails \u2265 2\u2033 long");
    putFile(sentencesPath(), inEncoding({QStringLiteral("Replace the chimney flashing"), beyond, accents}));
    editMode(); // the list is read again
    QCOMPARE(entries(), QStringList({accents, QStringLiteral("Replace the chimney flashing"), beyond}));

    typeSentence(QStringLiteral("Install new gutters"));
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    const QStringList saved = {accents, QStringLiteral("Install new gutters"),
                               QStringLiteral("Replace the chimney flashing"), beyond};
    // The file's lines stay in their order; the new one follows the last
    // that sorts before it.
    QCOMPARE(fileBytes(sentencesPath()), inEncoding({QStringLiteral("Replace the chimney flashing"), beyond, accents,
                                                     QStringLiteral("Install new gutters")}));

    // A fresh run: the writer opened again reads the same list.
    gDocWindowMayClose = true;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDocWindowMayClose = false;
    // The earlier pointer died with the unload. No path is set on the new window, so it has to
    // find the list in the writer's folder by itself.
    w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The new window stands over an empty document and so starts in Edit mode; the delete below
    // needs no click on the option.
    QVERIFY(w->mEditMode);
    QCOMPARE(entries(), saved);
    // A delete saved there keeps the encoding too.
    pickSentence(QStringLiteral("Replace the chimney flashing"));
    typeSentence(QString());
    boxes.push(MsgBoxResult::OK);
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(fileBytes(sentencesPath()), inEncoding({beyond, accents, QStringLiteral("Install new gutters")}));
}

void tst_frmRichText_sentences::everyScriptInUtf16ReadAndSaved_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    QTest::addColumn<bool>("marked");
    // Four rows for each script: both byte orders, each with and without a mark.
    for (const auto &[script, sample] : kScriptSamples)
        for (const bool le : {true, false})
            for (const bool marked : {true, false})
                QTest::addRow("%s, UTF-16%s%s", script, le ? "LE" : "BE", marked ? "" : " without a mark")
                    << sample << int(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE) << marked;
}

// A list in UTF-16 whose sentences are of any script, first in the file
// too: read as written, with no question, and a delete saved writes the
// rest back byte for byte.
void tst_frmRichText_sentences::everyScriptInUtf16ReadAndSaved()
{
    QFETCH(QString, sentence);
    QFETCH(int, encoding);
    QFETCH(bool, marked);
    const auto inEncoding = [&](const QStringList &lines) {
        // WriteBom puts the mark before the first line only, since one encoder serves the whole
        // call. A new one per line would put a mark into every line.
        QStringEncoder encoder{QStringConverter::Encoding(encoding),
                               marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default};
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += QByteArray(encoder.encode(line + QStringLiteral("\r\n")));
        return bytes;
    };
    const QString chimney = QStringLiteral("Replace the chimney flashing");
    putFile(sentencesPath(), inEncoding({sentence, chimney, sentence + QStringLiteral(" 2")}));
    ScriptedMessageBoxes boxes;
    editMode(); // the list is read again
    QStringList read = entries();
    // Puts the rows in plain character order, so the check does not hang on where the list's own
    // order places each script. It needs samples that come after "Replace" in that order.
    read.sort();
    QCOMPARE(read, (QStringList{chimney, sentence, sentence + QStringLiteral(" 2")}));
    QVERIFY(boxes.asked().isEmpty());

    pickSentence(chimney);
    typeSentence(QString());
    boxes.push(MsgBoxResult::OK);
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    // The sample now stands first and last with nothing else in the file, so its encoding has to
    // be told without help from a Latin sentence.
    QCOMPARE(fileBytes(sentencesPath()), inEncoding({sentence, sentence + QStringLiteral(" 2")}));
}

void tst_frmRichText_sentences::unmarkedLinesOfOneScriptReadAndAppended_data()
{
    QTest::addColumn<QString>("letters"); // each line: these, turned by its number, to its length
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    // U+4E0A and U+4E0D hold the bytes of LF and CR.
    const QString chinese = QStringLiteral("\u5C4B\u9876\u4E0A\u4E0D\u6F0F\u6C34\u4E0A\u4E0D");
    const QString japanese = QStringLiteral("\u5C4B\u6839\u306E\u4E0A\u4F5C\u696D\u4E0D\u8981");
    const QString greek = QStringLiteral("\u03A3\u03C4\u03AD\u03B3\u03B7\u03BA\u03B1\u03B9");
    for (const bool le : {true, false}) {
        const int encoding = int(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const char *order = le ? "LE" : "BE";
        QTest::addRow("3 Chinese sentences of 20, CR LF, %s", order) << chinese << 20 << 3 << "\r\n" << encoding;
        QTest::addRow("3 Japanese sentences of 58, CR LF, %s", order) << japanese << 58 << 3 << "\r\n" << encoding;
        QTest::addRow("6 lines of 8 Greek letters, LF, %s", order) << greek << 8 << 6 << "\n" << encoding;
    }
}

// Sentences.dat in UTF-16 without a mark whose only NULs are its line ends:
// read as UTF-16 in its order, no box; a sentence added goes in as UTF-16
// of that order with the file's own line end, every other byte kept.
void tst_frmRichText_sentences::unmarkedLinesOfOneScriptReadAndAppended()
{
    QFETCH(QString, letters);
    QFETCH(int, length);
    QFETCH(int, count);
    QFETCH(QString, end);
    QFETCH(int, encoding);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << scriptText(letters.mid(i) + letters.left(i), length);
    QStringEncoder encoder{QStringConverter::Encoding(encoding)};
    const QString text = lines.join(end) + end;
    const QByteArray input = encoder.encode(text);
    putFile(sentencesPath(), input);
    ScriptedMessageBoxes boxes;
    editMode();
    QStringList read = entries();
    read.sort();
    QStringList expected = lines;
    expected.sort();
    QCOMPARE(read, expected);
    QVERIFY(boxes.asked().isEmpty());

    // Five letters, shorter than any line of the rows, so it cannot equal one of them and must be
    // found exactly once below.
    const QString added = scriptText(letters, 5);
    typeSentence(QString());
    typeLetters(w->Combo1->lineEdit(), added);
    QCOMPARE(w->Combo1->Text(), added);
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    const QByteArray saved = fileBytes(sentencesPath());
    QStringDecoder decoder{QStringConverter::Encoding(encoding)};
    const QString written = decoder.decode(saved);
    QVERIFY(!decoder.hasError());
    // Encoding the decoded text again has to give the same bytes, so the save brought in no mark
    // and no byte outside the text.
    QCOMPARE(QByteArray(encoder.encode(written)), saved);
    // Each letter here takes two bytes: five letters and CR LF add 14, five letters and LF add 12.
    QCOMPARE(saved.size(), input.size() + 2 * (added.size() + end.size()));
    // Every line as it was, in its place, and the new one among them.
    QVERIFY(written.endsWith(end));
    // Without the last line end the split gives no empty piece, and the lines can be compared one
    // to one.
    QStringList writtenLines = written.chopped(end.size()).split(end);
    QCOMPARE(writtenLines.removeAll(added), 1);
    QCOMPARE(writtenLines, lines);
}

void tst_frmRichText_sentences::byteThatIsNoTextIsNamedAndAsked_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding
    QTest::addColumn<QByteArray>("mark");
    QTest::addColumn<QByteArray>("damage"); // in place of the sign
    QTest::addColumn<bool>("atEnd");        // the file's last bytes, no line end after them
    QTest::addColumn<QString>("name");
    // FF cannot occur in UTF-8 text, whereas the C5 two rows below begins a letter of two bytes
    // and the file ends before the second.
    QTest::newRow("UTF-8, a bad byte") << int(QStringConverter::Utf8) << QByteArray("\xEF\xBB\xBF")
                                       << QByteArray("\xFF") << false << "UTF-8";
    // In this byte order the unit is D83D, the first half of a pair. The "x" that follows is no
    // second half, so the unit stands alone.
    QTest::newRow("UTF-16LE, a lone half") << int(QStringConverter::Utf16LE) << QByteArray("\xFF\xFE")
                                           << QByteArray("\x3D\xD8", 2) << false << "UTF-16";
    QTest::newRow("UTF-8, half a letter last") << int(QStringConverter::Utf8) << QByteArray("\xEF\xBB\xBF")
                                               << QByteArray("\xC5") << true << "UTF-8";
    // One byte is left over after whole units of two, so it cannot form a character.
    QTest::newRow("UTF-16BE, an odd byte last") << int(QStringConverter::Utf16BE) << QByteArray("\xFE\xFF")
                                                << QByteArray("A") << true << "UTF-16";
}

// A marked list with a byte that is no text: named once as the writer
// loads, shown as the sign; a save asks first, No leaves the file byte for
// byte, Yes writes the sign.
void tst_frmRichText_sentences::byteThatIsNoTextIsNamedAndAsked()
{
    QFETCH(int, encoding);
    QFETCH(QByteArray, mark);
    QFETCH(QByteArray, damage);
    QFETCH(bool, atEnd);
    QFETCH(QString, name);
    const auto inEncoding = [&](const QStringList &lines) {
        QStringEncoder encoder{QStringConverter::Encoding(encoding)};
        QByteArray bytes = mark;
        for (const QString &line : lines)
            bytes += QByteArray(encoder.encode(line + QStringLiteral("\r\n")));
        return bytes;
    };
    QStringEncoder encoder{QStringConverter::Encoding(encoding)};
    const QString chimney = QStringLiteral("Replace the chimney flashing");
    const QByteArray seal = encoder.encode(QStringLiteral("Seal the nails "));
    // The damage sits in the second line, after a whole one, so the test also shows that the text
    // before it is read undisturbed.
    const QByteArray input = atEnd ? inEncoding({chimney}) + seal + damage
                                   : inEncoding({chimney}) + seal + damage + QByteArray(encoder.encode(u"x\r\n"));
    const QString shown = QStringLiteral("Seal the nails \uFFFD") + (atEnd ? QString() : QStringLiteral("x"));
    // Written before the window is opened again, since the box about the bytes belongs to the
    // load, and the window from init() has already read the default list.
    putFile(sentencesPath(), input);

    // The writer loaded afresh, as a document opens it.
    gDocWindowMayClose = true;
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDocWindowMayClose = false;
    ScriptedMessageBoxes boxes;
    w = Forms::get<frmRichText>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->mEditMode);
    QCOMPARE(entries(), QStringList({chimney, shown}));
    // One box for the whole load, although the window reads the list and also goes to Edit mode on
    // being shown.
    QCOMPARE(boxes.asked().size(), 1);
    const QString told = boxes.asked()[0].prompt;
    QVERIFY2(told.contains(QDir::toNativeSeparators(sentencesPath()))
                 && told.contains(QStringLiteral("bytes that are no %1 text").arg(name))
                 && told.contains(QLatin1String("saving the list asks first")),
             qPrintable(told));

    typeSentence(QStringLiteral("Install new gutters"));
    // Each answer is pushed just before the click that needs it, so the counts of 1, 2, 3 and 4
    // boxes tie each question to its step.
    boxes.push(MsgBoxResult::No);
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 2);
    const QString asked = boxes.asked()[1].prompt;
    QVERIFY2(asked.contains(QDir::toNativeSeparators(sentencesPath()))
                 && asked.contains(QStringLiteral("no %1 text; saving writes each as the sign \uFFFD").arg(name))
                 && asked.contains(QLatin1String("Save the list anyway?")),
             qPrintable(asked));
    QCOMPARE(fileBytes(sentencesPath()), input);
    QCOMPARE(entries(), QStringList({chimney, shown}));

    boxes.push(MsgBoxResult::Yes);
    // The typed sentence is still in the field after No, so a second click is enough to save it.
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 3);
    // The damaged line keeps its place and its line end: none, when the
    // file ended inside it.
    const QByteArray shownLine =
        atEnd ? QByteArray(QStringEncoder{QStringConverter::Encoding(encoding)}.encode(shown)) : inEncoding({shown}).mid(mark.size());
    // Both old lines sort after "Install new gutters", so it goes first, right behind the mark.
    QCOMPARE(fileBytes(sentencesPath()), inEncoding({QStringLiteral("Install new gutters"), chimney}) + shownLine);
    // Written so, the list holds nothing more to ask about.
    pickSentence(chimney);
    typeSentence(QString());
    boxes.push(MsgBoxResult::OK);
    QTest::mouseClick(w->cmdSaveWords, Qt::LeftButton);
    // Only the question about the delete was added. The sign is now proper text in the file, so
    // this save has no bytes to warn about.
    QCOMPARE(boxes.asked().size(), 4);
    QCOMPARE(fileBytes(sentencesPath()), inEncoding({QStringLiteral("Install new gutters")}) + shownLine);
}

// The class is declared in a .cpp file, so the .moc file with its Q_OBJECT code has to be included
// below it, or the test does not link.
TEGWELL_TEST_MAIN(tst_frmRichText_sentences)
#include "tst_frmRichText_sentences.moc"
