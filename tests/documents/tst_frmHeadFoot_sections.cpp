/*
 * Drives frmHeadFoot over Headings.rtf, one RTF file cut into sections by marker lines that read
 * "xxEnd of" and a name. TextHidden holds the text of the whole file; picking an entry in
 * cboHeader shows the range that ends at its marker in rftHeaderFooter, and cmdSave_Click puts the
 * edited range back and rewrites the file. A test places a file in the temporary folder, opens the
 * window, picks, types and saves, then compares the file, the editor and the list. mTextChanged
 * and mLoadedSection tie the editor to its section. Message boxes are answered from a script,
 * which has to exist before the action that asks.
 */
#include "app/basNewFileName.h"
#include "support/AppMain.h"
#include "app/globals.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"
#include "support/MenuClicks.h"
#include "support/ParagraphLooks.h"
#include "support/TempFiles.h"
#include "support/UnloadAll.h"
#include "capture/FakeScreen.h"

#include <QFile>
#include <QWindow>
#include <QtTest>

namespace {

// The trailing spaces belong to the names. The list is compared for exact equality, and the marker
// line in the file reads "xxEnd of Proposal " with the space before its line break.
const QStringList kShippedSections = {QStringLiteral("Proposal "), QStringLiteral("Invoice"),
                                      QStringLiteral("Change Order"), QStringLiteral("Letter"),
                                      QStringLiteral("Certificate   ")};

// The exact bytes Headings.rtf must hold after the window opens on a folder without that file, and
// so the reference for "nothing was written".
QByteArray shippedHeadings()
{
    return basNewFileName::ResourceBytes(115);
}

// What our RTF writer makes of a template file read once.
QByteArray onceWritten(const QByteArray &rtf)
{
    RichTextBox box;
    box.setTextRTFBytes(rtf);
    return box.TextRTFBytes();
}

// Reads RTF back as text with \r\n between lines. The break after the last marker does not show: a
// file ending in "xxEnd of C\par}" is expected to end in "xxEnd of C".
QString plainOf(const QByteArray &rtf)
{
    RichTextBox box;
    box.setTextRTFBytes(rtf);
    return box.Text();
}

} // namespace

// Qt runs init() before and cleanup() after each test function, and for each row of a _data
// function, so every row starts with its own folder, clock and windows.
class tst_frmHeadFoot_sections : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsTheShippedSections();
    void unnamedMarkersGetACounter();
    void loadsTheRangeBetweenMarkers();
    void unchangedSaveWritesTheOnceWrittenFile();
    void editedSectionIsSavedInPlace();
    void switchingSectionsAsks_data();
    void switchingSectionsAsks();
    void cancelledSwitchSavesIntoTheEditedSection();
    void cancelledPicksKeepTheEditedSectionNamed();
    void refusedSaveOnSwitchKeepsTheEdits();
    void refusedSavesWriteNothing_data();
    void refusedSavesWriteNothing();
    void failedWriteKeepsFileAndEditor();
    void namesThatBeginOthersFindTheirOwnSection();
    void sectionsPastThe16BitRange();
    void typingIntoTheListIsRefused();
    void missingFileGetsTheDefault();
    void designerMainPath();
    void lastLineKeepsItsFormat_data();
    void lastLineKeepsItsFormat();
    void headingLeftBehindMainIsAskedAtTheEnd_data();
    void headingLeftBehindMainIsAskedAtTheEnd();

private:
    TempFolder m_dir;
    std::unique_ptr<Screen::FakeScreen> m_screen;
    std::unique_ptr<Clock::FixedClock> m_clock;
    // Not owned here: the Forms registry holds the window. After Forms::unloadAll() the pointer is
    // stale until open() fetches the form again.
    frmHeadFoot *w = nullptr;
    QString headings() const { return m_dir.filePath(QStringLiteral("Headings.rtf")); }
    RichTextBox *box() const { return w->rftHeaderFooter; }
    // Tests for null, not for empty: with no argument the folder is left as it is, so the window
    // meets a missing file or whatever the test put there. A given file has to be written before
    // the form is fetched, because the sections are listed by the time this returns.
    void open(const QByteArray &file = QByteArray())
    {
        if (!file.isNull())
            putFile(headings(), file);
        w = Forms::get<frmHeadFoot>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    // Keeps list order and repeated names, so a test can tell two sections called "Roof" apart by
    // position.
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < w->cboHeader->ListCount(); ++i)
            names << w->cboHeader->List(i);
        return names;
    }
    // The load and any question it raises run inside this call. Scripted answers must be in place
    // before it, and the editor can be checked right after it.
    void pick(int index) { w->cboHeader->setListIndex(index); }
};

