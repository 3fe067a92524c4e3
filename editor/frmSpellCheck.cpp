/*
 * Walks the text of a RichTextBox word by word and stops at words that gWordIndex does not hold or
 * that begin a sentence in lower case. SpellCheck sets the box and the limits of the search, and
 * Ignore drives it: one pass from the caret to the end, then a second from the top to the caret.
 * FindNextMisspelling cuts out the words with nextDivider and hands them to stopAt, which selects
 * a word in the box and fills the form. The buttons act on that selection and then call Ignore
 * again, so the box's own selection is the place where the search resumes.
 */
#include "editor/frmSpellCheck.h"

#include "ui/basCenterForm.h"
#include "app/App.h"
#include "app/ModIniSettings.h"
#include "editor/clsSpell.h"
#include "editor/modSpellMain.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"
#include "platform/files/EncodedFile.h"
#include "platform/files/TextEncoding.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "ui/basGradientNew.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

// The parent given to the constructor owns the button, as with any Qt child, so callers keep a
// plain pointer and delete nothing. All buttons share one column and size; only the top differs.
ClikpadButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tip,
                      int top)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setTipTitle(QStringLiteral("Information"));
    b->setTipStyle(1);
    b->setToolTipText(tip);
    place(b, 4170, top, 1155, 345);
    return b;
}

Label *label(QWidget *parent, const char *name, const QString &caption, int left, int top, int w, int h)
{
    auto *l = new Label(parent, caption);
    l->setObjectName(QLatin1String(name));
    place(l, left, top, w, h);
    return l;
}

// The character at position i (from 0) as a code point: a surrogate pair
// whole, from either of its halves.
char32_t codePointAt(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    // Callers step through the text by code units and may ask about either half, so both halves
    // must give the same answer. A lone surrogate falls through as itself and is neither letter
    // nor mark, so it divides words.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    if (c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 1), c);
    return c.unicode();
}

// A letter of any script with its accents (a mark that follows it), an
// ASCII digit or "-": the word list holds words of every script, so none of
// them may split a word.
bool isWordChar(char32_t u)
{
    return (u >= '0' && u <= '9') || u == '-' || QChar::isLetter(u) || QChar::isMark(u);
}

// "A" to "z" in code order (the six characters between "Z" and "a" count
// too), or a letter or mark of another script: what stands around the
// apostrophe of "don't" or the periods of "e.g.".
bool inAtoz(char32_t u)
{
    return (u >= 'A' && u <= 'z') || QChar::isLetter(u) || QChar::isMark(u);
}

// The first character of word, a surrogate pair whole, that kind cannot hold.
QString firstNotHeld(const QString &word, TextEncoding::Kind kind)
{
    for (qsizetype i = 0; i < word.size();) {
        // A pair is tested as one character, because half of it alone says nothing about whether
        // the encoding has the character.
        const qsizetype n = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
        const QString c = word.mid(i, n);
        if (!TextEncoding::holds(c, kind))
            return c;
        i += n;
    }
    return QString();
}

// Takes off the space character only; tabs and other white space stay, unlike with
// QString::trimmed.
QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.mid(b, e - b);
}

// Everything after the first character is lowered too: "mcDonald" becomes "Mcdonald".
QString properCase(const QString &word)
{
    if (word.isEmpty())
        return word;
    return modSpellMain::upperCased(word.left(1)) + modSpellMain::lowerCased(word.mid(1));
}

const QString kCrLf = QStringLiteral("\r\n");

void showError(const char *prefix, const AppError &e)
{
    MsgBox(QLatin1String(prefix) + QString::number(e.number()) + kCrLf + e.description(),
           MsgBoxStyle::vbExclamation, App::Title());
}

} // namespace

