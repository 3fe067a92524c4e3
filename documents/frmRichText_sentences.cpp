// The sentence library: Sentences.dat, its Edit and Insert modes and the
// rules that place a picked sentence.
#include "editor/frmRichText.h"

#include "platform/files/EncodedFile.h"
#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "documents/LibraryText.h"
#include "estimate/GridClipFile.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/listcollation.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbstring.h"
#include "platform/system/msgbox.h"
#include "ui/frmMessButtons.h"

#include <QDir>
#include <QTimer>

#include <algorithm>

using namespace LibraryText;
using namespace MsgBoxStyle;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMarker = QStringLiteral("#paragraph_marker");

// The setting is tested first, so with automatic flash copies off no search for a stick is made at
// all.
void flashCopy()
{
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QStringLiteral("Sentences.dat"));
}

// Swallows AppError alone; another kind of exception still passes through. Callers wrap one step
// per call, so a step that fails does not keep the next from running.
template <class F> void ignoringFailures(F step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

// The list drops down again once the pick that placed the sentence is over.
void dropDownLater(ComboBox *list)
{
    // A zero timer runs once control is back in the event loop, after the click handler has
    // removed the entry. The list is the timer's context object, so Qt drops the call if the list
    // is destroyed first; it may also have been hidden by then, hence the test.
    QTimer::singleShot(0, list, [list] {
        if (list->isVisible())
            list->showPopup();
    });
}

// The entry that is picked for a rename or a delete: the remembered place
// when it still holds the remembered text, else the entry with that text.
int pickedEntry(const ComboBox *list, int index, const QString &text)
{
    // The place goes first because the same text can stand in the list twice, and the one picked
    // is meant. If entry 3 was picked and another text stands at 3 now, the search below takes the
    // first entry with the picked text; -1 tells the caller to change nothing.
    if (index >= 0 && index < list->ListCount() && list->List(index) == text)
        return index;
    for (int i = 0; i < list->ListCount(); ++i) {
        if (list->List(i) == text)
            return i;
    }
    return -1;
}

} // namespace

// Reads the file and also leaves behind what a later save depends on: the encoding, whether the
// bytes were clean and the encoding sure, and the contents and version that WriteRecord merges
// with and hands to the rewrite. A missing file gives an empty list with nothing to ask about; a
// read that fails throws to the caller.
QStringList frmRichText::sentenceLines()
{
    if (RegularFile::kindOf(mSentencesPath) == RegularFile::Kind::Missing) {
        m_sentencesUnreadable = false;
        m_sentencesEncoding = SentencesFile::Encoding::CodePage;
        m_sentencesClean = true;
        m_sentencesSure = true;
        m_sentencesRead = {};
        m_sentencesRead.version = EncodedFile::versionOf(mSentencesPath);
        Combo1->setCodePageOnly(true);
        return {};
    }
    // Set before the read and cleared after it, so a read that throws leaves it on. WriteRecord
    // then refuses to write the list on show over a file nobody has seen.
    m_sentencesUnreadable = true;
    SentencesFile::Contents contents = SentencesFile::read(mSentencesPath);
    m_sentencesUnreadable = false;
    m_sentencesEncoding = contents.encoding;
    // A list this run already saved after a Yes is not asked about again.
    if (EncodedFile::agreed(mSentencesPath))
        contents.clean = contents.sure = true;
    m_sentencesClean = contents.clean;
    m_sentencesSure = contents.sure;
    // Copied while the lines are still in contents, since the return below moves them out;
    // WriteRecord needs them for its merge.
    m_sentencesRead = contents;
    // A list in Unicode takes any letter; one in the code page only its own.
    Combo1->setCodePageOnly(contents.encoding == SentencesFile::Encoding::CodePage);
    // Doubt about the encoding is told before stray bytes, and one notice is enough: with the
    // encoding unsure, which bytes are wrong is not settled either.
    if (!contents.sure)
        GridClipFile::tellDamaged(
            mSentencesPath, QStringLiteral("sentence list"),
            EncodedFile::doubtOf(contents.encoding),
            QStringLiteral("It shows as its most likely reading; saving the list asks first."),
            QStringLiteral("Public Sub ReloadCombo1()"));
    else if (!contents.clean)
        GridClipFile::tellDamaged(
            mSentencesPath, QStringLiteral("sentence list"),
            QStringLiteral("it holds bytes that are no %1 text").arg(TextEncoding::name(contents.encoding)),
            QStringLiteral("Each shows as the sign \uFFFD; saving the list asks first."),
            QStringLiteral("Public Sub ReloadCombo1()"));
    // A member of a local object is not moved on return by itself; without the move the whole list
    // would be copied.
    return std::move(contents.lines);
}