void tst_frmHeadFoot_sections::init()
{
    QVERIFY(m_dir.reset());
    // Both paths lead to the temporary folder, so headings() names the same file that the window
    // reads and writes.
    gMyPath = m_dir.path();
    gDataRoot = m_dir.path();
    gAutoFlashDataUpdates = false;
    gPastePending = false;
    m_screen = std::make_unique<Screen::FakeScreen>(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    // Also records the pauses asked of it; editedSectionIsSavedInPlace looks for the notice's 2200
    // among them.
    m_clock = std::make_unique<Clock::FixedClock>(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
}

void tst_frmHeadFoot_sections::cleanup()
{
    // Several tests end with unsaved edits, and closing such a window asks about them. The windows
    // go first, while the fixed clock and fake screen are still there for whatever closing runs.
    unloadAllAnsweringNo();
    m_clock.reset();
    m_screen.reset();
}

void tst_frmHeadFoot_sections::listsTheShippedSections()
{
    open();
    QCOMPARE(listed(), kShippedSections);
    // No section is chosen at first, which is why the placeholder shows, the editor is empty and
    // Save is disabled.
    QCOMPARE(w->cboHeader->ListIndex(), -1);
    QCOMPARE(w->cboHeader->placeholderText(), QStringLiteral("Open/Create Documents"));
    QVERIFY(!w->cmdSave->isEnabled());
    QCOMPARE(box()->Text(), QString());
    QCOMPARE(w->TextHidden->SelStart(), 0);
    // Loading the window writes nothing.
    QCOMPARE(fileBytes(headings()), shippedHeadings());
}

void tst_frmHeadFoot_sections::unnamedMarkersGetACounter()
{
    // Two markers have no name: "xxEnd" alone, and "xxEnd of " with nothing after it. They become
    // Section 0 and Section 1, while the third keeps its own name, Letter.
    open("{\\rtf1\\ansi First\\par xxEnd\\par Second\\par xxEnd of \\par Third\\par xxEnd of Letter\\par}");
    QCOMPARE(listed(), QStringList({QStringLiteral("Section 0"), QStringLiteral("Section 1"),
                                    QStringLiteral("Letter")}));
    // The new names are already in the hidden text after loading; the file gets them only with the
    // next save.
    QCOMPARE(w->TextHidden->Text(),
             QStringLiteral("First\r\nxxEnd of Section 0\r\nSecond\r\nxxEnd of Section 1\r\nThird\r\nxxEnd of "
                            "Letter"));
    // Saving any section writes the new names too.
    pick(2);
    w->cmdSave_Click();
    QCOMPARE(plainOf(fileBytes(headings())), w->TextHidden->Text());
}

void tst_frmHeadFoot_sections::loadsTheRangeBetweenMarkers()
{
    // "Tail" follows the last marker, so it belongs to no section and must not turn up in the list
    // or in B.
    open("{\\rtf1\\ansi One\\par\\b Bold\\b0\\par xxEnd of A\\par Two\\par xxEnd of B\\par Tail}");
    pick(0);
    // The first section starts at the top of the file. The range keeps the line break before its
    // marker but nothing of the marker line.
    QCOMPARE(box()->Text(), QStringLiteral("One\r\nBold\r\n"));
    // "One" takes positions 0 to 2 and its \r\n 3 and 4, so "Bold" is the four characters from 5.
    box()->setSelStart(5);
    box()->setSelLength(4);
    QCOMPARE(box()->SelBold(), std::optional<bool>(true));
    QVERIFY(w->cmdSave->isEnabled());
    // Filling the editor from the file must not count as an edit, or the next pick would ask about
    // saving.
    QVERIFY(!w->mTextChanged);
    QCOMPARE(w->cboHeader->property("Tag").toString(), QStringLiteral("A"));
    pick(1);
    // B starts after the whole marker line of A, so neither the marker nor its line break leads
    // the text.
    QCOMPARE(box()->Text(), QStringLiteral("Two\r\n"));
    QCOMPARE(box()->SelStart(), 0);
    QCOMPARE(w->cboHeader->property("Tag").toString(), QStringLiteral("B"));
}

void tst_frmHeadFoot_sections::unchangedSaveWritesTheOnceWrittenFile()
{
    open();
    // The expected bytes are the shipped file passed once through the RTF writer, because a save
    // writes that form and not the source bytes.
    const QByteArray once = onceWritten(shippedHeadings());
    for (int i = 0; i < kShippedSections.size(); ++i) {
        pick(i);
        const QString shown = box()->Text();
        w->cmdSave_Click();
        // The same bytes are expected after each of the five saves, so cutting a section out and
        // putting it back must add or lose nothing, however often it is done.
        QVERIFY2(fileBytes(headings()) == once, qPrintable(kShippedSections[i]));
        QCOMPARE(box()->Text(), shown);
        QVERIFY(!w->mTextChanged);
    }
    // A change in the RTF writer would alter the saved file and the computed expectation alike and
    // pass the loop above. The stored file catches it.
    QFile golden(QStringLiteral(TEGWELL_FIXTURES "/documents/Headings.saved.rtf"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(fileBytes(headings()), golden.readAll());
}

void tst_frmHeadFoot_sections::editedSectionIsSavedInPlace()
{
    // Three sections, so that the edit of the middle one has text on both sides that must come
    // through unchanged.
    open("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par Three\\par xxEnd of C\\par}");
    pick(1);
    box()->setSelStart(0);
    QTest::keyClicks(box(), "New ");
    QVERIFY(w->mTextChanged);
    ScriptedMessageBoxes boxes;
    w->cmdSave_Click();
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(plainOf(fileBytes(headings())),
             QStringLiteral("One\r\nxxEnd of A\r\nNew Two\r\nxxEnd of B\r\nThree\r\nxxEnd of C"));
    QCOMPARE(box()->Text(), QStringLiteral("New Two\r\n"));
    QVERIFY(!w->mTextChanged);
    // The notice names the section.
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblMsg"))->text(), QStringLiteral("B has been saved "));
    QVERIFY(m_clock->pauses().contains(2200));
    // The first section gets no marker before it.
    pick(0);
    // Position 3 is after "One" and before its line break, so the mark joins the line and does not
    // start a new one.
    box()->setSelStart(3);
    QTest::keyClicks(box(), "!");
    w->cmdSave_Click();
    QCOMPARE(plainOf(fileBytes(headings())),
             QStringLiteral("One!\r\nxxEnd of A\r\nNew Two\r\nxxEnd of B\r\nThree\r\nxxEnd of C"));
    // No text box may still hold the paint lock once the saves are done.
    QCOMPARE(RichTextBox::PaintLock::locked(), nullptr);
}

// One row for each answer. "shown" is the editor's text after the pick and "file" the plain text
// on disk; the No row compares raw bytes instead.
void tst_frmHeadFoot_sections::switchingSectionsAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("file");
    const QString unchanged = QStringLiteral("One\r\nxxEnd of A\r\nTwo\r\nxxEnd of B");
    QTest::newRow("yes") << int(MsgBoxResult::Yes) << QStringLiteral("Two\r\n")
                         << QStringLiteral("One+\r\nxxEnd of A\r\nTwo\r\nxxEnd of B");
    QTest::newRow("no") << int(MsgBoxResult::No) << QStringLiteral("Two\r\n") << unchanged;
    QTest::newRow("cancel") << int(MsgBoxResult::Cancel) << QStringLiteral("One+\r\n") << unchanged;
}

void tst_frmHeadFoot_sections::switchingSectionsAsks()
{
    QFETCH(int, answer);
    QFETCH(QString, shown);
    QFETCH(QString, file);
    const QByteArray original("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par}");
    open(original);
    pick(0);
    box()->setSelStart(3);
    QTest::keyClicks(box(), "+");
    ScriptedMessageBoxes boxes({MsgBoxResult(answer)});
    pick(1);
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Do you want to save changes?"));
    QCOMPARE(boxes.asked()[0].style, 3 + 256 + 64);
    QCOMPARE(box()->Text(), shown);
    // The list names the section the editor holds.
    QCOMPARE(w->cboHeader->Text(), MsgBoxResult(answer) == MsgBoxResult::Cancel ? QStringLiteral("A")
                                                                                : QStringLiteral("B"));
    // After No the original bytes must still be there. Yes goes through the RTF writer, which may
    // encode the same text differently, so there only the plain text is compared.
    if (MsgBoxResult(answer) == MsgBoxResult::No)
        QCOMPARE(fileBytes(headings()), original);
    else
        QCOMPARE(plainOf(fileBytes(headings())), file);
    // Yes has saved the edit and No has dropped it; only Cancel leaves it pending.
    QCOMPARE(w->mTextChanged, MsgBoxResult(answer) == MsgBoxResult::Cancel);
}

void tst_frmHeadFoot_sections::cancelledSwitchSavesIntoTheEditedSection()
{
    open("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par Three\\par xxEnd of C\\par}");
    pick(0);
    box()->setSelStart(3);
    QTest::keyClicks(box(), "+");
    {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        pick(2);
    }
    QCOMPARE(w->cboHeader->Text(), QStringLiteral("A"));
    // The pick of index 2 was called off, so the loaded section must still be 0. A save that
    // followed the attempted pick would put "One+" where "Three" stands.
    QCOMPARE(w->mLoadedSection, 0);
    w->cmdSave_Click();
    QCOMPARE(plainOf(fileBytes(headings())),
             QStringLiteral("One+\r\nxxEnd of A\r\nTwo\r\nxxEnd of B\r\nThree\r\nxxEnd of C"));
    // Then it shows the section as saved, still named in the list.
    QCOMPARE(box()->Text(), QStringLiteral("One+\r\n"));
    QCOMPARE(w->cboHeader->Text(), QStringLiteral("A"));
    QCOMPARE(w->mLoadedSection, 0);
}

// Sections picked from the list by the keyboard, as the user picks them:
// after a Cancel the list names the section in the editor, and so does the
// close's question.
void tst_frmHeadFoot_sections::cancelledPicksKeepTheEditedSectionNamed()
{
    open();
    w->cboHeader->setFocus();
    // Nothing is selected yet, so the first Down lands on entry 0.
    QTest::keyClick(w->cboHeader, Qt::Key_Down);
    const QString proposal = w->cboHeader->List(0);   // "Proposal ", as its marker names it
    QCOMPARE(w->cboHeader->Text(), proposal);
    box()->setSelStart(0);
    QTest::keyClicks(box(), "Revised ");
    w->cboHeader->setFocus();
    // The second round shows that the first Cancel put the list fully back: Down must again try to
    // leave the same section, ask once and return to its name.
    for (int pickAgain = 0; pickAgain < 2; ++pickAgain) {
        ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
        QTest::keyClick(w->cboHeader, Qt::Key_Down);
        QCOMPARE(boxes.asked().size(), 1);
        QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Do you want to save changes?"));
        QCOMPARE(w->cboHeader->Text(), proposal);
        QVERIFY(box()->Text().startsWith(QStringLiteral("Revised ")));
    }
    ScriptedMessageBoxes boxes({MsgBoxResult::Cancel});
    // Closes through the window handle, the way a close from the window system arrives, so the
    // form's own close question is raised and Cancel must keep it open.
    w->windowHandle()->close();
    QCOMPARE(boxes.asked().size(), 1);
    // The name goes in with its trailing space, so the question ends in "Proposal ?".
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("File has changed. Do you wish to save ") + proposal + QLatin1Char('?'));
    QVERIFY(w->isVisible());
    QCOMPARE(fileBytes(headings()), shippedHeadings());
}

void tst_frmHeadFoot_sections::refusedSaveOnSwitchKeepsTheEdits()
{
    const QByteArray original("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par}");
    open(original);
    pick(0);
    // The caret is at the start after a load, so the line becomes "xxEnd One". Text that looks
    // like a marker would split the section at the next load, and the save has to refuse it.
    QTest::keyClicks(box(), "xxEnd ");
    // Yes answers the question about saving, and OK closes the message that refuses the save.
    ScriptedMessageBoxes boxes({MsgBoxResult::Yes, MsgBoxResult::OK});
    pick(1);
    QCOMPARE(boxes.asked().size(), 2);
    // A refused save has to end like a Cancel: same text, same name in the list, same loaded
    // section, edits still pending.
    QCOMPARE(box()->Text(), QStringLiteral("xxEnd One\r\n"));
    QCOMPARE(w->cboHeader->Text(), QStringLiteral("A"));
    QCOMPARE(w->mLoadedSection, 0);
    QVERIFY(w->mTextChanged);
    QCOMPARE(fileBytes(headings()), original);
}

void tst_frmHeadFoot_sections::refusedSavesWriteNothing_data()
{
    // An empty loadMessage means that the pick succeeds and enables Save; otherwise it is the one
    // message the pick shows.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("loadMessage");
    QTest::addColumn<QString>("saveMessage");
    const QByteArray good("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par}");
    // Typed in capitals, since the check for the marker text must ignore case.
    QTest::newRow("end marker typed") << good << QStringLiteral("see XXEND of A") << QString()
                                      << QStringLiteral("cannot hold the text \"xxEnd\"");
    // "xxEndZZZ" and a name: the section's "xxEnd of" line does not exist,
    // so it runs to the end of the file, its odd marker line included.
    QTest::newRow("own marker missing")
        << QByteArray("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEndZZZBee\\par}") << QStringLiteral("x")
        << QString() << QStringLiteral("cannot hold the text \"xxEnd\"");
    // The second section begins after the first one's marker. That one is listed as Bee, but no
    // line reads "xxEnd of Bee", so the start cannot be found: nothing is loaded and Save stays
    // disabled.
    QTest::newRow("previous marker missing")
        << QByteArray("{\\rtf1\\ansi One\\par xxEndZZZBee\\par Two\\par xxEnd of C\\par}") << QStringLiteral("x")
        << QStringLiteral("The end marker \"xxEnd of Bee\" is missing from Headings.rtf")
        << QStringLiteral("No document has been loaded to save");
}

void tst_frmHeadFoot_sections::refusedSavesWriteNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, typed);
    QFETCH(QString, loadMessage);
    QFETCH(QString, saveMessage);
    open(file);
    {
        ScriptedMessageBoxes loading;
        pick(1);
        QCOMPARE(loading.asked().size(), loadMessage.isEmpty() ? 0 : 1);
        if (!loadMessage.isEmpty())
            QCOMPARE(loading.asked()[0].prompt, loadMessage);
        QCOMPARE(w->cmdSave->isEnabled(), loadMessage.isEmpty());
    }
    box()->setSelStart(0);
    QTest::keyClicks(box(), typed);
    const QString edited = box()->Text();
    ScriptedMessageBoxes boxes;
    // Called directly, so it runs even in the row where the button is disabled; the handler must
    // refuse on its own when no section is loaded.
    w->cmdSave_Click();
    QCOMPARE(boxes.asked().size(), 1);
    QVERIFY2(boxes.asked()[0].prompt.contains(saveMessage), qPrintable(boxes.asked()[0].prompt));
    QCOMPARE(fileBytes(headings()), file);
    QCOMPARE(box()->Text(), edited);
    QVERIFY(w->mTextChanged);
}

