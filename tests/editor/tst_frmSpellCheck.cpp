/*
 * Checks the spell checker end to end: its dialog is driven by clicks and keys, and the text box,
 * the message boxes and the bytes of the word list are compared. In the usual path a test writes
 * Dictionary.txt into a fresh folder, fills a text box, binds it to the checker and calls
 * SpellCheck(), which returns while the dialog stands open at the first stop. Each button press
 * then moves the check on until the dialog closes. Added words wait in the global gAddedWords,
 * which checkers share, so that list and the folder are set anew for each test.
 */
#include "app/globals.h"
#include "support/AppMain.h"
#include "editor/clsSpell.h"
#include "editor/frmSpellCheck.h"
#include "editor/modSpellMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/msgbox.h"
#include "support/ErrorOf.h"
#include "support/TempFiles.h"
#include "support/EncodedText.h"

#include <QElapsedTimer>
#include <QStringEncoder>
#include <QSet>
#include <QtTest>

namespace {
// Entries are in small letters, yet "We" at the start of a sentence is accepted through "we".
// "teh" and "flashng" are left out on purpose, while "ten" and "flasher" are near misses that must
// not be suggested for them.
const QByteArray kList = "we\r\nreplaced\r\nthe\r\ntea\r\nten\r\nvalley\r\nflashing\r\nflashings\r\nflasher\r\n"
                         "next\r\nweek\r\ncrew\r\nreturns\r\n";
// Stops are compared by character offset: "we" is at 0, "teh" at 12, "flashng" at 23, "next" at 32
// and "week" at 37. Any change to the wording shifts the numbers in both worked examples.
const QString kText = QStringLiteral("we replaced teh valley flashng. next week the crew returns");

// What the user sees at one halt of the check, copied out so that it can be compared after the
// dialog has moved on.
struct Stop {
    int start;
    QString word;
    QStringList list;
    QString changeTo;
    bool addVisible;
};
} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each row of
// its _data table, so no row inherits another's word list or waiting words.
class tst_frmSpellCheck : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void workedExampleFromTheStart();
    void workedExampleWrapsFromTheCaret();
    void sentenceAndWordRules_data();
    void sentenceAndWordRules();
    void changeRechecksTheReplacement();
    void changeAfterAnEditActsAsIgnore();
    void addWritesTheWordWhenTheDialogCloses();
    void addedWordsGoInTheListsEncoding_data();
    void addedWordsGoInTheListsEncoding();
    void wordTheListCannotHoldIsNotAdded_data();
    void wordTheListCannotHoldIsNotAdded();
    void missingListThenRetry();
    void newCheckerWritesTheOtherCheckersWords();
    void positionGoldenAndKeys();
    void opensBesideTheTextWithWholeLabels_data();
    void opensBesideTheTextWithWholeLabels();
    void checkingTwentyPages();

private:
    TempFolder m_dir;
    std::unique_ptr<RichTextBox> m_box;
    // Declared after m_box, so it is destroyed first even if cleanup() did not run.
    std::unique_ptr<clsSpell> m_spell;
    QList<Stop> m_stops;
    void useList(const QByteArray &list);
    // Runs a check, pressing Ignore at each stop; returns the stops.
    QList<Stop> ignoreAll(bool fromStart, int caret = 0);
    Stop current() const;
};

void tst_frmSpellCheck::init()
{
    QVERIFY(m_dir.reset());
    gMyPath = m_dir.path();
    // The globals outlive a test. Words left here would be written into the new folder's list as
    // soon as the next clsSpell is made, so they are cleared before the checker is constructed
    // below.
    gAddedWords.clear();
    gDictionaryPath.clear();
    gWordListMissing = false;
    gSpellTextStartsWithBreak = false;
    m_box = std::make_unique<RichTextBox>();
    m_spell = std::make_unique<clsSpell>();
}

void tst_frmSpellCheck::cleanup()
{
    // The checker goes first, because it is still bound to the box.
    m_spell.reset();
    m_box.reset();
}

// Writes the raw bytes, with no conversion, so the caller decides encoding and line ends. It must
// run before SpellCheck(), which raises error 53 when there is no list.
void tst_frmSpellCheck::useList(const QByteArray &list)
{
    putFile(m_dir.filePath("Dictionary.txt"), list);
}