// The list is emptied before the file is read, so a read that throws leaves it empty and makes no
// flash copy. Callers decide what becomes of the exception: RefreshCombo1 drops it, ReloadCombo1
// reports it.
void frmRichText::readSentences(bool copyToFlash)
{
    Combo1->Clear();
    Combo1->setText(QString());
    const QStringList lines = sentenceLines();
    // Sorted here and appended in order: each entry put into its place in
    // the list moves every entry after it, which grows with the square of
    // the file. The sort is stable, as the list's own placing is.
    QList<std::pair<listcollation::Key, qsizetype>> order;
    order.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Empty lines give no entry, but the number kept is the place in the file. Lines "b", "",
        // "a" give the pairs b/0 and a/2, and the sort then puts 2 before 0.
        if (!lines.at(i).isEmpty())
            order.append({listcollation::key(lines.at(i)), i});
    }
    // A list that is not sorted keeps the order of the file.
    if (Combo1->Sorted())
        std::stable_sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
            return listcollation::compare(a.first, b.first) < 0;
        });
    for (const auto &entry : std::as_const(order))
        Combo1->AddItem(lines.at(entry.second), Combo1->ListCount());
    if (copyToFlash)
        flashCopy();
}

// Runs after a successful save as well, where it brings the list back in line with the file and
// selects the sentence just saved. A read failure is passed over in silence here.
void frmRichText::RefreshCombo1()
{
    ignoringFailures([&] { readSentences(true); });
    const QString saved = mLastSavedSentence;
    // Cleared before the search, so that a sentence is selected after the save that stored it and
    // not again at some later refresh.
    mLastSavedSentence.clear();
    if (saved.isEmpty())
        return;
    for (int i = 0; i < Combo1->ListCount(); ++i) {
        if (Combo1->List(i) == saved) {
            Combo1->setListIndex(i);
            return;
        }
    }
}

// The same read as in RefreshCombo1, but a failure is reported and logged, nothing is selected and
// no flash copy is made.
void frmRichText::ReloadCombo1()
{
    // A missing file is an empty list, as at load.
    try {
        readSentences(false);
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Public Sub ReloadCombo1()");
        ReportError(gSystemInfoText, QStringLiteral("frmRichText"), heading, 0, e.number(), e.description());
        LogError(e.number(), e.description(), heading, 0);
    }
}

void frmRichText::Option1_Click(int Index)
{
    if (Index == 0) {
        mEditMode = true;
        cmdSaveWords->setEnabled(true);
        Combo1->setText(QString());
        // In Insert mode placed sentences leave the list, and a save takes its lines from the
        // list. Editing therefore starts from the file again, or those sentences would be missing
        // from what is saved.
        ReloadCombo1();
    } else {
        mEditMode = false;
        Combo1->setText(QString());
    }
}

void frmRichText::Combo1_Click()
{
    if (mEditMode) {
        // The user goes on to type over this text, so the original is kept together with its
        // place. cmdSaveWords_Click needs both to know which entry a rename or a delete is for.
        mEditSentence = Combo1->Text();
        mEditIndex = Combo1->ListIndex();
        return;
    }
    if (Combo1->ListIndex() >= 0)
        AddSentenceToCombo();
}