void tst_frmHeadFoot_sections::failedWriteKeepsFileAndEditor()
{
    const QByteArray original("{\\rtf1\\ansi One\\par xxEnd of A\\par Two\\par xxEnd of B\\par}");
    open(original);
    pick(1);
    QTest::keyClicks(box(), "+");
    // Kept to show that a failed write leaves the hidden copy as it was. If the edit stayed in it,
    // it would no longer match the file on disk.
    const QString hidden = w->TextHidden->Text();
    // A folder where the file was: the new file cannot take its place.
    QVERIFY(QFile::remove(headings()));
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Headings.rtf")));
    {
        ScriptedMessageBoxes boxes;
        w->cmdSave_Click();
        QCOMPARE(boxes.asked().size(), 1);
        QVERIFY2(boxes.asked()[0].prompt.startsWith(QStringLiteral("Error: 75")), qPrintable(boxes.asked()[0].prompt));
    }
    QVERIFY(QFileInfo(headings()).isDir());
    QCOMPARE(box()->Text(), QStringLiteral("+Two\r\n"));
    QCOMPARE(w->TextHidden->Text(), hidden);
    QVERIFY(w->mTextChanged);
    // The paint lock has to be released on the failing path too, or the editor would stay frozen.
    QCOMPARE(RichTextBox::PaintLock::locked(), nullptr);
    // Once the folder is gone the same edits save.
    QVERIFY(QDir(headings()).removeRecursively());
    w->cmdSave_Click();
    // The "+" appears once: the failed attempt left nothing behind that the second save could add
    // again.
    QCOMPARE(plainOf(fileBytes(headings())), QStringLiteral("One\r\nxxEnd of A\r\n+Two\r\nxxEnd of B"));
}

