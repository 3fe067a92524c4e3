/*
 * Drives the writer window's paragraph library: picking, saving, renaming, adding and deleting
 * entries, and inserting them into an open document. The library is one RTF file in which each
 * entry's text is followed by a marker, "xxEnd of" and the entry's name. A test picks by setting
 * the list index, types a name into the same combo box and runs Save. It then compares the editor,
 * the window's hidden copy of the library and the file read back by a separate RichTextBox.
 * Scripted boxes and prompts supply the answers and count what was asked. init unpacks a new
 * library into a temporary folder before it points the window there and loads it.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/volumes.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/WriterFolder.h"
#include "support/JobPhotos.h"
#include "platform/richtext/RtfPicture.h"
#include "support/TempFiles.h"
#include "ui/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QtTest>

using namespace MsgBoxStyle;

class tst_frmRichText_paragraphs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultLibraryListsItsNames();
    void pickShowsTheParagraphAlone();
    void deletingTorchDownKeepsTheOthers();
    void deleteNoticesByPlace_data();
    void deleteNoticesByPlace();
    void deleteQuestionAnsweredNo();
    void newParagraphIsStoredAsPlainTextAndPicked();
    void savingKeepsFormattingAndDropsEmptyLines();
    void renameGoldenAndNeighboursStillPick();
    void renamedParagraphSavesItsEdits();
    void pickAsksBeforeReplacingTypedText_data();
    void pickAsksBeforeReplacingTypedText();
    void promptAnswers_data();
    void promptAnswers();
    void refusals_data();
    void refusals();
    void markersNeedALineEnd();
    void unnamedMarkersAreNumberedFromZero();
    void failedWriteKeepsTheFile();
    void oneCharacterParagraphSaves();
    void pickIntoProposalIndentsItsLines();
    void secondPickGoesToTheEndOnALineOfItsOwn();
    void userDrivesThePanel();
    // Library controls joined at load
    void pickAndSaveRunOnce();
    void libraryOfPhotosSavesAtTheFirstClick();

private:
    TempFolder m_dir;
    std::unique_ptr<Clock::FixedClock> m_clock;
    frmRichText *w = nullptr;
    // Built from the temporary folder and not from the window's own path, so it still leads to the
    // real file when a test sends the window elsewhere, as failedWriteKeepsTheFile does.
    QString libraryPath() const { return m_dir.filePath(QStringLiteral("Paragraphs.rtf")); }
    QStringList names() const;
    void reloadLibrary();
    void pick(const QString &name);
    // Types into the paragraph list's text as a user does, replacing it.
    void typeName(const QString &name);
    QString noticeShown() const;
};

QStringList tst_frmRichText_paragraphs::names() const
{
    QStringList out;
    for (int i = 0; i < w->cboProposal->ListCount(); ++i)
        out << w->cboProposal->List(i);
    return out;
}

// What the window's load does with the two library files.
void tst_frmRichText_paragraphs::reloadLibrary()
{
    // Emptied first, so that names() afterwards shows just what this load put in.
    w->cboProposal->Clear();
    w->formerFormLoad();
    w->cboProposal->setText(QStringLiteral("Paragraphs"));
}

// Changing the list index is what makes the window show the paragraph, so this stands for a user's
// choice. A failed check returns from this helper alone; the calling test is marked failed but
// runs on.
void tst_frmRichText_paragraphs::pick(const QString &name)
{
    const int at = names().indexOf(name);
    QVERIFY2(at >= 0, qPrintable(name));
    w->cboProposal->setListIndex(at);
}

void tst_frmRichText_paragraphs::typeName(const QString &name)
{
    w->cboProposal->setFocus();
    w->cboProposal->lineEdit()->selectAll();
    // Backspace clears the selected text even when the new name is empty. That case matters: an
    // empty name with a paragraph current is how the tests ask for a deletion.
    QTest::keyClick(w->cboProposal, Qt::Key_Backspace);
    QTest::keyClicks(w->cboProposal, name);
    QCOMPARE(w->cboProposal->Text(), name);
}

QString tst_frmRichText_paragraphs::noticeShown() const
{
    return w->lblMsg->Caption();
}

void tst_frmRichText_paragraphs::init()
{
    QVERIFY(m_dir.reset());
    useWriterFolder(m_dir.path());
    // These globals outlive a test. pickShowsTheParagraphAlone expects a count of 1 after one pick
    // and an unused marker, so both must start clean.
    gParagraphInserted = 0;
    gParagraphMarkerUsed = false;
    // The unpack call takes a bare file name, so the writer folder has to be set before it for the
    // files to land in m_dir.
    UnPackFileFromResource(QStringLiteral("Paragraphs.rtf"), 121);
    UnPackFileFromResource(QStringLiteral("Sentences.dat"), 120);
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
    w = Forms::get<frmRichText>();
    // Both paths must point into the temporary folder before the controls are joined and the
    // library is loaded below.
    w->mParagraphsPath = libraryPath();
    w->mSentencesPath = m_dir.filePath(QStringLiteral("Sentences.dat"));
    w->connectLibraries();
    reloadLibrary();
    w->show();
    // Later steps check visibility and send real mouse clicks, which need a window that is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

void tst_frmRichText_paragraphs::cleanup()
{
    // Unloading may ask about text a test left unsaved. The queued No answers keep such a question
    // from waiting for a user.
    ScriptedMessageBoxes boxes({MsgBoxResult::No, MsgBoxResult::No, MsgBoxResult::No});
    ScriptedPrompts prompts;
    gDocWindowMayClose = true;
    Forms::unloadAll();
    // Deferred deletions wait for an event loop. Sending them here destroys objects already
    // queued, so they do not live on into the next init.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_clock.reset();
}

void tst_frmRichText_paragraphs::defaultLibraryListsItsNames()
{
    // The order is that of the file, and other tests count on it: "Torch Down" is index 2 and
    // "Shake Tune-up" index 3.
    QCOMPARE(names(), QStringList({"Example Comp with tear-off and OSB", "Tear-off and Heavy shake",
                                   "Torch Down", "Shake Tune-up", "Comp shinges new work"}));
    QCOMPARE(w->rtfHide->Text().size(), 1300);
    QCOMPARE(w->cboProposal->Text(), QString("Paragraphs"));
}

// Worked example: the default library, "Torch Down".
void tst_frmRichText_paragraphs::pickShowsTheParagraphAlone()
{
    const QString library = w->rtfHide->Text();
    // The marker is 33 characters long: 9 for "xxEnd of " and 24 for the name. It ends at 621 + 33
    // = 654, and after its two-character line break "Torch Down" begins at 656.
    QCOMPARE(library.indexOf("xxEnd of Tear-off and Heavy shake"), 621);
    pick("Torch Down");
    QCOMPARE(w->mParagraphName, QString("Torch Down"));
    QCOMPARE(w->mParagraphIndex, 2);
    const QString shown = w->myrtf1->Text();
    // The next marker stands at 878. Taking off the line break before it leaves 878 - 656 - 2 =
    // 220 characters, so neither marker nor break reaches the editor.
    QCOMPARE(shown, library.mid(656, 878 - 656 - 2));
    QCOMPARE(shown.count("\r\n"), 3);
    QVERIFY(!shown.endsWith("\r\n"));
    QVERIFY(shown.startsWith(QString::fromUtf8("\u2022\tRemove existing flat roof")));
    // The bullets' hanging indent came along, and the last line's format was kept.
    w->myrtf1->setSelStart(0);
    // The getter may hold no value; -1 then stands in and fails the comparison.
    QCOMPARE(w->myrtf1->SelIndent().value_or(-1), 360);
    QCOMPARE(w->myrtf1->SelHangingIndent().value_or(-1), 360);
    QCOMPARE(w->mLineFormat.fontName, QString("Arial"));
    QCOMPARE(w->mLineFormat.size, 10.0);
    QCOMPARE(w->mLineFormatLeftIndent, 360);
    QCOMPARE(w->mLineFormatBulletIndent, 360);
    QVERIFY(w->cmdSave->isEnabled());
    QVERIFY(w->myrtf1->isVisible());
    QVERIFY(w->PicWait->isHidden());
    // QCOMPARE wants both sides of one type, hence the cast.
    QCOMPARE(gParagraphInserted, qint16(1));
    QVERIFY(!gParagraphMarkerUsed);
    QVERIFY(w->Option1[1]->Value());
}

void tst_frmRichText_paragraphs::deletingTorchDownKeepsTheOthers()
{
    pick("Torch Down");
    // Deletion has no command of its own: Save with an emptied name while a paragraph is current
    // asks whether to delete it.
    typeName(QString());
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("Do you want to delete Torch Down ?"));
    QCOMPARE(boxes.asked()[0].style, vbYesNo + vbQuestion);
    QCOMPARE(boxes.asked()[0].title, QString("Confirm Action"));
    QCOMPARE(noticeShown(), QString("Paragraph Deleted "));
    // The entry takes 220 characters of text, 2 for a line break, 19 for its marker and 2 more for
    // the break after it, 243 in all: 1300 - 243 = 1057.
    QCOMPARE(w->rtfHide->Text().size(), 1057);
    QVERIFY(w->myrtf1->Text().isEmpty());
    QVERIFY(w->mParagraphName.isEmpty());
    QCOMPARE(w->mParagraphIndex, -1);
    QVERIFY(!gParagraphsChanged);
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    QCOMPARE(reread.Text(), w->rtfHide->Text());
    QVERIFY(!reread.Text().contains("Torch", Qt::CaseInsensitive));
    // The marker before the deleted entry now runs straight on to the next entry's first bullet,
    // with no empty line left between them.
    QVERIFY(reread.Text().contains("xxEnd of Tear-off and Heavy shake\r\n\u2022\tReplace broken"));
    reloadLibrary();
    QCOMPARE(names(), QStringList({"Example Comp with tear-off and OSB", "Tear-off and Heavy shake",
                                   "Shake Tune-up", "Comp shinges new work"}));
    // Its neighbours still show their own text.
    pick("Shake Tune-up");
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tReplace broken")));
    QVERIFY(w->myrtf1->Text().endsWith("re-nail as needed"));
}

void tst_frmRichText_paragraphs::deleteNoticesByPlace_data()
{
    // The notice depends on where the entry stood. The first gives none and the last "Paragraph
    // deleted ", while an entry in the middle gives "Paragraph Deleted " with a capital, as
    // deletingTorchDownKeepsTheOthers checks.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("libraryStart");
    // With the first entry gone the library starts with the second one's text; with the last gone
    // it still starts with the first one's. "roofing and" and "roofing down" tell the two apart.
    QTest::newRow("first") << "Example Comp with tear-off and OSB" << "" << QString::fromUtf8("\u2022\tTear off existing roofing and");
    QTest::newRow("last") << "Comp shinges new work" << "Paragraph deleted " << QString::fromUtf8("\u2022\tTear off existing roofing down");
}

void tst_frmRichText_paragraphs::deleteNoticesByPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, notice);
    QFETCH(QString, libraryStart);
    // One row expects an empty notice, so a text left from before must not be there to confuse the
    // result.
    w->lblMsg->setCaption(QString());
    pick(name);
    typeName(QString());
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    w->cmdSave_Click();
    QCOMPARE(noticeShown(), notice);
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    QVERIFY(reread.Text().startsWith(libraryStart));
    QVERIFY(!reread.Text().contains("xxEnd of " + name));
    // Loads the hidden copy from disk and builds the list from that, so the names checked are
    // those in the file and not those the delete left in memory.
    w->rtfHide->LoadFile(libraryPath());
    w->cboProposal->Clear();
    w->LoadcboProposal();
    QCOMPARE(names().size(), 4);
    QVERIFY(!names().contains(name));
}

void tst_frmRichText_paragraphs::deleteQuestionAnsweredNo()
{
    const QByteArray before = fileBytes(libraryPath());
    pick("Shake Tune-up");
    const QString shown = w->myrtf1->Text();
    typeName(QString());
    ScriptedMessageBoxes boxes({MsgBoxResult::No});
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 1);
    // Comparing bytes shows more than equal text: declining leaves the file's RTF exactly as it
    // was.
    QCOMPARE(fileBytes(libraryPath()), before);
    QCOMPARE(names().size(), 5);
    QCOMPARE(w->myrtf1->Text(), shown);
    // The name box is empty at this point, yet the paragraph stays current and its text stays in
    // the editor.
    QCOMPARE(w->mParagraphName, QString("Shake Tune-up"));
}

void tst_frmRichText_paragraphs::newParagraphIsStoredAsPlainTextAndPicked()
{
    // "Gutters" is bold here. The check at the end finds it no longer bold, since a new entry is
    // stored without its character formatting; a picture does survive, as
    // libraryOfPhotosSavesAtTheFirstClick shows.
    w->myrtf1->setTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\b Gutters\\b0\\par Clean all gutters}");
    typeName(QStringLiteral("Gutter work"));
    // With no current paragraph, the typed name makes a new entry directly. With one, Save would
    // first ask whether to rename it.
    w->mParagraphName.clear();
    gParagraphsChanged = true;
    // A removable drive takes the flash copy.
    QTemporaryDir drives;
    Volume flash;
    flash.root = drives.path() + "/E";
    flash.fileSystemType = "vfat";
    flash.removable = true;
    flash.ready = true;
    flash.freeBytes = 9000000;
    // The folder is made in advance on the pretend drive, and the copy is looked for in it.
    QDir().mkpath(flash.root + "/FileBackups");
    Volumes::FakeVolumes fake({flash});
    // Raised just around the click and lowered before the first check, so a failure cannot leave
    // the global on for the tests that follow.
    gAutoFlashDataUpdates = true;
    ScriptedMessageBoxes boxes;
    w->cmdSave_Click();
    gAutoFlashDataUpdates = false;
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(fileBytes(flash.root + "/FileBackups/Paragraphs.rtf"), fileBytes(libraryPath()));
    QCOMPARE(noticeShown(), QString("Paragraphs updated "));
    QCOMPARE(names().last(), QString("Gutter work"));
    // Five entries hold indexes 0 to 4, so the new one is appended as 5 and becomes the current
    // one.
    QCOMPARE(w->cboProposal->ListIndex(), 5);
    QCOMPARE(w->mParagraphName, QString("Gutter work"));
    QCOMPARE(w->mParagraphIndex, 5);
    QVERIFY(!gParagraphsChanged);
    // Stored after a line break, its marker on its last line; picked back without it.
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    QVERIFY(reread.Text().endsWith("shinges new work\r\nGutters\r\nClean all guttersxxEnd of Gutter work"));
    QCOMPARE(w->myrtf1->Text(), QString("Gutters\r\nClean all gutters"));
    w->myrtf1->setSelStart(0);
    // Here the fallback is true, so a missing value counts as a failure and not as "not bold".
    QCOMPARE(w->myrtf1->SelBold().value_or(true), false);
}

void tst_frmRichText_paragraphs::savingKeepsFormattingAndDropsEmptyLines()
{
    pick("Shake Tune-up");
    // Empty lines before and after, and a bold word.
    w->myrtf1->setSelStart(0);
    w->myrtf1->setSelText("\r\n\r\n");
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    w->myrtf1->setSelText("\r\nBold\r\n\r\n");
    // The inserted text ends with "Bold" and two line breaks, 4 + 2 * 2 = 8 characters. Going back
    // 8 from the end puts the selection on the B.
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()) - 8);
    w->myrtf1->setSelLength(4);
    w->myrtf1->setSelBold(true);
    w->myrtf1->setSelStart(10);
    ScriptedMessageBoxes boxes;
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(noticeShown(), QString("Paragraph Saved "));
    // The close asks no more about the saved text; the writer's close is
    // still asked about whatever comes next.
    QVERIFY(!gParagraphsChanged);
    QVERIFY(!gDocWindowMayClose);
    // The editor itself is cleaned by the save, not just the stored copy: the empty lines at both
    // ends are gone and the bold line is now the last.
    const QString shown = w->myrtf1->Text();
    QVERIFY(shown.startsWith(QString::fromUtf8("\u2022\tReplace broken")));
    QVERIFY(shown.endsWith("re-nail as needed\r\nBold"));
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    const QString library = reread.Text();
    QVERIFY(library.contains("xxEnd of Torch Down\r\n\u2022\tReplace broken"));
    // A changed entry keeps its marker on a line of its own, unlike a newly added one, whose
    // marker follows the text with no break.
    QVERIFY(library.contains("re-nail as needed\r\nBold\r\nxxEnd of Shake Tune-up\r\n\u2022\tInstall #15lb"));
    // Text() and the selection count characters alike, with a line break as two, so an index found
    // in the text can be used as a selection start.
    reread.setSelStart(int(library.indexOf("Bold")));
    reread.setSelLength(4);
    QCOMPARE(reread.SelBold().value_or(false), true);
    reread.setSelStart(int(library.indexOf("Replace broken")));
    QCOMPARE(reread.SelHangingIndent().value_or(-1), 360);
    // The names and the other paragraphs are untouched.
    w->rtfHide->LoadFile(libraryPath());
    w->cboProposal->Clear();
    w->LoadcboProposal();
    QCOMPARE(names().size(), 5);
    pick("Comp shinges new work");
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tInstall #15lb felt")));
}

void tst_frmRichText_paragraphs::renameGoldenAndNeighboursStillPick()
{
    pick("Torch Down");
    // Braces open and close groups in RTF, so the name has to be escaped in the file and read back
    // unescaped. Written bare, they would vanish from the name or unbalance the document.
    typeName(QStringLiteral("Torch Down {modified} bitumen"));
    // The prompt offers three ways: Yes renames the current entry, No stores the text as a new
    // one, and Cancel leaves the library alone.
    ScriptedPrompts prompts({QString("Yes")});
    ScriptedMessageBoxes boxes;
    w->cmdSave_Click();
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked()[0].box, QString("frmMessTemplate"));
    QCOMPARE(prompts.asked()[0].prompt, QString("Torch Down {modified} bitumen"));
    QCOMPARE(prompts.asked()[0].title, QString("Torch Down"));
    QCOMPARE(noticeShown(), QString("Paragraph updated "));
    QCOMPARE(names()[2], QString("Torch Down {modified} bitumen"));
    QCOMPARE(w->mParagraphName, QString("Torch Down {modified} bitumen"));
    QCOMPARE(w->mParagraphIndex, 2);
    QVERIFY(!gDocumentOpen);
    const QByteArray written = fileBytes(libraryPath());
    // Setting the variable to a folder writes the present output there as a new reference file.
    // The comparison with the stored one still follows.
    if (qEnvironmentVariableIsSet("TEGWELL_WRITE_GOLDEN"))
        putFile(qEnvironmentVariable("TEGWELL_WRITE_GOLDEN") + "/Paragraphs_renamed.rtf", written);
    // The match is byte for byte, so a change in how the RTF is written fails here even when the
    // text reads the same.
    QCOMPARE(written, fileBytes(QStringLiteral(TEGWELL_FIXTURES "/documents/Paragraphs_renamed.rtf")));
    pick("Shake Tune-up");
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tReplace broken")));
    pick("Torch Down {modified} bitumen");
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tRemove existing flat roof")));
    // The same name in other capitals renames too.
    typeName(QStringLiteral("TORCH DOWN {modified} bitumen"));
    // The first answer was used up by the rename above; without another the prompt would count as
    // closed, which acts as a No.
    prompts.push(QString("Yes"));
    w->cmdSave_Click();
    QCOMPARE(names()[2], QString("TORCH DOWN {modified} bitumen"));
}

// Picked, renamed, edited and saved: the edit lands in the renamed entry, no
// rename is asked again, and a fresh run shows it.
void tst_frmRichText_paragraphs::renamedParagraphSavesItsEdits()
{
    pick("Torch Down");
    typeName(QStringLiteral("Flat roof"));
    ScriptedPrompts prompts({QString("Yes")});
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(names()[2], QString("Flat roof"));
    // A rename keeps the entry's place and leaves it selected, which lets the next Save go to the
    // same entry.
    QCOMPARE(w->cboProposal->ListIndex(), 2);
    w->myrtf1->setFocus();
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->myrtf1, QStringLiteral(" Seams rolled twice."));
    QVERIFY(gParagraphsChanged);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    // Still the one prompt from the rename: the name in the box now matches the current entry, so
    // Save stores the text without asking.
    QCOMPARE(prompts.asked().size(), 1);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(noticeShown(), QString("Paragraph Saved "));
    QVERIFY(!gParagraphsChanged);
    // A second save stores the same again and asks nothing.
    const QByteArray saved = fileBytes(libraryPath());
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(prompts.asked().size(), 1);
    // Saving unchanged text gives an identical file, so repeated saves add no line breaks or
    // markers.
    QCOMPARE(fileBytes(libraryPath()), saved);

    // A fresh run: the window loaded again from the file.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = Forms::get<frmRichText>();
    // The window is a new one, so it needs the test folder's path and its library controls joined
    // again before the load.
    w->mParagraphsPath = libraryPath();
    w->connectLibraries();
    reloadLibrary();
    QCOMPARE(names()[2], QString("Flat roof"));
    pick("Flat roof");
    QVERIFY(w->myrtf1->Text().endsWith(QLatin1String(" Seams rolled twice.")));
    pick("Shake Tune-up");
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tReplace broken")));
}

void tst_frmRichText_paragraphs::pickAsksBeforeReplacingTypedText_data()
{
    QTest::addColumn<bool>("draft"); // typed with no paragraph current
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << false << int(MsgBoxResult::Yes);
    QTest::newRow("No") << false << int(MsgBoxResult::No);
    QTest::newRow("Cancel") << false << int(MsgBoxResult::Cancel);
    QTest::newRow("draft, Yes needs a name") << true << int(MsgBoxResult::Yes);
    QTest::newRow("draft, No") << true << int(MsgBoxResult::No);
}

// Text typed into the paragraph window is never replaced by a pick without
// a question: Yes stores it first, No drops it for good, Cancel keeps it
// with its own entry current.
void tst_frmRichText_paragraphs::pickAsksBeforeReplacingTypedText()
{
    QFETCH(bool, draft);
    QFETCH(int, answer);
    const auto said = MsgBoxResult(answer);
    const QString added = QStringLiteral(" Seams rolled twice.");
    // Without this pick no paragraph is current, and the typed text counts as a draft.
    if (!draft)
        pick("Torch Down");
    const QString stored = w->myrtf1->Text();
    w->myrtf1->setFocus();
    QTest::keyClick(w->myrtf1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->myrtf1, added);
    const QString typed = w->myrtf1->Text();
    const QByteArray before = fileBytes(libraryPath());
    ScriptedPrompts prompts;
    ScriptedMessageBoxes boxes({said});
    pick("Shake Tune-up");
    QVERIFY(prompts.asked().isEmpty());
    // value(0) gives an empty entry when nothing was asked, so the comparison fails cleanly where
    // an index would run past the list.
    QCOMPARE(boxes.asked().value(0).prompt,
             draft ? QString("Save as a new paragraph ?") : QString("Save the changes to Torch Down ?"));
    QCOMPARE(boxes.asked().value(0).style, vbYesNoCancel + vbExclamation);
    // The typed text stays in two cases: on Cancel, and when a draft is to be saved but has no
    // name yet. In both the pick is undone and the list goes back to where it was.
    const bool keeps = said == MsgBoxResult::Cancel || (draft && said == MsgBoxResult::Yes);
    if (keeps) {
        QCOMPARE(w->myrtf1->Text(), typed);
        QCOMPARE(w->cboProposal->ListIndex(), draft ? -1 : 2);
        QCOMPARE(w->cboProposal->Text(), draft ? QString() : QString("Torch Down"));
        QCOMPARE(fileBytes(libraryPath()), before);
        QVERIFY(gParagraphsChanged);
        QCOMPARE(boxes.asked().size(), draft ? 2 : 1); // a draft's Yes asks for a name
        return;
    }
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY(!gParagraphsChanged);
    QCOMPARE(w->cboProposal->ListIndex(), 3);
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tReplace broken")));
    // Of the cases that get this far, just Yes with a current paragraph writes the file. Both
    // kinds of No must leave its bytes alone.
    QCOMPARE(fileBytes(libraryPath()) != before, said == MsgBoxResult::Yes);
    // What the file holds, picked again without a question.
    if (!draft) {
        pick("Torch Down");
        QCOMPARE(boxes.asked().size(), 1);
        // Yes shows the typed text from the library, while No shows the text as it was before the
        // typing, which proves the dropped edit is not kept anywhere.
        QCOMPARE(w->myrtf1->Text(), said == MsgBoxResult::Yes ? typed : stored);
    }
}

// Typed name while a paragraph is current; the list holds "Torch Down" and "Shake Tune-up".
void tst_frmRichText_paragraphs::promptAnswers_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<bool>("fileChanged");
    const QStringList start{"Example Comp with tear-off and OSB", "Tear-off and Heavy shake", "Torch Down",
                            "Shake Tune-up", "Comp shinges new work"};
    QStringList renamed = start;
    renamed[2] = "Flat roof";
    QTest::newRow("rename") << QVariant("Yes") << "Flat roof" << renamed << true;
    // Names are compared without regard to capitals, so "shake tune-UP" is taken by "Shake
    // Tune-up" and the rename does not happen.
    QTest::newRow("rename to another") << QVariant("Yes") << "shake tune-UP" << start << false;
    QTest::newRow("new") << QVariant("No") << "Flat roof" << (start + QStringList{"Flat roof"}) << true;
    QTest::newRow("new, taken name") << QVariant("No") << "SHAKE TUNE-UP" << start << false;
    QTest::newRow("cancel") << QVariant("Cancel") << "Flat roof" << start << false;
    // An invalid QVariant stands for a prompt closed without an answer. It has the effect of No: a
    // free name gives a new entry and a taken one changes nothing.
    QTest::newRow("closed") << QVariant() << "Flat roof" << (start + QStringList{"Flat roof"}) << true;
    QTest::newRow("closed, taken name") << QVariant() << "torch down" << start << false;
}

void tst_frmRichText_paragraphs::promptAnswers()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, typed);
    QFETCH(QStringList, namesAfter);
    QFETCH(bool, fileChanged);
    pick("Torch Down");
    const QByteArray before = fileBytes(libraryPath());
    const QString shown = w->myrtf1->Text();
    typeName(typed);
    // Typing leaves no list row selected. The prompt still comes, so the current paragraph is
    // known from the window's own record and not from the index.
    QCOMPARE(w->cboProposal->ListIndex(), -1);
    ScriptedPrompts prompts(answer.isValid() ? QList<QVariant>{answer} : QList<QVariant>{});
    ScriptedMessageBoxes boxes;
    w->cmdSave_Click();
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(names(), namesAfter);
    QCOMPARE(fileBytes(libraryPath()) != before, fileChanged);
    w->rtfHide->LoadFile(libraryPath());
    w->cboProposal->Clear();
    w->LoadcboProposal();
    // Compared a second time after a reload from disk, to show that the list in memory and the
    // file agree.
    QCOMPARE(names(), namesAfter);
    // Whatever was made shows the editor's text under its name.
    if (namesAfter.size() > 5) {
        pick("Flat roof");
        QCOMPARE(w->myrtf1->Text(), shown);
    }
}

void tst_frmRichText_paragraphs::refusals_data()
{
    // An empty prompt in a row means the exact wording is not compared; the message must then
    // merely mention "xxEnd".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty editor") << "" << "Roof" << "Nothing to save or modify" << "Tegwell";
    QTest::newRow("reserved name") << "Tear off" << "Paragraphs"
                                   << "You must enter a name for this new paragraph.\r\nThe name \"Paragraphs\" cannot be used"
                                   << "Insufficient data";
    // The lower-case "xxend" counts too. Stored inside a paragraph it would read as a marker at
    // the next load and split the entry.
    QTest::newRow("end word in text") << "Tear off\r\nxxend of Roof" << "Roof" << "" << "Insufficient data";
    QTest::newRow("end word in name") << "Tear off" << "Roof xxEnd" << "" << "Insufficient data";
}

void tst_frmRichText_paragraphs::refusals()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    const QByteArray before = fileBytes(libraryPath());
    w->myrtf1->setText(text);
    typeName(name);
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 1);
    if (!prompt.isEmpty())
        QCOMPARE(boxes.asked()[0].prompt, prompt);
    else
        QVERIFY(boxes.asked()[0].prompt.contains("xxEnd"));
    QCOMPARE(boxes.asked()[0].title, title);
    QCOMPARE(prompts.asked().size(), 0);
    QCOMPARE(fileBytes(libraryPath()), before);
    QCOMPARE(names().size(), 5);
    // A second name that is only another's in other capitals is refused too.
    w->myrtf1->setText("Tear off");
    // "Torch Down" exists, so the name is taken whatever its capitals, and the file must stay as
    // it was.
    typeName("TORCH down");
    w->cmdSave_Click();
    QCOMPARE(fileBytes(libraryPath()), before);
}

// "Torch" is the start of "Torch Down", which stands first.
void tst_frmRichText_paragraphs::markersNeedALineEnd()
{
    // "xxEnd of Torch" is also the beginning of the marker for "Torch Down", and that one comes
    // first. The last marker is in capitals and closed by the end of the text, not by a line
    // break.
    putFile(libraryPath(), "{\\rtf1\\ansi One\\par xxEnd of Torch Down\\par Two\\par xxEnd of Torch\\par Three\\par "
                           "XXEND OF Last}");
    reloadLibrary();
    QCOMPARE(names(), QStringList({"Torch Down", "Torch", "Last"}));
    pick("Torch");
    // A plain search for "xxEnd of Torch" would stop at the first marker and show "One". The name
    // has to be followed by the end of its line.
    QCOMPARE(w->myrtf1->Text(), QString("Two"));
    pick("Last");
    QCOMPARE(w->myrtf1->Text(), QString("Three"));
    pick("Torch");
    typeName(QString());
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes});
    w->cmdSave_Click();
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    // Just "Two" and its marker line are gone. The last marker keeps its capitals, so existing
    // markers are not rewritten by a delete.
    QCOMPARE(reread.Text(), QString("One\r\nxxEnd of Torch Down\r\nThree\r\nXXEND OF Last"));
}

void tst_frmRichText_paragraphs::unnamedMarkersAreNumberedFromZero()
{
    // The first marker has no text before it, and the first two carry no name beyond spaces.
    putFile(libraryPath(), "{\\rtf1\\ansi xxEnd of \\par One\\par xxEnd of   \\par Two\\par xxEnd of Named\\par}");
    reloadLibrary();
    QCOMPARE(names(), QStringList({"Section 0", "Section 1", "Named"}));
    // The made-up names are put into the hidden copy's markers at load, and the line break after
    // the last marker is dropped. Pick can then find these entries like the others.
    QCOMPARE(w->rtfHide->Text(), QString("xxEnd of Section 0\r\nOne\r\nxxEnd of Section 1\r\nTwo\r\nxxEnd of Named"));
    pick("Section 1");
    // An entry's text stands before its marker, so "One" belongs to "Section 1" while "Section 0"
    // is empty.
    QCOMPARE(w->myrtf1->Text(), QString("One"));
    // The next write carries the names.
    typeName("One more");
    ScriptedPrompts prompts({QString("No")});
    w->cmdSave_Click();
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    QVERIFY(reread.Text().startsWith("xxEnd of Section 0\r\nOne\r\nxxEnd of Section 1\r\n"));
    // An empty name with no current paragraph is listed under the next number.
    w->mParagraphName.clear();
    w->cboProposal->setListIndex(-1);
    typeName(QString());
    // With no paragraph current an empty name is not a request to delete. The text is stored, and
    // as 0 and 1 are taken it becomes "Section 2".
    w->myrtf1->setText("Loose text");
    w->cmdSave_Click();
    QCOMPARE(names().last(), QString("Section 2"));
}

void tst_frmRichText_paragraphs::failedWriteKeepsTheFile()
{
    pick("Torch Down");
    const QByteArray before = fileBytes(libraryPath());
    const QString library = w->rtfHide->Text();
    // The library's folder can no longer take a file.
    w->mParagraphsPath = m_dir.filePath("gone/Paragraphs.rtf");
    ScriptedMessageBoxes boxes;
    // Three saves follow but two answers are enough: the first save keeps its name and is not
    // asked about. Yes then serves the rename and No the new entry.
    ScriptedPrompts prompts({QString("Yes"), QString("No")});
    w->myrtf1->setSelStart(0);
    w->myrtf1->setSelText("Changed ");
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 1);
    // Every write of the library says so in one form: number, reason, the file kept.
    QVERIFY(boxes.asked()[0].prompt.startsWith("Error: 76\r\n"));
    QVERIFY(boxes.asked()[0].prompt.endsWith("\r\nThe paragraph library Paragraphs.rtf was not changed."));
    // Drawing resumed.
    QCOMPARE(WindowUpdateLock::locked(), nullptr);
    QVERIFY(w->updatesEnabled());
    typeName("Flat roof");
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 2);
    QCOMPARE(boxes.asked()[1].prompt, boxes.asked()[0].prompt);
    // The rename is undone in the list when the file cannot be written, so the list never shows a
    // name that the library lacks.
    QCOMPARE(names()[2], QString("Torch Down"));
    typeName("Flat roof 2");
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 3);
    QCOMPARE(names().size(), 5);
    // The window's hidden copy is put back as well. If the failed edit stayed in it, the next
    // successful save would write it out.
    QCOMPARE(w->rtfHide->Text(), library);
    QCOMPARE(fileBytes(libraryPath()), before);
    QVERIFY(w->myrtf1->isVisible());
}

void tst_frmRichText_paragraphs::oneCharacterParagraphSaves()
{
    pick("Torch Down");
    w->myrtf1->setText("x");
    ScriptedMessageBoxes boxes;
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(w->myrtf1->Text(), QString("x"));
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    QVERIFY(reread.Text().contains("xxEnd of Tear-off and Heavy shake\r\nx\r\nxxEnd of Torch Down\r\n"));
    // An editor holding only a line break is cleaned to nothing and saved.
    w->myrtf1->setText("\r\n");
    w->cmdSave_Click();
    reread.LoadFile(libraryPath());
    // The entry keeps its marker with an empty line before it. Emptying the text this way does not
    // remove the entry; that takes an emptied name and a Yes.
    QVERIFY(reread.Text().contains("xxEnd of Tear-off and Heavy shake\r\n\r\nxxEnd of Torch Down\r\n"));
}

void tst_frmRichText_paragraphs::pickIntoProposalIndentsItsLines()
{
    // With a document open, a pick inserts the paragraph at the marker line; otherwise it replaces
    // the whole editor text.
    gDocumentOpen = true;
    gDocTextChanged = true;
    const QByteArray library = fileBytes(libraryPath());
    w->myrtf1->setText("PROPOSAL\r\nWork to be done:\r\n   #paragraph_marker\r\nfor the sum of: $12,480.00");
    pick("Torch Down");
    const QStringList lines = w->myrtf1->Text().split("\r\n");
    // Two lines stand before the marker, the paragraph brings four in place of the marker line,
    // and one follows: 2 + 4 + 1 = 7.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines[0], QString("PROPOSAL"));
    QCOMPARE(lines[1], QString("Work to be done:"));
    QCOMPARE(lines[2], QString::fromUtf8("   \u2022\tRemove existing flat roof covering down to the deck"));
    QCOMPARE(lines[3], QString::fromUtf8("   \u2022\tInstall fiberglass base sheet mechanically fastened"));
    QCOMPARE(lines[5], QString::fromUtf8("   \u2022\tInstall new edge metal and seal all penetrations "));
    QCOMPARE(lines[6], QString("for the sum of: $12,480.00"));
    // The three spaces in front of the marker become the indent, and each inserted line starts
    // with them.
    QCOMPARE(w->mParagraphIndent, 3);
    QCOMPARE(w->mParagraphLineCount, 4);
    // "penetrations" has 12 letters, so this is the place right after the word and before the one
    // space that the insert leaves at the end.
    QCOMPARE(w->mSentencePos, int(w->myrtf1->Text().indexOf("penetrations") + 12));
    QCOMPARE(w->myrtf1->SelStart(), 0);
    QVERIFY(gParagraphMarkerUsed);
    QCOMPARE(gParagraphInserted, qint16(1));
    QVERIFY(gDocChanged);
    QCOMPARE(w->mLineFormat.fontName, QString("Arial"));
    QCOMPARE(w->mLineFormatLeftIndent, 360);
    QCOMPARE(w->mLineFormatBulletIndent, 360);
    // The pick never writes the library.
    QCOMPARE(fileBytes(libraryPath()), library);
}

void tst_frmRichText_paragraphs::secondPickGoesToTheEndOnALineOfItsOwn()
{
    gDocumentOpen = true;
    w->myrtf1->setText("Dear Dana,\r\n  #paragraph_marker\r\nThanks.");
    pick("Shake Tune-up");
    // The first pick used up the marker, so this one goes to the end of the document, starts a new
    // line after "Thanks." and takes no indent.
    pick("Torch Down");
    const QString text = w->myrtf1->Text();
    QVERIFY(text.startsWith(QString::fromUtf8("Dear Dana,\r\n  \u2022\tReplace broken")));
    QVERIFY(text.contains("re-nail as needed \r\nThanks.\r\n"));
    QVERIFY(text.endsWith("seal all penetrations "));
    QCOMPARE(w->mParagraphIndent, 0);
    // The text ends with one space, and the position is just before it.
    QCOMPARE(w->mSentencePos, int(text.size()) - 1);
    // A one-line paragraph: the sentences go right after it.
    w->myrtf1->setText("Work:\r\n #paragraph_marker\r\nEnd");
    // The stored line ends in two spaces; the check below finds one after the insert, so trailing
    // spaces are cut down to one.
    putFile(libraryPath(), "{\\rtf1\\ansi Only line  \\par xxEnd of One}");
    reloadLibrary();
    pick("One");
    QCOMPARE(w->myrtf1->Text(), QString("Work:\r\n Only line \r\nEnd"));
    // "Work:" and its line break take 7 characters, the indent 1 and "Only line" 9, which puts the
    // position at 17.
    QCOMPARE(w->mSentencePos, 17);
}

void tst_frmRichText_paragraphs::userDrivesThePanel()
{
    // Pick a paragraph with the keyboard, edit it, save it with the button.
    w->cboProposal->setFocus();
    w->cboProposal->showPopup();
    // The popup starts on its first row, so one Down reaches index 1, "Tear-off and Heavy shake".
    QTest::keyClick(w->cboProposal->view(), Qt::Key_Down);
    QTest::keyClick(w->cboProposal->view(), Qt::Key_Return);
    QCOMPARE(w->cboProposal->Text(), QString("Tear-off and Heavy shake"));
    QVERIFY(w->myrtf1->Text().startsWith(QString::fromUtf8("\u2022\tTear off existing roofing and")));
    w->myrtf1->setFocus();
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    QTest::keyClick(w->myrtf1, Qt::Key_Return);
    QTest::keyClicks(w->myrtf1, "Haul away");
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 0);
    QCOMPARE(noticeShown(), QString("Paragraph Saved "));
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    QVERIFY(reread.Text().contains("with hip and ridge\r\nHaul away\r\nxxEnd of Tear-off and Heavy shake\r\n"));
    // Type a new name, keep the editor's text as a new paragraph.
    w->cboProposal->setFocus();
    w->cboProposal->lineEdit()->selectAll();
    // "Shake" begins the name "Shake Tune-up". The index of -1 checked below shows that Return
    // does not complete it to that entry, so a shorter name can be entered.
    QTest::keyClicks(w->cboProposal, "Shake");
    QTest::keyClick(w->cboProposal, Qt::Key_Return);
    QCOMPARE(w->cboProposal->ListIndex(), -1);
    ScriptedPrompts prompts({QString("No")});
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(names().last(), QString("Shake"));
    QCOMPARE(w->cboProposal->Text(), QString("Shake"));
    // Moving over the window's own surface takes a shown tip away.
    w->mBalloonTipShown = true;
    QTest::mouseMove(w->centralWidget(), QPoint(2, 2));
    // sendEvent delivers the move before it returns, so the flag can be checked straight after
    // without waiting for the event loop.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), w->centralWidget()->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->centralWidget(), &move);
    QVERIFY(!w->mBalloonTipShown);
}

// The load joins the library controls; a second join would run each twice.
void tst_frmRichText_paragraphs::pickAndSaveRunOnce()
{
    gDocumentOpen = true;
    gDocTextChanged = true;
    w->myrtf1->setText("Work:\r\n#paragraph_marker\r\nEnd");
    pick("Torch Down");
    QCOMPARE(w->myrtf1->Text().count("Remove existing flat roof covering"), 1);
    // With the editor empty a Save is refused with one message. Were the button joined twice, the
    // same click would show two.
    w->myrtf1->setText(QString());
    typeName("Roof");
    ScriptedMessageBoxes boxes;
    ScriptedPrompts prompts;
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QString("Nothing to save or modify"));
}

// Three 5 MB photos in the library, as a user puts them there: two
// paragraphs with one each, and a new paragraph with the third, saved with
// one click on Save. The new one keeps its photo in the library and in the
// editor (its plain text had none: the photo was gone after the pick that
// follows the save); a picked paragraph edited and saved with one click
// is stored too. Every photo stays byte for byte.
void tst_frmRichText_paragraphs::libraryOfPhotosSavesAtTheFirstClick()
{
    QList<QByteArray> photos;
    RichTextBox made;
    for (int i = 0; i < 3; ++i) {
        // The second argument differs for each photo, so the comparisons below can tell a swapped
        // picture from the right one.
        photos << JobPhotos::photo(16, quint32(7 + i));
        QVERIFY2(photos.last().size() > 4'000'000, QByteArray::number(photos.last().size()));
    }
    for (int i = 0; i < 2; ++i) {
        made.setSelStart(int(made.Text().size()));
        made.setSelText(QStringLiteral("Ridge %1 before:\r\n").arg(i + 1));
        QVERIFY(made.insertPicture(*rtf::RtfPicture::fromFileBytes(photos[i]), QStringLiteral("photo")));
        made.setSelStart(int(made.Text().size()));
        // The line break goes after the first marker but not the second, so the library ends with
        // a marker and has no empty line after it.
        made.setSelText(QStringLiteral("\r\nxxEnd of Ridge %1").arg(i + 1) + (i < 1 ? QStringLiteral("\r\n") : QString()));
    }
    made.SaveFile(libraryPath());
    reloadLibrary();
    QCOMPARE(names(), QStringList({"Ridge 1", "Ridge 2"}));

    // A new paragraph: text, the photo inserted by Insert a picture, a name.
    w->cboProposal->setText(QString());
    w->myrtf1->setText(QStringLiteral("Valley after:\r\n"));
    // The caret is put behind the line break, so the picture lands on a line of its own below the
    // text.
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    const QString file = m_dir.filePath(QStringLiteral("IMG_5003.JPG"));
    JobPhotos::writeFile(file, photos[2]);
    {
        ScriptedMessageBoxes none;
        JobPhotos::insertPicture(file);
        QCOMPARE(none.asked().size(), 0);
    }
    typeName(QStringLiteral("Valley"));
    w->lblMsg->setCaption(QString());
    {
        ScriptedMessageBoxes boxes;
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 0);
    }
    QCOMPARE(noticeShown(), QString("Paragraphs updated "));
    QCOMPARE(names(), QStringList({"Ridge 1", "Ridge 2", "Valley"}));
    // Save picks the new entry again, so the editor now shows what was stored. Its one picture
    // must be the third photo, byte for byte.
    QCOMPARE(JobPhotos::picturesOf(w->myrtf1->TextRTFBytes()), QList<QByteArray>{photos[2]});
    RichTextBox reread;
    reread.LoadFile(libraryPath());
    // A picture counts as one U+FFFC character in Text(). The marker follows it directly, as with
    // other newly added entries.
    QVERIFY(reread.Text().endsWith(QString::fromUtf8("xxEnd of Ridge 2\r\nValley after:\r\n\uFFFCxxEnd of Valley")));
    QCOMPARE(JobPhotos::picturesOf(reread.TextRTFBytes()), photos);

    // A picked paragraph, a line typed, one click.
    pick("Ridge 2");
    QCOMPARE(JobPhotos::picturesOf(w->myrtf1->TextRTFBytes()), QList<QByteArray>{photos[1]});
    w->myrtf1->setFocus();
    w->myrtf1->setSelStart(int(w->myrtf1->Text().size()));
    QTest::keyClick(w->myrtf1, Qt::Key_Return);
    QTest::keyClicks(w->myrtf1, "Cap nailed");
    w->lblMsg->setCaption(QString());
    {
        ScriptedMessageBoxes boxes;
        QTest::mouseClick(w->cmdSave, Qt::LeftButton);
        QCOMPARE(boxes.asked().size(), 0);
    }
    QCOMPARE(noticeShown(), QString("Paragraph Saved "));
    reread.LoadFile(libraryPath());
    QVERIFY(reread.Text().contains("Cap nailed\r\nxxEnd of Ridge 2"));
    // Saving "Ridge 2" writes the whole library again, so the photos of the other two entries are
    // compared too, in file order.
    QCOMPARE(JobPhotos::picturesOf(reread.TextRTFBytes()), photos);
}

TEGWELL_TEST_MAIN(tst_frmRichText_paragraphs)

#include "tst_frmRichText_paragraphs.moc"