// Chooses where a picked sentence goes, and the order of the tests matters: the cursor option wins
// over everything, then an empty text, then an open document, and what is left goes to the end of
// the text. A sentence put at the cursor stays in the list; on the other ways it is removed, so it
// is not offered twice.
void frmRichText::AddSentenceToCombo()
{
    const QString sentence = Combo1->List(Combo1->ListIndex());
    if (ckAddToCursor->Value() == 1) {
        // Asked before the insertion replaces the selection. No single answer, as with a partly
        // underlined selection, counts as not underlined.
        const bool underlined = myrtf1->SelUnderline().value_or(false);
        myrtf1->setSelText(sentence);
        if (underlined)
            myrtf1->setSelUnderline(true);
        else
            gParagraphsChanged = true;
        return;
    }
    cmdRefresh->setEnabled(true);
    if (myrtf1->Text().isEmpty()) {
        addSentenceToBlankmyrtf();
        return;
    }
    if (gDocumentOpen) {
        PlaceSentenceAtPos();
        return;
    }
    AddSentencesToRTf();
    if (gDocTextChanged)
        gDocChanged = true;
    ApplyAttributes();
    // Removed after the placing, because AddSentencesToRTf takes the sentence from the combo box's
    // own text.
    Combo1->RemoveItem(Combo1->ListIndex());
    dropDownLater(Combo1);
}

void frmRichText::addSentenceToBlankmyrtf()
{
    const QString sentence = Combo1->List(Combo1->ListIndex());
    if (!mBlankSentencePlaced) {
        myrtf1->setSelStart(0);
        myrtf1->setSelText(sentence);
    } else {
        myrtf1->setSelText(kCrLf + sentence);
    }
    mBlankSentencePlaced = true;
    Combo1->RemoveItem(Combo1->ListIndex());
    dropDownLater(Combo1);
    gParagraphsChanged = true;
}

// Keeps mSentencePos just behind the last sentence placed, so that one pick follows another
// wherever the cursor is. With the marker at 40, a sentence of 10 characters moves it to 50; the
// next, of 20 characters with an indent of 4, adds 2 + 4 + 20 and moves it to 76.
void frmRichText::PlaceSentenceAtPos()
{
    const QString sentence = Combo1->List(Combo1->ListIndex());
    const int length = int(myrtf1->Text().size());
    bool first = false;
    if (gParagraphInserted == 0 && !gParagraphMarkerUsed) {
        // Before any paragraph the sentence takes the marker's place, or
        // goes to the end; the user's selection is left alone.
        const QString text = myrtf1->Text();
        const int at = myrtf1->Find(kMarker, 0, -1, RichTextBox::rtfWholeWord | RichTextBox::rtfNoHighlight);
        if (at >= 0) {
            const Line l = lines(text)[lineOf(text, at)];
            // The blanks before the marker stay in the text and indent the first sentence, which
            // is why that one is placed bare. Later sentences start lines of their own and need
            // the same number of blanks added. Taken before the marker is deleted, while the line
            // positions still fit the text.
            mParagraphIndent = leadingBlanks(text.mid(l.start, l.length));
            myrtf1->setSelStart(at);
            myrtf1->setSelLength(int(kMarker.size()));
            myrtf1->setSelText(QString());
            mSentencePos = at;
            first = true;
        } else {
            // Without a marker, first stays false, so the sentence starts on a new line after the
            // existing text.
            mParagraphIndent = 0;
            mSentencePos = length;
        }
        // Set with or without a marker found, so the next pick goes on from mSentencePos instead
        // of searching again.
        gParagraphMarkerUsed = true;
    }
    // The text may have been shortened since the last pick, which would leave the remembered
    // position beyond its end.
    mSentencePos = std::clamp(mSentencePos, 0, int(myrtf1->Text().size()));
    myrtf1->setSelStart(mSentencePos);
    myrtf1->setSelLength(0);
    const QString placed = first ? sentence : kCrLf + QString(mParagraphIndent, u' ') + sentence;
    myrtf1->setSelText(placed);
    mSentencePos += int(placed.size());
    Combo1->RemoveItem(Combo1->ListIndex());
    dropDownLater(Combo1);
}