void tst_frmHeadFoot_sections::namesThatBeginOthersFindTheirOwnSection()
{
    // "Roof" is the beginning of "Roof 2", so a plain search for "xxEnd of Roof" would stop at the
    // first marker. The last two names are equal, so the name alone cannot tell which section is
    // meant; the position in the list must.
    const QByteArray file("{\\rtf1\\ansi One\\par xxEnd of Roof 2\\par Two\\par xxEnd of Roof\\par Three\\par xxEnd of "
                          "Roof\\par}");
    open(file);
    QCOMPARE(listed(), QStringList({QStringLiteral("Roof 2"), QStringLiteral("Roof"), QStringLiteral("Roof")}));
    pick(1);
    QCOMPARE(box()->Text(), QStringLiteral("Two\r\n"));
    pick(2);
    QCOMPARE(box()->Text(), QStringLiteral("Three\r\n"));
    box()->setSelStart(0);
    QTest::keyClicks(box(), "3 ");
    w->cmdSave_Click();
    // The edit lands in the second "Roof", and the first one keeps "Two".
    QCOMPARE(plainOf(fileBytes(headings())),
             QStringLiteral("One\r\nxxEnd of Roof 2\r\nTwo\r\nxxEnd of Roof\r\n3 Three\r\nxxEnd of Roof"));
}