frmSpellCheck::frmSpellCheck(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSpellCheck"));
    setWindowTitle(QStringLiteral(" Spell Check"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setBackColor(this, Qt::white);
    // Sizes are in twips, 1440 to the inch: at 96 dots per inch 5535 by 3015 comes to 369 by 201
    // pixels.
    setFixedSize(twipsToPixels(5535), twipsToPixels(3015));
    // Without tracking, Qt sends mouse moves only while a button is held, and mouseMoveEvent would
    // miss plain hovering.
    setMouseTracking(true);

    Label2 = label(this, "Label2", QStringLiteral("&Not In Dictionary"), 150, 120, 1260, 255);
    txtWord = new TextBox(this);
    txtWord->setObjectName(QStringLiteral("txtWord"));
    // cmdChange_Click compares this box with the selection in the text, so the user must not edit
    // it.
    txtWord->setLocked(true);
    place(txtWord, 1440, 120, 2535, 285);
    Label3 = label(this, "Label3", QStringLiteral("Change &To"), 120, 480, 855, 255);
    txtChangeTo = new TextBox(this);
    txtChangeTo->setObjectName(QStringLiteral("txtChangeTo"));
    place(txtChangeTo, 1440, 480, 2535, 285);
    Label1 = label(this, "Label1", QStringLiteral("&Suggested words"), 120, 840, 1575, 255);
    lstSuggestions = new ListBox(this);
    lstSuggestions->setObjectName(QStringLiteral("lstSuggestions"));
    lstSuggestions->setMouseTracking(true);
    place(lstSuggestions, 120, 1080, 3735, 1740);
    cmdChange = button(this, "cmdChange", QStringLiteral("&Change"), QStringLiteral("Change selected text"), 150);
    cmdIgnore = button(this, "cmdIgnore", QStringLiteral("&Ignore"), QStringLiteral("Do nothing"), 600);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("&Add"), QStringLiteral("Add word to spelling list"), 1080);
    cmdClose = button(this, "cmdClose", QStringLiteral("E&xit"), QStringLiteral("Stop and close"), 1530);
    // The "&" of each caption marks the access key to the box beside it.
    Label2->setBuddy(txtWord);
    Label3->setBuddy(txtChangeTo);
    Label1->setBuddy(lstSuggestions);
    // Mouse events over a child go to the child and not to the form, so eventFilter has to watch
    // them here.
    for (QWidget *w : {static_cast<QWidget *>(lstSuggestions), static_cast<QWidget *>(txtWord),
                       static_cast<QWidget *>(txtChangeTo), static_cast<QWidget *>(cmdChange),
                       static_cast<QWidget *>(cmdIgnore), static_cast<QWidget *>(cmdAdd),
                       static_cast<QWidget *>(cmdClose)})
        w->installEventFilter(this);

    connect(cmdChange, &ClikpadButton::Click, this, &frmSpellCheck::cmdChange_Click);
    connect(cmdIgnore, &ClikpadButton::Click, this, &frmSpellCheck::Ignore);
    connect(cmdAdd, &ClikpadButton::Click, this, &frmSpellCheck::cmdAdd_Click);
    connect(cmdClose, &ClikpadButton::Click, this, &QWidget::close);
    connect(lstSuggestions, &ListBox::Click, this, &frmSpellCheck::lstSuggestions_Click);
    connect(txtChangeTo, &TextBox::Change, this, &frmSpellCheck::txtChangeTo_Change);
    connect(txtWord, &TextBox::Change, this, &frmSpellCheck::txtWord_Change);

    // Form_Load
    SetPosition();
    bool flip = false;
    GradObj(this, flip);
    FormStartSettings();
}

// Starts a new search at the caret. m_wrapEnd keeps the last position before the caret for the
// second pass; with the caret at 0 it becomes -1, which means no second pass. A window already on
// screen stays where the user has put it.
void frmSpellCheck::SpellCheck(RichTextBox *box)
{
    m_box = box;
    if (!isVisible())
        placeBeside(box);
    m_wrapEnd = box->SelStart() - 1;
    m_passEnd = -1;
    Ignore();
}

// Goes on from the end of the selection, and so serves as the first step, as the Ignore button and
// as the step after Change or Add. m_passEnd is passed by reference: the first call turns -1 into
// the text length, and later calls keep that limit.
void frmSpellCheck::Ignore()
{
    if (!m_box)
        return;
    long start = m_box->SelStart() + m_box->SelLength();
    if (FindNextMisspelling(start, m_passEnd)) {
        txtWord->setText(m_box->SelText());
        return;
    }
    // The first pass skips a word the caret stands inside, and this pass picks it up since it
    // starts before the caret. Setting m_wrapEnd to -1 makes the wrap happen once; otherwise the
    // search would never complete.
    if (m_wrapEnd != -1) {
        m_box->setSelStart(0);
        m_box->setSelLength(0);
        m_passEnd = m_wrapEnd;
        m_wrapEnd = -1;
        start = 0;
        if (FindNextMisspelling(start, m_passEnd))
            return;
    }
    CompleteCheck();
}

// Positions count from 0, and a word is checked if it starts at or before end. In "teh cat" the
// divider after "teh" is at 3, so n is 3 and the next start is 0 + 3 + 1 = 4. Two dividers in a
// row give n = 0, an empty span, and the search moves on by one.
bool frmSpellCheck::FindNextMisspelling(long &start, long &end)
{
    try {
        // The box builds its text on each call: read it once for the pass.
        const QString text = m_box->Text();
        const bool hasBreak = text.contains(kCrLf);
        if (end == -1)
            end = text.size();
        // Moves past the divider that ends the current word. With "teh" selected in "teh cat",
        // start is 3 and becomes 4. With the caret just before a word, the divider in front of it
        // is found instead, so that word is still checked.
        if (start != 0) {
            const long d = nextDivider(text, start, hasBreak);
            // nextDivider returns one more than the text length when no divider follows, which is
            // no valid caret position.
            m_box->setSelStart(static_cast<int>(std::min<long>(d, text.size())));
            m_box->setSelLength(0);
            start = d + 1;
        }
        while (start <= end) {
            const long n = nextDivider(text, start + 1, hasBreak) - start;
            const QString span = text.mid(start, std::max<long>(n, 0));
            const QString word = span.contains(u'\r') ? QString() : trimBlanks(span);
            // Val reads leading digits, so "12th" gives 12 and is passed over. The call to
            // nextDivider above has already set m_sentence for this word, which stopAt relies on.
            if (!word.isEmpty() && n > 0 && Val(span) == 0 && stopAt(start, n, span, word))
                return true;
            start = start + n + 1;
        }
        return false;
    } catch (const AppError &e) {
        // After an error the result is the same as for a finished pass, so Ignore goes on to the
        // second pass or completes the check. Error 94 is passed over without a message.
        if (e.number() != 94)
            showError("Err ", e);
        return false;
    }
}

// Spelling is judged first, so the check for a capital sees only words the list accepts. Returns
// true with the word selected and the form shown, or false with box and form untouched.
bool frmSpellCheck::stopAt(long start, long n, const QString &span, const QString &word)
{
    const auto select = [&] {
        m_box->setSelStart(static_cast<int>(start));
        // For the last word of the text n is one more than the characters left, so the span's own
        // size limits the selection.
        m_box->setSelLength(static_cast<int>(std::min<long>(n, span.size())));
    };
    if (!IsCorrectWord(word)) {
        select();
        // ListAlternates gets its word from the selection, so select() has to come first.
        ListAlternates(m_box->SelText());
        cmdAdd->setVisible(true);
        show();
        return true;
    }
    const QChar first = span.at(0);
    if ((start == 0 || m_sentence) && first.toUpper() != first) {
        select();
        txtWord->setText(span);
        lstSuggestions->Clear();
        // An earlier word without suggestions may have left the list disabled.
        lstSuggestions->setEnabled(true);
        lstSuggestions->AddItem(properCase(span));
        lstSuggestions->setListIndex(0);
        // The word is already in the list and lacks only its capital, so there is nothing to add.
        cmdAdd->setVisible(false);
        show();
        return true;
    }
    return false;
}

// Also moves the sentence state on, as nextDivider does, so a call in the middle of a search
// affects how the next word is judged.
long frmSpellCheck::getNextWordDivider(const QString &strText, long lStartPos)
{
    return nextDivider(strText, lStartPos, strText.contains(kCrLf));
}

// Takes a position counted from 1 and returns the divider's index counted from 0, or length + 1 if
// none follows. "don't go" from 1 gives 5, as the apostrophe stands between letters. Each call
// also updates the sentence state, so calls must follow the order of the text.
long frmSpellCheck::nextDivider(const QString &text, long startPos, bool textHasBreak)
{
    const long len = text.size();
    // Positions count from 1 here; at(i) is the character at i.
    const auto at = [&](long i) { return i >= 1 && i <= len ? codePointAt(text, i - 1) : char32_t(0); };
    long i = std::max<long>(startPos, 1);
    while (i <= len) {
        const char32_t c = at(i);
        if (isWordChar(c)) {
            ++i;
            continue;
        }
        if (i > 1 && c == U'\'' && inAtoz(at(i - 1)) && inAtoz(at(i + 1))) {
            ++i;
            continue;
        }
        // Takes the period, the letter and the second period in one step: in "e.g. so" i goes from
        // 2 to 5, and the word is "e.g." with its last period. These periods never reach
        // updateSentenceState and so end no sentence.
        if (i > 1 && c == U'.' && inAtoz(at(i - 1)) && inAtoz(at(i + 1)) && at(i + 2) == U'.') {
            i += 3;
            continue;
        }
        updateSentenceState(text, i, textHasBreak);
        return i - 1;
    }
    // The last word, which no divider ends, gets its sentence state at the end.
    updateSentenceState(text, len + 1, textHasBreak);
    return len + 1;
}

// Called with the divider that ends a word, counted from 1, while m_lastDividerPos still holds the
// one before it. In "end. the cat" the period at 4 sets m_lastDividerWasPeriod, the blank at 5
// turns that into m_sentence, and the blank at 9 finds ". " before "the" and keeps it. The next
// divider clears it, so "cat" may be lower case.
void frmSpellCheck::updateSentenceState(const QString &text, long i, bool textHasBreak)
{
    if (textHasBreak)
        m_sentence = true;
    const long last = m_lastDividerPos;
    // last counts from 1, so last - 1 is the previous divider itself and last - 2 the character
    // before it.
    const bool afterPeriodBlank = last > 1 && last <= text.size() && text.at(last - 2) == u'.'
                                  && text.at(last - 1) == u' ';
    if (!afterPeriodBlank)
        m_sentence = false;
    if (m_lastDividerWasPeriod) {
        m_sentence = true;
        m_lastDividerWasPeriod = false;
    }
    if (i <= text.size() && text.at(i - 1) == u'.')
        m_lastDividerWasPeriod = true;
    // Must come last, since the tests above need the previous divider's position.
    m_lastDividerPos = i;
}

// Looks only in the bucket of words that share the SoundCode of the word. An error counts as not
// correct, so the search stops at the word.
bool frmSpellCheck::IsCorrectWord(const QString &sWord)
{
    try {
        const QString word = trimBlanks(sWord);
        if (word.isEmpty())
            return false;
        if (IsNumeric(word))
            return true;
        const QStringList *bucket = gWordIndex->GetCodeNode(SoundCode(word));
        if (!bucket)
            return false;
        const QString lower = modSpellMain::lowerCased(word);
        for (const QString &entry : *bucket) {
            // An entry that starts with a capital or a character without case must match exactly:
            // "Paris" does not accept "paris", while "cat" accepts "Cat" and "CAT".
            const bool exactOnly = entry.isEmpty() || entry.at(0).toUpper() == entry.at(0);
            if (exactOnly ? entry == word : modSpellMain::lowerCased(entry) == lower)
                return true;
        }
        return false;
    } catch (const AppError &e) {
        showError("Err b", e);
        return false;
    }
}

// Returns false only when the word is refused; a word already present counts as success. A new
// word goes into gWordIndex, where later lookups of this run find it, and into gAddedWords, with
// bDictChanged set to mark the change.
bool frmSpellCheck::AddItem(const QString &strWord, bool)
{
    // A word the list's encoding cannot hold is refused whole, never
    // written with "?" for its letters: the encoding the word is appended
    // in, as the run read the list (UTF-8 and UTF-16 without a mark too).
    const TextEncoding::Kind kind = EncodedFile::kindOfReading(gDictionaryPath);
    if (!TextEncoding::holds(strWord, kind)) {
        MsgBox(QStringLiteral("\"%1\" cannot be added to the word list: the list is %2 text, which has no "
                              "\"%3\".\r\nThe list is left as it is; saved as UTF-8 or UTF-16 by an editor, it "
                              "takes words of any script.")
                   .arg(strWord, TextEncoding::name(kind), firstNotHeld(strWord, kind)),
               MsgBoxStyle::vbExclamation, App::Title());
        return false;
    }
    const QString code = SoundCode(strWord);
    if (const QStringList *bucket = gWordIndex->GetCodeNode(code); bucket && bucket->contains(strWord)) {
        MsgBox(QStringLiteral("That item already exists"), MsgBoxStyle::vbOKOnly, App::Title());
        return true;
    }
    gWordIndex->Add(code, strWord);
    gAddedWords.append(strWord);
    bDictChanged = true;
    return true;
}

// Fills the form with the bucket of words that share the word's SoundCode. Returns false if there
// is nothing to choose from, and the list is then disabled where it shows a message instead of
// words.
bool frmSpellCheck::ListAlternates(const QString &sWord)
{
    try {
        if (sWord.isEmpty() || sWord.contains(kCrLf))
            return false;
        txtWord->setText(sWord);
        const QString w = modSpellMain::lowerCased(trimBlanks(sWord));
        if (w.isEmpty())
            return false;
        lstSuggestions->Clear();
        if (gWordListMissing) {
            lstSuggestions->AddItem(QStringLiteral("Dictionary not found"));
            lstSuggestions->setEnabled(false);
            return false;
        }
        const QStringList *bucket = gWordIndex->GetCodeNode(SoundCode(w));
        if (!bucket) {
            lstSuggestions->AddItem(QStringLiteral("No Suggestions"));
            txtChangeTo->setText(txtWord->Text());
            lstSuggestions->setEnabled(false);
            return false;
        }
        lstSuggestions->setEnabled(true);
        int choice = -1;
        qsizetype best = 0;
        for (const QString &entry : *bucket) {
            // The same word in another case is the one sensible answer, so it replaces whatever
            // was listed before it: for "paris" only "Paris" is offered.
            if (modSpellMain::lowerCased(entry) == w) {
                lstSuggestions->Clear();
                lstSuggestions->AddItem(entry);
                choice = 0;
                break;
            }
            lstSuggestions->AddItem(entry);
            // Preselects the entry with the longest common beginning. For "teh", "tea" shares two
            // letters and "the" one, so "tea" wins. On a tie the earlier entry stays, and if no
            // entry shares the first letter none is selected.
            qsizetype common = 0;
            const qsizetype shorter = std::min(entry.size(), w.size());
            while (common < shorter && entry.at(common) == w.at(common))
                ++common;
            if (common > best) {
                best = common;
                choice = lstSuggestions->ListCount() - 1;
            }
        }
        if (choice >= 0)
            lstSuggestions->setListIndex(choice);
        else
            txtChangeTo->setText(txtWord->Text());
        return true;
    } catch (const AppError &e) {
        showError("Err a", e);
        return false;
    }
}

// Hides the form before the message so that it does not stand beside it. Qt sends a close event to
// a hidden window too, so close() still runs closeEvent, with its signal and the saving of the
// position.
void frmSpellCheck::CompleteCheck()
{
    hide();
    emit CompleteSpellCheck();
    MsgBox(QStringLiteral("Spell check complete"), MsgBoxStyle::vbInformation, windowTitle());
    close();
}

void frmSpellCheck::cmdChange_Click()
{
    if (!m_box)
        return;
    bool cancel = false;
    // A handler answers by setting cancel, which is read as soon as emit returns, so it must be
    // connected directly; a queued one would answer too late.
    emit BeforeChange(cancel);
    if (cancel)
        return;
    // The user may have edited the text meanwhile: only the word stopped at
    // is replaced.
    if (m_box->SelText() == txtWord->Text()) {
        const QString replacement = txtChangeTo->Text();
        m_box->setSelText(replacement);
        // Puts the caret back before the new word, so Ignore checks the replacement as well and
        // stops again if it is not in the list.
        m_box->setSelStart(std::max(0, m_box->SelStart() - static_cast<int>(replacement.size())));
        m_box->setSelLength(0);
    }
    Ignore();
}

void frmSpellCheck::cmdAdd_Click()
{
    bool cancel = false;
    emit BeforeAdd(cancel);
    if (cancel)
        return;
    // The search goes on whether or not the word was taken.
    AddItem(txtWord->Text(), true);
    Ignore();
}

void frmSpellCheck::lstSuggestions_Click()
{
    if (!m_updating && lstSuggestions->ListIndex() >= 0)
        txtChangeTo->setText(lstSuggestions->Text());
}

// Follows the typing by selecting the first entry that begins with it, ignoring case; no match
// clears the selection. While m_updating is set, lstSuggestions_Click does not copy the entry over
// what the user is typing.
void frmSpellCheck::txtChangeTo_Change()
{
    if (m_updating)
        return;
    m_updating = true;
    const QString typed = modSpellMain::lowerCased(txtChangeTo->Text());
    int found = -1;
    for (int i = 0; i < lstSuggestions->ListCount() && found < 0; ++i)
        if (modSpellMain::lowerCased(lstSuggestions->List(i)).startsWith(typed))
            found = i;
    lstSuggestions->setListIndex(found);
    m_updating = false;
}

void frmSpellCheck::txtWord_Change()
{
    if (txtWord->Text().contains(kCrLf))
        Ignore();
}

// Brings the window flag in line with gSpellShowOnTop. It runs on every mouse move over the form,
// so it returns at once when nothing has changed.
void frmSpellCheck::SetPosition()
{
    const bool onTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (onTop == gSpellShowOnTop)
        return;
    // Changing a window flag hides the window in Qt, so one that was visible has to be shown
    // again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, gSpellShowOnTop);
    if (shown)
        show();
}

void frmSpellCheck::FormStartSettings()
{
    const QPoint p = ModIniSettings::LoadSpellCheckPosition();
    PlaceForm(this, QPoint(twipsToPixels(p.x()), twipsToPixels(p.y())));
}

// Right of the text where the screen has room, else left of it, else over
// its lower right corner; always whole on the work area.
void frmSpellCheck::placeBeside(const QWidget *box)
{
    if (!box || !box->isVisible())
        return;
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    const QRect text(box->mapToGlobal(QPoint(0, 0)), box->size());
    // Before its first show the window's frame is not known yet: the frame
    // of the text's own window is the best guess of its size.
    const QWidget *writer = box->window();
    const QSize frame = writer->frameGeometry().size() - writer->geometry().size();
    const QSize own = frameGeometry().size().expandedTo(size() + frame);
    QPoint at(text.right() + 1, text.top());
    // QRect::right() is the last pixel inside, hence the + 1. With an area of 0 to 1919 and a
    // window 380 wide, a text ending at 1800 gives 1801 + 380 = 2181, more than 1920, so the left
    // side is tried.
    if (at.x() + own.width() > area.right() + 1)
        at.setX(text.left() - own.width());
    if (at.x() < area.left())
        at = QPoint(text.right() - own.width(), text.bottom() - own.height());
    // std::clamp needs a lower bound no greater than the upper one; the max keeps that true for a
    // window larger than the work area, which then starts at its left or top edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - own.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - own.height())));
    PlaceForm(this, at);
}

// Stores the position in twips, the unit FormStartSettings converts back from.
void frmSpellCheck::FormUnloadSettings()
{
    ModIniSettings::SaveSpellCheckPosition(QPoint(pixelsToTwips(x()), pixelsToTwips(y())));
}

void frmSpellCheck::closeEvent(QCloseEvent *event)
{
    hide();
    emit BeforeSave();
    event->accept();
    FormUnloadSettings();
}

void frmSpellCheck::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handling of Escape hides the dialog without a close event, which would
        // skip BeforeSave and the saving of the position.
        close();
        return;
    }
    // Only Ctrl alone counts; with Shift or Alt added the key goes on to QDialog. Keys the focused
    // box handles itself do not arrive here.
    if (event->modifiers() == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C: cmdChange_Click(); return;
        case Qt::Key_I: Ignore(); return;
        case Qt::Key_A: cmdAdd_Click(); return;
        case Qt::Key_X: close(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}

void frmSpellCheck::mouseMoveEvent(QMouseEvent *event)
{
    gSpellShowOnTop = true;
    SetPosition();
    QDialog::mouseMoveEvent(event);
}

// Only watches: the event always goes on to the child. Moving over the list asks for the window to
// stay on top, while the other children just apply the current setting.
bool frmSpellCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == lstSuggestions)
            gSpellShowOnTop = true;
        SetPosition();
    }
    return QDialog::eventFilter(watched, event);
}