void frmRichText::AddSentencesToRTf()
{
    const QString sentence = Combo1->Text();
    if (sentence.isEmpty())
        return;
    const QString text = myrtf1->Text();
    if (!text.isEmpty()) {
        // One closing line break is taken off because the insertion brings its own. "A\r\n" and
        // "B" thus become "A\r\nB" and not two lines with an empty one between; of two closing
        // breaks, one stays.
        if (text.endsWith(kCrLf)) {
            myrtf1->setSelStart(int(text.size()) - 2);
            myrtf1->setSelLength(2);
            myrtf1->setSelText(QString());
        }
        // The length is asked for again, as the deletion above may have made the text two
        // characters shorter.
        myrtf1->setSelStart(int(myrtf1->Text().size()));
        myrtf1->setSelLength(0);
        myrtf1->setSelText(kCrLf + sentence);
    } else {
        // Font and size come from the toolbar boxes, whose text may be no usable value; the
        // sentence goes in even if either is refused.
        ignoringFailures([&] { myrtf1->setSelFontSize(cboSize->Text().toDouble()); });
        ignoringFailures([&] { myrtf1->setSelFontName(cboFont->Text()); });
        myrtf1->setSelText(sentence);
    }
    gParagraphsChanged = true;
}

void frmRichText::ApplyAttributes()
{
    // Nothing to apply until a paragraph pick or the painter has stored a format.
    const LineFormat &f = mLineFormat;
    if (f.fontName.isEmpty() && f.size <= 0)
        return;
    const QString text = myrtf1->Text();
    if (text.size() > 4)
        myrtf1->setSelStart(int(text.size()) - 5);
    const Line l = lines(text)[lineOf(text, myrtf1->SelStart())];
    myrtf1->setSelStart(l.start);
    myrtf1->setSelLength(l.length);
    // The attributes are applied one by one, so a font the control refuses does not cost the line
    // its bold or its bullet.
    ignoringFailures([&] {
        if (!f.fontName.isEmpty())
            myrtf1->setSelFontName(f.fontName);
    });
    ignoringFailures([&] {
        if (f.size > 0)
            myrtf1->setSelFontSize(f.size);
    });
    ignoringFailures([&] { myrtf1->setSelBold(f.bold); });
    ignoringFailures([&] { myrtf1->setSelItalic(f.italic); });
    ignoringFailures([&] { myrtf1->setSelUnderline(f.underline); });
    ignoringFailures([&] { myrtf1->setSelBullet(f.bullet); });
    // Indents that were not stored with the format are left as the line has them, rather than
    // overwritten with values that mean nothing.
    if (mLineFormatIndentsKnown) {
        ignoringFailures([&] { myrtf1->setSelIndent(mLineFormatLeftIndent); });
        ignoringFailures([&] { myrtf1->setSelHangingIndent(mLineFormatBulletIndent); });
    }
    myrtf1->setSelStart(0);
}