void tst_frmHeadFoot_sections::sectionsPastThe16BitRange()
{
    QByteArray file("{\\rtf1\\ansi ");
    // Each line is 70 letters and a two-character break, 72 in all. 600 of them make 43200
    // characters, beyond the 32767 that a signed 16-bit position can hold, so the second section
    // starts past that limit.
    const QByteArray filler(70, 'a');
    for (int i = 0; i < 600; ++i)
        file += filler + "\\par ";
    file += "xxEnd of Long\\par Short\\par xxEnd of Short\\par}";
    open(file);
    QCOMPARE(listed(), QStringList({QStringLiteral("Long"), QStringLiteral("Short")}));
    pick(1);
    QCOMPARE(box()->Text(), QStringLiteral("Short\r\n"));
    QTest::keyClicks(box(), "+");
    w->cmdSave_Click();
    QVERIFY(plainOf(fileBytes(headings())).endsWith(QStringLiteral("xxEnd of Long\r\n+Short\r\nxxEnd of Short")));
    pick(0);
    QCOMPARE(box()->Text().size(), 600 * 72);
}

void tst_frmHeadFoot_sections::typingIntoTheListIsRefused()
{
    open();
    pick(1);
    ScriptedMessageBoxes boxes;
    // In a plain list box the letter would jump to "Proposal ". Here it must bring one message and
    // leave index 1 selected.
    QTest::keyClicks(w->cboHeader, "P");
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("Cannot be changed"));
    QCOMPARE(boxes.asked()[0].style, 48);
    QCOMPARE(w->cboHeader->ListIndex(), 1);
}