void tst_frmSpellCheck::wordTheListCannotHoldIsNotAdded_data()
{
    QTest::addColumn<int>("encoding"); // -1: the code page
    QTest::addColumn<bool>("added");
    QTest::newRow("code page") << -1 << false;
    QTest::newRow("UTF-8") << int(QStringConverter::Utf8) << true;
    QTest::newRow("UTF-16LE") << int(QStringConverter::Utf16LE) << true;
}

// "ł" has no place in the code page: a list in it leaves the word out
// rather than write "?"; a list in UTF-8 or UTF-16 takes it.
void tst_frmSpellCheck::wordTheListCannotHoldIsNotAdded()
{
    QFETCH(int, encoding);
    QFETCH(bool, added);
    const QByteArray input = encodedIn(encoding, QString::fromLatin1(kList), true);
    useList(input);
    // "laid" is not in the list, so the check stops there and the dialog stays open. The word
    // under test is handed to the checker directly, and SaveDictionary() writes it without waiting
    // for the dialog to close.
    m_box->setText(QStringLiteral("We laid"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(true);
    m_spell->AddCustomItem(QStringLiteral("\u0142ata"));
    // The code page's refusal says so.
    QCOMPARE(boxes.asked().size(), added ? 0 : 1);
    m_spell->SaveDictionary();
    // The mark is asked for only at the head of the file. The added word is encoded without one,
    // since a second mark in the middle would become part of the word.
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")),
             added ? input + encodedIn(encoding, QStringLiteral("\u0142ata\r\n"), false) : input);
}

// Reads the halt from both sides: the offset from the selection in the text box, the rest from the
// dialog's controls.
Stop tst_frmSpellCheck::current() const
{
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QStringList list;
    for (int i = 0; i < f->lstSuggestions->ListCount(); ++i)
        list << f->lstSuggestions->List(i);
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it; isVisible() would also be false whenever the dialog is closed.
    return {m_box->SelStart(), f->txtWord->Text(), list, f->txtChangeTo->Text(), !f->cmdAdd->isHidden()};
}

// The caret is set before the check starts, as a check that is not from the start begins there.
// Callers get the stops in the order they were met.
QList<Stop> tst_frmSpellCheck::ignoreAll(bool fromStart, int caret)
{
    QList<Stop> stops;
    ScriptedMessageBoxes boxes;
    m_box->setSelStart(caret);
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(fromStart);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    // The limit of 50 ends the loop if Ignore fails to move the check on; without it such a fault
    // would hang the test.
    while (f->isVisible() && stops.size() < 50) {
        stops << current();
        QTest::mouseClick(f->cmdIgnore, Qt::LeftButton);
    }
    // A run must end with exactly one message, the completion one. Otherwise an extra stop at -1
    // is appended, so the caller's comparison fails. An empty result therefore means both that
    // nothing was stopped at and that the check finished.
    if (boxes.asked().size() != 1 || boxes.asked()[0].prompt != QLatin1String("Spell check complete"))
        stops << Stop{-1, QStringLiteral("<no completion>"), {}, {}, false};
    return stops;
}

void tst_frmSpellCheck::workedExampleFromTheStart()
{
    useList(kList);
    m_box->setText(kText);
    const QList<Stop> stops = ignoreAll(true);
    QCOMPARE(stops.size(), 4);
    // "we" is in the list, but it opens the sentence in small letters. The only suggestion is the
    // word with its capital, and Add is hidden because there is nothing to add.
    QCOMPARE(stops[0].start, 0);
    QCOMPARE(stops[0].word, QStringLiteral("we"));
    QCOMPARE(stops[0].list, QStringList{"We"});
    QCOMPARE(stops[0].changeTo, QStringLiteral("We"));
    QVERIFY(!stops[0].addVisible);
    QCOMPARE(stops[1].start, 12);
    QCOMPARE(stops[1].list, (QStringList{"the", "tea"}));
    // The proposed replacement need not be the first suggestion: the list shows "the" before
    // "tea", yet "tea" is filled in.
    QCOMPARE(stops[1].changeTo, QStringLiteral("tea"));
    QVERIFY(stops[1].addVisible);
    QCOMPARE(stops[2].start, 23);
    QCOMPARE(stops[2].word, QStringLiteral("flashng"));
    QCOMPARE(stops[2].list, (QStringList{"flashing", "flashings"}));
    QCOMPARE(stops[2].changeTo, QStringLiteral("flashing"));
    // The period and one blank before "next" make it the start of a sentence, so it is treated as
    // the first word was.
    QCOMPARE(stops[3].start, 32);
    QCOMPARE(stops[3].list, QStringList{"Next"});
}

void tst_frmSpellCheck::workedExampleWrapsFromTheCaret()
{
    useList(kList);
    m_box->setText(kText);
    // Offset 37 is the start of "week". Nothing from there to the end is wrong, so the check goes
    // round to 0 and still reaches "next" at 32, just before the caret.
    const QList<Stop> stops = ignoreAll(false, 37);
    QList<int> starts;
    for (const Stop &s : stops)
        starts << s.start;
    QCOMPARE(starts, (QList<int>{0, 12, 23, 32}));
}

void tst_frmSpellCheck::sentenceAndWordRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stopsAt");
    const QStringList none;
    // A word typed twice is no reason to stop; each is looked up on its own.
    QTest::newRow("doubled word") << "This is the the roof." << none;
    QTest::newRow("period blank") << "Hello. world" << QStringList{"world"};
    QTest::newRow("period") << "Hello.world" << QStringList{"world"};
    // A second blank after the period hides the start of the sentence, so the small "world" passes
    // here, though it is stopped at after one blank or none.
    QTest::newRow("period two blanks") << "Hello.  world" << none;
    QTest::newRow("abbreviation, one line") << "See e.g. the roof" << none;
    // The same abbreviation at the start of a line is not recognised as one: its last period ends
    // a sentence, and "the" is stopped at for its small letter.
    QTest::newRow("abbreviation, line break") << "See\r\ne.g. the roof" << QStringList{"the"};
    // Apostrophe and hyphen belong to the word, so "don't" and "re-roof" are looked up whole,
    // while "#" is dropped and "name" is found.
    QTest::newRow("one words") << "I don't re-roof #name" << none;
    // None of these is in the list; words that begin with a digit are passed over.
    QTest::newRow("numbers") << "Use 3D 15lb 2nd 0 roof" << none;
    QTest::newRow("first word small") << "roofing is done" << QStringList{"roofing"};
    QTest::newRow("one-letter first word") << "a roof" << QStringList{"a"};
    // An entry with a capital matches only with it: "Doe" passes and "doe" does not, whereas the
    // entry "roof" accepts "Roof" too.
    QTest::newRow("capital only entry") << "Doe doe" << QStringList{"doe"};
    QTest::newRow("not in list") << "Roof shingel" << QStringList{"shingel"};
    QTest::newRow("accented words") << QStringLiteral("Roof caf\u00E9 l'\u00E9glise") << none;
    QTest::newRow("accented word not in list") << QStringLiteral("Roof fa\u00E7ades") << QStringList{QStringLiteral("fa\u00E7ades")};
}