// What Save does follows from the text in the box and the entry picked before. No text with a pick
// is a delete, text without a pick is a new entry, and both together ask whether to add or to
// rename. With neither there is nothing to do.
void frmRichText::cmdSaveWords_Click()
{
    const QString text = Combo1->Text();
    const QString picked = mEditSentence;
    const int pickedIndex = mEditIndex;
    // Taken before an entry is added or removed, since write() needs the list as it was if the
    // save does not go through.
    QStringList before;
    for (int i = 0; i < Combo1->ListCount(); ++i)
        before << Combo1->List(i);
    // A file that could not be written keeps the list as the file has it,
    // and the pick, so that Save tried again does what this one meant to.
    auto write = [&] {
        // False covers more than a disk error: a No to a question and a list too large end here
        // too. After a true the list has already been reloaded, so there is nothing to put back.
        if (WriteRecord())
            return;
        Combo1->Clear();
        for (const QString &entry : before)
            Combo1->AddItem(entry);
        Combo1->setText(text);
        mEditSentence = picked;
        mEditIndex = pickedIndex;
    };
    if (!mEditMode) {
        MsgBox(QStringLiteral("To save or edit sentences select the edit option"), vbOKOnly);
        return;
    }
    if (text.isEmpty() && picked.isEmpty())
        return;
    if (text == QLatin1String("Sentences"))
        return;
    if (!text.isEmpty() && !picked.isEmpty()) {
        for (int i = 0; i < Combo1->ListCount(); ++i) {
            // With a pick the comparison ignores case and takes in the picked entry itself. Saving
            // a pick unchanged, or changed from "Paint" to "paint", ends with this message.
            if (Combo1->List(i).compare(text, Qt::CaseInsensitive) == 0) {
                MsgBox(text + QStringLiteral(" is already on your list"), vbOKOnly);
                return;
            }
        }
    }
    if (text.isEmpty()) {
        if (MsgBox(QStringLiteral("Delete ") + picked + QStringLiteral(" ?"), vbOKCancel + vbExclamation)
            != MsgBoxResult::OK)
            return;
        const int at = pickedEntry(Combo1, mEditIndex, picked);
        // A later rename must not reach whatever now stands in its place.
        mEditSentence.clear();
        mEditIndex = -1;
        if (at < 0)
            return;
        Combo1->RemoveItem(at);
        write();
        return;
    }
    if (picked.isEmpty()) {
        for (int i = 0; i < Combo1->ListCount(); ++i) {
            if (Combo1->List(i) == text) {
                MsgBox(text + QStringLiteral(" is already on your list"), vbOKOnly);
                return;
            }
        }
        Combo1->AddItem(text);
        // Set before the write, because WriteRecord itself calls RefreshCombo1, which selects this
        // sentence; a write that fails clears it again.
        mLastSavedSentence = text;
        write();
        return;
    }
    const int answer = frmMessButtons::NewMessage(
        QStringLiteral("To save ") + text + QStringLiteral(" as a new sentence item click New") + kCrLf
            + QStringLiteral("To rename ") + picked + QStringLiteral(" to ") + text
            + QStringLiteral(" , Click Rename") + kCrLf + QStringLiteral(" To Cancel, Click Cancel"),
        QStringLiteral("Save as New or Rename"), 2, 0, QString(), 0, 0, QString());
    // 1 stands for New and 2 for Rename; with another answer the list and the file stay as they
    // are.
    if (answer == 1) {
        Combo1->AddItem(text);
    } else if (answer == 2) {
        const int at = pickedEntry(Combo1, mEditIndex, picked);
        if (at < 0)
            return;
        Combo1->RemoveItem(at);
        Combo1->AddItem(text);
    } else {
        return;
    }
    mLastSavedSentence = text;
    write();
}

// Asked when the file's bytes could not all be taken at face value, since a save may not give them
// back. The wording depends on whether the encoding itself is in doubt or just some bytes in it.
// No is the default button, so a hasty Enter saves nothing.
bool frmRichText::signsAgreed()
{
    const QString why =
        m_sentencesSure
            ? QStringLiteral("It holds bytes that are no %1 text; saving writes each as the sign \uFFFD.")
                  .arg(TextEncoding::name(m_sentencesEncoding))
            : EncodedFile::doubtBeforeWrite(m_sentencesEncoding, QStringLiteral("the list"));
    const QString prompt =
        QStringLiteral("The sentence list \"%1\" cannot be saved whole. %2\r\n\r\nSave the list anyway?")
            .arg(QDir::toNativeSeparators(mSentencesPath), why);
    return MsgBox(prompt, vbYesNo + vbExclamation + vbDefaultButton2, App::Title()) == MsgBoxResult::Yes;
}

// The list is written only as large as its next read takes; past that the
// user is told by how much, and the entry is not added.
bool frmRichText::sentencesFitTheRead(const QByteArray &bytes)
{
    // A list of exactly the limit still passes; one byte more is refused.
    if (bytes.size() <= SentencesFile::kMaxBytes)
        return true;
    MsgBox(QStringLiteral("The sentence list \"%1\" was not saved: saved, it would be %L2 bytes, %L3 bytes more than "
                          "the %L4 bytes (%L5 MB) a sentence list is read from, and the list would not open again."
                          "\r\n\r\nDelete sentences you do not need, or shorten this one, and save again.")
               .arg(QDir::toNativeSeparators(mSentencesPath))
               .arg(bytes.size())
               .arg(bytes.size() - SentencesFile::kMaxBytes)
               .arg(SentencesFile::kMaxBytes)
               .arg(SentencesFile::kMaxBytes / (1024 * 1024)),
           vbOKOnly + vbExclamation, App::Title());
    return false;
}