void tst_frmHeadFoot_sections::missingFileGetsTheDefault()
{
    QVERIFY(!QFile::exists(headings()));
    open();
    QCOMPARE(fileBytes(headings()), shippedHeadings());
    QCOMPARE(listed().size(), 5);
    // An unreadable file: reported, nothing listed, nothing written.
    Forms::unloadAll();
    // Deferred deletes wait for the event loop, which does not run between these calls. Sending
    // them now removes the old window before open() asks for a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile::remove(headings());
    QDir(m_dir.path()).mkdir(QStringLiteral("Headings.rtf"));
    ScriptedMessageBoxes boxes;
    open();
    // More than one message may come up while the window loads; only the last one's text is
    // checked.
    QVERIFY(!boxes.asked().isEmpty());
    QVERIFY(boxes.asked().last().prompt.startsWith(QStringLiteral("Error: 75")));
    QVERIFY(listed().isEmpty());
    QVERIFY(QFileInfo(headings()).isDir());
}

void tst_frmHeadFoot_sections::designerMainPath()
{
    open();
    w->cboHeader->setListIndex(1);
    QCOMPARE(w->cboHeader->Text(), QStringLiteral("Invoice"));
    QVERIFY(box()->Text().contains(QStringLiteral("INVOICE")));
    box()->setSelStart(0);
    QTest::keyClicks(box(), "Thank you ");
    // The palette from a double click, a row clicked with the mouse.
    QTest::mouseDClick(box()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(w->PicMarkers->isVisible());
    // The double click may have moved the caret. "Thank you " is ten characters, so 10 is the
    // place right after it, where the marker is to go in.
    box()->setSelStart(10);
    FlexGrid *grid = w->GridMarkers;
    // At 260 twips a row, three rows and a half make 910 twips, the middle of the fourth row from
    // the top, which is the one that inserts "#name".
    const int y = twipsToPixels(260 * 3 + 130);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(20, y));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(20, y));
    QVERIFY(box()->Text().startsWith(QStringLiteral("Thank you #name")));
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    const QString saved = plainOf(fileBytes(headings()));
    // The edit follows the break after the previous marker directly, so the section went back
    // exactly where it was cut out.
    QVERIFY(saved.contains(QStringLiteral("xxEnd of Proposal \r\nThank you #name")));
    QVERIFY(saved.contains(QStringLiteral("xxEnd of Invoice\r\n")));
    QVERIFY(box()->Text().startsWith(QStringLiteral("Thank you #name")));
    QVERIFY(!box()->Text().contains(QStringLiteral("xxEnd")));
    // Formatting survives: the heading stays bold, the marker line centred.
    RichTextBox file;
    file.setTextRTFBytes(fileBytes(headings()));
    // Whole word and matching case make the search pass by "Invoice" in the marker lines. The
    // match becomes the selection, which the bold check then reads.
    QVERIFY(file.Find(QStringLiteral("INVOICE"), 0, -1, RichTextBox::rtfWholeWord | RichTextBox::rtfMatchCase) > 0);
    QCOMPARE(file.SelBold(), std::optional<bool>(true));
    QVERIFY(file.Find(QStringLiteral("xxEnd of Invoice"), 0) > 0);
    QCOMPARE(file.SelAlignment(), std::optional<int>(2));
    // Apart from the one insertion, the text of the whole file must equal the shipped one.
    QCOMPARE(plainOf(fileBytes(headings())),
             plainOf(shippedHeadings()).replace(QStringLiteral("xxEnd of Proposal \r\n"),
                                                QStringLiteral("xxEnd of Proposal \r\nThank you #name")));
}