void tst_frmSpellCheck::sentenceAndWordRules()
{
    QFETCH(QString, text);
    QFETCH(QStringList, stopsAt);
    // The accented letters are single code-page bytes. The literal is cut after \xE7 because the
    // letters "ade" are hexadecimal digits and would otherwise be read as part of the escape.
    useList("This\r\nis\r\nthe\r\nroof\r\nHello\r\nworld\r\nSee\r\ne.g.\r\nI\r\ndon't\r\nre-roof\r\nname\r\n"
            "Use\r\nroofing\r\ndone\r\na\r\nDoe\r\nshingle\r\ncaf\xE9\r\nl'\xE9glise\r\nfa\xE7" "ade\r\n");
    m_box->setText(text);
    QStringList words;
    for (const Stop &s : ignoreAll(true))
        words << s.word;
    QCOMPARE(words, stopsAt);
}

void tst_frmSpellCheck::changeRechecksTheReplacement()
{
    useList(kList);
    m_box->setText(QStringLiteral("We replaced teh valley"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(true);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QCOMPARE(f->txtWord->Text(), QStringLiteral("teh"));
    // A replacement the list lacks is stopped at again.
    f->txtChangeTo->setText(QStringLiteral("tehh"));
    QTest::mouseClick(f->cmdChange, Qt::LeftButton);
    QCOMPARE(m_box->Text(), QStringLiteral("We replaced tehh valley"));
    QCOMPARE(f->txtWord->Text(), QStringLiteral("tehh"));
    QCOMPARE(m_box->SelStart(), 12);
    // Typing the start of a suggestion selects it.
    f->txtChangeTo->clear();
    // Matching ignores case, so "TH" selects "the" at index 0, but the typed text is left as it
    // is. Only choosing the entry, below, copies it into the box, even though that index is
    // already selected.
    QTest::keyClicks(f->txtChangeTo, "TH");
    QCOMPARE(f->lstSuggestions->ListIndex(), 0);
    QCOMPARE(f->txtChangeTo->Text(), QStringLiteral("TH"));
    f->lstSuggestions->setListIndex(0);
    QCOMPARE(f->txtChangeTo->Text(), QStringLiteral("the"));
    QTest::mouseClick(f->cmdChange, Qt::LeftButton);
    QCOMPARE(m_box->Text(), QStringLiteral("We replaced the valley"));
    QVERIFY(!f->isVisible());
    QCOMPARE(boxes.asked().size(), 1);
    QCOMPARE(boxes.asked()[0].title, QStringLiteral(" Spell Check"));
}

void tst_frmSpellCheck::changeAfterAnEditActsAsIgnore()
{
    useList(kList);
    m_box->setText(QStringLiteral("We replaced teh valley"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    bool cancelChange = true;
    // The handler answers through its reference argument: true calls off the replacement and
    // leaves the dialog at the same word.
    connect(m_spell.get(), &clsSpell::BeforeChange, this, [&](bool &c) { c = cancelChange; });
    m_spell->SpellCheck(true);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QTest::mouseClick(f->cmdChange, Qt::LeftButton);
    QCOMPARE(m_box->Text(), QStringLiteral("We replaced teh valley"));
    QVERIFY(f->isVisible());
    cancelChange = false;
    // The user moves the caret into "valley" meanwhile.
    m_box->setSelStart(17);
    m_box->setSelLength(2);
    QTest::mouseClick(f->cmdChange, Qt::LeftButton);
    QCOMPARE(m_box->Text(), QStringLiteral("We replaced teh valley"));
    QVERIFY(!f->isVisible());
}

void tst_frmSpellCheck::addWritesTheWordWhenTheDialogCloses()
{
    useList(kList);
    m_box->setText(QStringLiteral("We laid underlayment and underlayment"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(true);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QCOMPARE(f->txtWord->Text(), QStringLiteral("laid"));
    QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
    QCOMPARE(f->txtWord->Text(), QStringLiteral("underlayment"));
    QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
    // The second "underlayment" is accepted; "and" is next.
    QCOMPARE(f->txtWord->Text(), QStringLiteral("and"));
    // Nothing is written while the dialog is open; the added words are held in memory until it
    // closes.
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")), kList);
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")), kList + "laid\r\nunderlayment\r\n");
    // Adding it again says so and writes nothing.
    m_spell->AddCustomItem(QStringLiteral("Underlayment"));
    QCOMPARE(boxes.asked().last().prompt, QStringLiteral("That item already exists"));
    QVERIFY(gAddedWords.isEmpty());
}

void tst_frmSpellCheck::addedWordsGoInTheListsEncoding_data()
{
    QTest::addColumn<int>("encoding"); // QStringConverter::Encoding; -1: the code page
    QTest::addColumn<bool>("lastLineEnded");
    QTest::newRow("code page") << -1 << true;
    QTest::newRow("UTF-8") << int(QStringConverter::Utf8) << true;
    QTest::newRow("UTF-16LE") << int(QStringConverter::Utf16LE) << true;
    QTest::newRow("UTF-16BE") << int(QStringConverter::Utf16BE) << true;
    QTest::newRow("UTF-16LE, last line without its end") << int(QStringConverter::Utf16LE) << false;
    QTest::newRow("UTF-8, last line without its end") << int(QStringConverter::Utf8) << false;
}

// A list an editor saved with a byte-order mark is read in its encoding, and
// the words added go in it: the list's bytes stay, and each word follows
// them in the same encoding, on a line of its own.
void tst_frmSpellCheck::addedWordsGoInTheListsEncoding()
{
    QFETCH(int, encoding);
    QFETCH(bool, lastLineEnded);
    // The "ç" makes the encodings differ: one byte in the code page, two in UTF-8. With plain
    // letters alone those two would give the same bytes apart from the mark.
    QString list = QString::fromLatin1(kList) + QStringLiteral("fa\u00e7ade\r\n");
    if (!lastLineEnded)
        list.chop(2);
    const auto bytes = [encoding](const QString &text, bool marked) { return encodedIn(encoding, text, marked); };
    const QByteArray input = bytes(list, true);
    useList(input);
    m_box->setText(QStringLiteral("We laid underlayment"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(true);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QCOMPARE(f->txtWord->Text(), QStringLiteral("laid"));
    QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
    QCOMPARE(f->txtWord->Text(), QStringLiteral("underlayment"));
    QTest::mouseClick(f->cmdAdd, Qt::LeftButton);
    QVERIFY(!f->isVisible());
    // A list whose last line has no end first gets one: after "façade" come a line break, then
    // "laid" and "underlayment". Without it the file would hold "façadelaid". A list that ends
    // properly gets no blank line.
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")),
             input + bytes(QStringLiteral("%1laid\r\nunderlayment\r\n").arg(lastLineEnded ? "" : "\r\n"), false));
}

void tst_frmSpellCheck::missingListThenRetry()
{
    m_box->setText(QStringLiteral("Roof"));
    m_spell->setTextBox(m_box.get());
    QCOMPARE(errorOf([&] { m_spell->SpellCheck(true); }), 53);
    QVERIFY(!m_spell->SpellCheckerForm()->isVisible());
    useList("roof\r\n");
    // The same checker is used again: a failed check must not keep it from reading a list that has
    // appeared since.
    QList<Stop> stops = ignoreAll(true);
    QVERIFY(stops.isEmpty());
    // A box that is not there keeps the old binding.
    QCOMPARE(errorOf([&] { m_spell->setTextBox(nullptr); }), -2147216504);
    QCOMPARE(m_spell->TextBox(), m_box.get());
}

void tst_frmSpellCheck::newCheckerWritesTheOtherCheckersWords()
{
    useList(kList);
    m_box->setText(QStringLiteral("We reroofing teh"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    m_spell->SpellCheck(true);
    // Adding "reroofing" moves the check on to "teh", which keeps the dialog open, so the word is
    // still waiting when the second checker is made.
    QTest::mouseClick(m_spell->SpellCheckerForm()->cmdAdd, Qt::LeftButton);
    QCOMPARE(gAddedWords, QStringList{"reroofing"});
    // The other editor loads and makes its own checker while the dialog is open.
    clsSpell other;
    // Constructing a checker is enough to write the waiting words. The shared list is emptied with
    // it, so the first checker will not write them a second time when its dialog closes.
    QCOMPARE(fileBytes(m_dir.filePath("Dictionary.txt")), kList + "reroofing\r\n");
    QVERIFY(gAddedWords.isEmpty());
}

void tst_frmSpellCheck::positionGoldenAndKeys()
{
    useList(kList);
    m_box->setText(QStringLiteral("We replaced teh valley flashng"));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(m_box.get());
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    // The position is stored in twips, not pixels. At 96 dots an inch, 1500 by 900 twips is 100 by
    // 60 pixels, and the settings file must give back the same twips after the round trip.
    f->move(twipsToPixels(1500), twipsToPixels(900));
    m_spell->SpellCheck(true);
    QCOMPARE(f->txtWord->Text(), QStringLiteral("teh"));
    QTest::keyClick(f, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(f->txtWord->Text(), QStringLiteral("flashng"));
    QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_box->Text(), QStringLiteral("We replaced teh valley flashing"));
    QVERIFY(!f->isVisible());
    QCOMPARE(fileBytes(m_dir.filePath("Appsettings.ini")),
             QByteArray("[SpellCheckFPosition]\r\nTop=900\r\nLeft=1500\r\n"));
}

void tst_frmSpellCheck::opensBesideTheTextWithWholeLabels_data()
{
    QTest::addColumn<QRect>("text"); // where the checked text shows, in pixels
    QTest::newRow("room on the right") << QRect(40, 120, 600, 500);
    // The text ends at 1260, leaving 20 pixels on the right and 700 on the left.
    QTest::newRow("room on the left only") << QRect(700, 120, 560, 500);
    QTest::newRow("no room beside it") << QRect(0, 80, 1280, 900);
}

void tst_frmSpellCheck::opensBesideTheTextWithWholeLabels()
{
    QFETCH(QRect, text);
    useList(kList);
    // The work area is 40 pixels shorter than the screen, and the dialog has to fit inside the
    // work area.
    Screen::FakeScreen screen(QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 984));
    QWidget writer;
    writer.setGeometry(text);
    auto *box = new RichTextBox(&writer);
    box->setGeometry(0, 0, text.width(), text.height());
    box->setText(QStringLiteral("We replaced teh valley flashing"));
    writer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&writer));
    ScriptedMessageBoxes boxes;
    m_spell->setTextBox(box);
    m_spell->SpellCheck(true);
    frmSpellCheck *f = m_spell->SpellCheckerForm();
    QVERIFY(f->isVisible());
    const QRect shown = f->frameGeometry();
    const QRect onScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    QVERIFY2(QRect(0, 0, 1280, 984).contains(shown), qPrintable(QStringLiteral("%1,%2").arg(shown.x()).arg(shown.y())));
    // Never over the writer's menu, and beside the text wherever there is room.
    QVERIFY(shown.top() >= onScreen.top() || !shown.intersects(onScreen));
    // The test adds up the free width on both sides, which holds for these rows because nearly all
    // of it lies on one side. Text 1280 wide leaves none, so there an overlap is allowed.
    if (text.width() < 1280 - shown.width())
        QVERIFY(!shown.intersects(onScreen));
    for (Label *l : {f->Label1, f->Label2, f->Label3}) {
        QVERIFY2(l->buddy(), qPrintable(l->objectName())); // "&" marks the access key, never shows
        // The marker takes no width when the label is drawn, so it is removed before measuring.
        const QString caption = QString(l->text()).remove(QLatin1Char('&'));
        QVERIFY2(l->fontMetrics().horizontalAdvance(caption) <= l->contentsRect().width(), qPrintable(caption));
    }
    f->close();
    m_spell->setTextBox(m_box.get()); // the writer's box goes with this test
}

void tst_frmSpellCheck::checkingTwentyPages()
{
    QByteArray list;
    QStringList words;
    for (const char *w : {"roof", "shingle", "valley", "flashing", "ridge", "the", "crew", "and", "felt"}) {
        list += QByteArray(w) + "\r\n";
        words << QString::fromLatin1(w);
    }
    useList(list);
    // Only the first word has a capital. The text has no periods, and a line break alone starts no
    // sentence: word 12 opens the second line as a small "flashing" and must pass.
    QString text = QStringLiteral("Roof");
    for (int i = 1; i < 10000; ++i)
        text += (i % 12 == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ")) + words[i % words.size()];
    m_box->setText(text);

    QElapsedTimer t;
    t.start();
    // The baseline is the least work a check could do: split the text and look up each word in a
    // set. Building the set is timed as well.
    const QSet<QString> set(words.begin(), words.end());
    const QString read = m_box->Text();
    int known = 0;
    for (const QString &w : read.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9'-]+")), Qt::SkipEmptyParts))
        known += set.contains(w.toLower());
    // At least 1, so the ratio printed below never divides by zero.
    const qint64 baseline = std::max<qint64>(t.nsecsElapsed(), 1);
    // Shows that the baseline really found the words; a split that failed would give a
    // meaninglessly small time.
    QVERIFY(known > 9000);

    t.restart();
    const QList<Stop> stops = ignoreAll(true);
    const qint64 check = t.nsecsElapsed();
    qInfo("20 pages: baseline %.2f ms, check %.2f ms (%.1fx)", baseline / 1e6, check / 1e6,
          double(check) / baseline);
    // The times are only reported. What can fail is the result: no stops and a proper completion
    // message.
    QVERIFY(stops.isEmpty());
}

// The Q_OBJECT class is defined in a .cpp, so the code moc generates for it has to be included
// below, after the class; without it the test would not link.
TEGWELL_TEST_MAIN(tst_frmSpellCheck)
#include "tst_frmSpellCheck.moc"