// Writes the list and returns true once the file is stored. The other ways out return false and
// clear mLastSavedSentence, so a later refresh does not go looking for a sentence that was not
// saved. Restoring the list on show is left to the caller.
bool frmRichText::WriteRecord()
{
    QStringList lines;
    for (int i = 0; i < Combo1->ListCount(); ++i)
        lines << vbstring::Trim(Combo1->List(i));
    try {
        // The list shown is not the file's: written, it would replace it.
        if (m_sentencesUnreadable)
            Raise(ErrNo::PathFileAccess,
                  QStringLiteral("The sentence list \"%1\" could not be read, so nothing was saved over it. "
                                 "It was left unchanged.")
                      .arg(QDir::toNativeSeparators(mSentencesPath)));
        const QString text = SentencesFile::merged(m_sentencesRead, lines);
        // No leaves the file as it is, byte for byte.
        if (!m_sentencesClean && !signsAgreed()) {
            mLastSavedSentence.clear();
            return false;
        }
        // Last, right before the write: another program's change since the
        // read is asked about; Yes writes the list in the kind and line end
        // the file has now.
        const EncodedFile::Rewrite written = EncodedFile::rewrite(
            mSentencesPath, m_sentencesRead.version, m_sentencesEncoding, text, QStringLiteral("the list"),
            [&](const EncodedFile::Target &target) -> std::optional<QByteArray> {
                // Encoded here and not earlier, because the encoding and line end are those of the
                // file at the moment of writing. The size must be measured on these bytes: a
                // letter that takes one byte in the code page can take two or more in Unicode.
                // Returning nothing calls the write off.
                const QByteArray bytes = SentencesFile::encodeText(target.ended(text), target.kind);
                if (!sentencesFitTheRead(bytes))
                    return std::nullopt;
                return bytes;
            });
        if (!written.written) {
            mLastSavedSentence.clear();
            return false;
        }
        // The file now has this encoding and version. RefreshCombo1 reads them anew, but it
        // ignores a failed read, and then these values must already match what was written.
        m_sentencesEncoding = written.target.kind;
        m_sentencesRead.version = written.version;
    } catch (const AppError &e) {
        const QString heading = QStringLiteral("Public Sub WriteRecord()");
        ReportError(gSystemInfoText, QStringLiteral("frmRichText"), heading, 0, e.number(), e.description());
        LogError(e.number(), e.description(), heading, 0);
        mLastSavedSentence.clear();
        return false;
    }
    flashCopy();
    libraryNotice(QStringLiteral("Sentences updated "));
    RefreshCombo1();
    return true;
}

// Loads the selection of rtfHide into Rtb1 and strips the blanks at both ends of its lines. The
// blanks are deleted through selections, not by setting the text anew, so the formatting of the
// rest survives.
void frmRichText::getParagraphInfo()
{
    Rtb1->setTextRTF(rtfHide->SelRTF());
    const QString text = Rtb1->Text();
    const QList<Line> ls = lines(text);
    mParagraphLineCount = int(ls.size());
    // From the last line up, so the earlier positions still hold.
    for (auto it = ls.crbegin(); it != ls.crend(); ++it) {
        const QString line = text.mid(it->start, it->length);
        int trailing = 0;
        // Counts spaces; a tab ends the count and stays in the line.
        while (trailing < line.size() && line.at(line.size() - 1 - trailing) == u' ')
            ++trailing;
        if (trailing > 0) {
            // The end of the line is cut before its start, so it->start holds for both cuts. For "
            // ab " at 10, one character goes at 14 and then two at 10.
            Rtb1->setSelStart(it->start + it->length - trailing);
            Rtb1->setSelLength(trailing);
            Rtb1->setSelText(QString());
        }
        // In a line of nothing but blanks the cut above has taken everything. Counting its leading
        // blanks as well would delete the characters that follow it.
        const int leading = trailing == line.size() ? 0 : leadingBlanks(line);
        if (leading > 0) {
            Rtb1->setSelStart(it->start);
            Rtb1->setSelLength(leading);
            Rtb1->setSelText(QString());
        }
    }
    const QString trimmed = Rtb1->Text();
    Rtb1->setSelStart(0);
    // Leaves the paragraph selected without its closing line break: 30 characters that end in one
    // give a selection of 28.
    Rtb1->setSelLength(int(trimmed.size()) - (trimmed.endsWith(kCrLf) ? 2 : 0));
}