// The paragraph formats a user gives a line, one at a time.
enum class LineFormat { Left, Centred, Indented, Bulleted, TabStops };
// Lets the enum be used as a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LineFormat)

static void applyLineFormat(RichTextBox *box, LineFormat format)
{
    // Works on the selection, so it must be called while the caret is still in the line that was
    // typed.
    switch (format) {
    case LineFormat::Left: box->setSelAlignment(0); break;
    case LineFormat::Centred: box->setSelAlignment(2); break;
    // Indents and tab stops are in twips, 1440 to the inch, so this is one inch.
    case LineFormat::Indented: box->setSelIndent(1440); break;
    case LineFormat::Bulleted: box->setSelBullet(true); break;
    case LineFormat::TabStops:
        // The number of stops is set before the stops are filled in by index.
        box->setSelTabCount(2);
        box->setSelTabs(0, 720);
        box->setSelTabs(1, 2880);
        break;
    }
}

void tst_frmHeadFoot_sections::lastLineKeepsItsFormat_data()
{
    QTest::addColumn<LineFormat>("format");
    QTest::addColumn<QString>("shown"); // part of the line's look
    QTest::addColumn<bool>("enterAfter");
    // The shipped marker line is centred: a line typed after the last one
    // starts centred, as every document made from the section shows it.
    QTest::newRow("left-aligned") << LineFormat::Left << "align 0 " << false;
    QTest::newRow("centred") << LineFormat::Centred << "align 2 " << false;
    QTest::newRow("indented") << LineFormat::Indented << "indent 1440/" << false;
    QTest::newRow("bulleted") << LineFormat::Bulleted << "bullet 1" << false;
    QTest::newRow("tab stops") << LineFormat::TabStops << "tabs 720,2880" << false;
    // Enter leaves an empty paragraph between the line and the marker, so the formatted line is no
    // longer the section's last.
    QTest::newRow("left-aligned, Enter after it") << LineFormat::Left << "align 0 " << true;
}

// A line typed as the section's last, formatted and saved keeps its format
// in the file, in the designer after a fresh run and in a document made
// from the section; every other line of the file keeps its own.
void tst_frmHeadFoot_sections::lastLineKeepsItsFormat()
{
    QFETCH(LineFormat, format);
    QFETCH(QString, shown);
    QFETCH(bool, enterAfter);
    const QString line = QStringLiteral("INV-EDIT total");
    open();
    RichTextBox file;
    file.setTextRTFBytes(fileBytes(headings()));
    // Taken before any edit, as the reference for every paragraph outside the edited section.
    const QStringList before = paragraphLooks(&file);
    pick(1);
    box()->setFocus();
    QTest::keyClick(box(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(box(), Qt::Key_Return);
    QTest::keyClicks(box(), line);
    applyLineFormat(box(), format);
    if (enterAfter)
        QTest::keyClick(box(), Qt::Key_Return);
    // Taken just before the save. The editor, the file, the reopened designer and the writer's
    // document are all held to this one look.
    const QString look = paragraphLookOf(box(), line);
    QVERIFY2(look.contains(shown), qPrintable(look));
    ScriptedMessageBoxes boxes;
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QVERIFY(boxes.asked().isEmpty());
    QCOMPARE(paragraphLookOf(box(), line), look);

    file.setTextRTFBytes(fileBytes(headings()));
    QCOMPARE(paragraphLookOf(&file, line), look);
    const QStringList after = paragraphLooks(&file);
    int marker = 0;
    while (marker < before.size() && !before[marker].startsWith(QLatin1String("xxEnd of Invoice |")))
        ++marker;
    QVERIFY2(marker < before.size(), qPrintable(before.join(QLatin1Char('\n'))));
    int moved = 0;
    // Finds the same marker in the saved file, further down by the paragraphs that were added.
    while (moved < after.size() && !after[moved].contains(QLatin1String("xxEnd of Invoice |")))
        ++moved;
    // Paragraphs before the old marker position and after the marker must be unchanged. If the
    // marker moved from 10 to 12, the saved paragraphs from 13 on must match the earlier ones from
    // 11 on; the new lines and the marker itself are left out.
    QCOMPARE(after.mid(0, marker), before.mid(0, marker));
    QCOMPARE(after.mid(moved + 1), before.mid(marker + 1));

    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The form was unloaded and deleted, so this look comes from the file on disk and not from
    // text left in the old editor.
    open();
    pick(1);
    QCOMPARE(paragraphLookOf(box(), line), look);
    auto *writer = Forms::get<frmRichText>();
    writer->CleanRTF();
    // The writer asks for the section by its name, where the designer goes by its position in the
    // list.
    QVERIFY(writer->LoadHeadings(QStringLiteral("Invoice")));
    QCOMPARE(paragraphLookOf(writer->myrtf1, line), look);
}

void tst_frmHeadFoot_sections::headingLeftBehindMainIsAskedAtTheEnd_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

// Text typed into a heading and left with File > Main stays in the hidden
// designer; the end of the run asks about it exactly once: Yes writes
// Headings.rtf, No leaves the file.
void tst_frmHeadFoot_sections::headingLeftBehindMainIsAskedAtTheEnd()
{
    QFETCH(bool, yes);
    for (const char *name : {"JCGrid.ini", "rtfTemp.rtf"})
        for (const auto &file : basNewFileName::DefaultDataFiles())
            if (file.name == QLatin1String(name))
                basNewFileName::UnPackFileFromResource(file.name, file.resourceId);
    gFirstRun = false;
    gSaveByMode = 1;
    auto *desk = Forms::get<TEGDESK>();
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk));
    QVERIFY(clickMenu(desk, "xxmnuView", "xxmnuDocumentDesigner"));
    // Looked up with find, so that the window tested is the one the menu opened.
    w = qobject_cast<frmHeadFoot *>(Forms::find(QStringLiteral("frmHeadFoot")));
    QVERIFY(w && w->isVisible());
    // Read after the designer has opened, so that No is compared with the file as it stood before
    // the typing.
    const QByteArray before = fileBytes(headings());
    pick(1);
    box()->setSelStart(0);
    QTest::keyClicks(box(), "Paid in full ");
    QMenu *file = w->menuBar()->actions().first()->menu();
    QVERIFY(clickMenu(w, file, w->findChild<QAction *>(QStringLiteral("mainForm"))));
    QVERIFY(!w->isVisible());
    QVERIFY(desk->isVisible());
    // The window is only hidden: the typed text is still in its editor, and nothing has been asked
    // yet.
    QVERIFY(box()->Text().startsWith(QStringLiteral("Paid in full ")));

    // Must exist before Exit is chosen, since the question comes up during the exit.
    ScriptedMessageBoxes boxes({yes ? MsgBoxResult::Yes : MsgBoxResult::No});
    QVERIFY(clickMenu(desk, "xxmnuFile", "xxmnuExit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!desk->isVisible());
    // The windows the run leaves behind go as the program ends.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counted after the remaining windows are unloaded too, so a second question raised by that
    // late unloading would fail the test.
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].prompt, QStringLiteral("File has changed. Do you wish to save Invoice?"));
    if (yes)
        QVERIFY(plainOf(fileBytes(headings())).contains(QStringLiteral("xxEnd of Proposal \r\nPaid in full ")));
    else
        QCOMPARE(fileBytes(headings()), before);
}

TEGWELL_TEST_MAIN(tst_frmHeadFoot_sections)
#include "tst_frmHeadFoot_sections.moc"
