// The paragraph library: Paragraphs.rtf, its names and its commands, and
// picking a paragraph into the editor or the estimate document.
#include "editor/frmRichText.h"

#include "app/basFlashPluggedIn.h"
#include "app/globals.h"
#include "documents/LibraryFile.h"
#include "documents/LibraryText.h"
#include "options/basAutoBackUp.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/basFadeMessagePic.h"
#include "ui/frmMessTemplate.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalBlocker>

using namespace LibraryText;
using namespace MsgBoxStyle;

namespace {

// The combo text that never names a paragraph.
const QString kReserved = QStringLiteral("Paragraphs");
// Marks the spot in an estimate document where pickIntoDocument puts the picked paragraph.
const QString kMarker = QStringLiteral("#paragraph_marker");
// Two characters in the text, which is where the steps of 2 in the position sums below come from.
const QString kCrLf = QStringLiteral("\r\n");

// Copies the library to the plugged-in drive if the option is on. Call it only after the file has
// been written, since it is the file that gets copied. A failure goes on to the caller.
void flashCopy()
{
    if (gAutoFlashDataUpdates && CheckIfFlashPluggedIn())
        SaveDataFileToFlash(QStringLiteral("Paragraphs.rtf"));
}

// Runs one step and drops an AppError from it; other exceptions pass through. What follows the
// failing line inside the step is skipped, but the caller goes on, so a pick still reaches the
// lines that show the editor again.
template <class F> void ignoringFailures(F step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

// A start that falls between CR and LF is moved by the box; the length is
// taken from where the start landed.
void selectRange(RichTextBox *box, int start, int end)
{
    box->setSelStart(start);
    // With end 10 and a start that landed on 6 the length is 4; a start past the end gives an
    // empty selection, not a negative length.
    box->setSelLength(std::max(0, end - box->SelStart()));
}

// True for an empty name as well. Only the blank counts, so a name holding a tab is a name.
bool onlyBlanks(const QString &s)
{
    for (QChar c : s) {
        if (c != u' ')
            return false;
    }
    return true;
}

// The entry whose name equals text without regard to case, other than skip.
int sameName(const ComboBox *list, const QString &text, int skip = -1)
{
    // Skipping an entry lets it be renamed to its own name in other letter case without clashing
    // with itself.
    for (int i = 0; i < list->ListCount(); ++i) {
        if (i != skip && list->List(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Shortens a selection that ends with line breaks.
void dropTrailingBreaks(RichTextBox *box)
{
    // Only the selection shrinks, the text stays. "a" with two breaks goes from length 5 to 3 to
    // 1.
    while (box->SelLength() >= 2 && box->SelText().endsWith(kCrLf))
        box->setSelLength(box->SelLength() - 2);
}

// Reports mouse moves of the widget it is installed on without taking them away.
class MouseMoveWatch : public QObject {
public:
    MouseMoveWatch(QObject *parent, std::function<void(QMouseEvent *)> onMove)
        : QObject(parent), m_onMove(std::move(onMove))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            m_onMove(static_cast<QMouseEvent *>(event));
        // The base class filters nothing out, so the widget still gets the event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMouseEvent *)> m_onMove;
};

} // namespace

// Wires the library controls once. A second round of connections would run each handler twice per
// click.
void frmRichText::connectLibraries()
{
    if (m_librariesConnected)
        return;
    m_librariesConnected = true;
    // While a notice is up the window still answers; the panel waits for it.
    auto unlessNotice = [this](auto handler) {
        // The flag is read when the click comes, not when it is connected. A click during a notice
        // is dropped, not kept for later.
        return [this, handler] {
            if (!m_libraryNoticeUp)
                handler();
        };
    };
    connect(cboProposal, &ComboBox::Click, this, unlessNotice([this] { cboProposal_Click(); }));
    connect(cmdSave, &ClikpadButton::Click, this, unlessNotice([this] { cmdSave_Click(); }));
    connect(Combo1, &ComboBox::Click, this, unlessNotice([this] { Combo1_Click(); }));
    // The index is captured by value, so each button reports its own.
    for (int i = 0; i < Option1.size(); ++i)
        connect(Option1[i], &OptionButton::Click, this, unlessNotice([this, i] { Option1_Click(i); }));
    connect(cmdSaveWords, &ClikpadButton::Click, this, unlessNotice([this] { cmdSaveWords_Click(); }));
    Combo1->setSorted(true);
    // The sentence library is 8-bit text.
    Combo1->setCodePageOnly(true);

    // Without tracking, Qt reports moves only while a button is held, and the balloon tip would
    // stay up under a moving pointer.
    centralWidget()->setMouseTracking(true);
    centralWidget()->installEventFilter(new MouseMoveWatch(this, [this](QMouseEvent *e) {
        // Turns pixels into twips at 15 to the pixel: 20 pixels become 300.
        Form_MouseMove(int(e->buttons()), 0, e->position().x() * 15, e->position().y() * 15);
    }));
}

// Shows a notice and holds back the library's clicks meanwhile. A notice that fails with an
// AppError is ignored, so the flag is cleared then too and the controls do not stay dead.
void frmRichText::libraryNotice(const QString &message)
{
    m_libraryNoticeUp = true;
    ignoringFailures([&] { ShowNoticePicture(this, picBtmMsg, message, true); });
    m_libraryNoticeUp = false;
}

// Writes rtfHide to the file. Callers change rtfHide first and pass its bytes from before the
// change. True means the file holds the change; with false rtfHide is back at those bytes and the
// user has been told or has declined, so callers just stop.
bool frmRichText::writeParagraphLibrary(const QByteArray &restore)
{
    try {
        // A library that could not be read is kept for the user to restore.
        if (m_libraryUnreadable) {
            rtfHide->setTextRTFBytes(restore);
            LibraryFile::tellUnreadable(mParagraphsPath, QStringLiteral("paragraph library"),
                                        QStringLiteral("Public Sub formerFormLoad()"));
            return false;
        }
        const std::optional<EncodedFile::Version> written =
            LibraryFile::save(rtfHide, mParagraphsPath, m_paragraphsVersion, QStringLiteral("the paragraph library"));
        // No to writing over another program's change: the library in
        // memory follows the file, the paragraph stays in the editor.
        if (!written) {
            rtfHide->setTextRTFBytes(restore);
            return false;
        }
        // The next save is checked against this version. With the old one kept, the program's own
        // write would look like another program's change.
        m_paragraphsVersion = *written;
        return true;
    } catch (const AppError &e) {
        // The file keeps its last good copy; the library in memory follows it.
        rtfHide->setTextRTFBytes(restore);
        MsgBox(QStringLiteral("Error: %1\r\n%2\r\nThe paragraph library %3 was not changed.")
                   .arg(e.number())
                   .arg(e.description(), QFileInfo(mParagraphsPath).fileName()),
               vbCritical);
        return false;
    }
}

// Adds the names to the combo in the order of the library. That order is relied on everywhere:
// entry k's section lies between the markers of entries k - 1 and k. The combo is not cleared
// here, so callers do that first. Names given to unnamed sections are set in rtfHide only and
// reach the file with the next save.
void frmRichText::LoadcboProposal()
{
    const QList<Marker> found = markers(rtfHide->Text());
    QStringList taken;
    // Folded, because names are compared without regard to letter case.
    for (const Marker &m : found)
        taken << m.name.toCaseFolded();
    QStringList names;
    QList<std::pair<Marker, QString>> unnamed;
    // Never set back, so the names made here differ from each other too. With "Section 0" already
    // in use, two unnamed sections become "Section 1" and "Section 2".
    int counter = 0;
    for (const Marker &m : found) {
        if (!onlyBlanks(m.name)) {
            names << m.name;
            continue;
        }
        // A number that a named section already carries is passed over.
        QString name;
        do
            name = QStringLiteral("Section ") + QString::number(counter++);
        while (taken.contains(name.toCaseFolded()));
        unnamed.append({m, name});
        names << name;
    }
    // From the end, so that the earlier positions still hold.
    for (auto it = unnamed.crbegin(); it != unnamed.crend(); ++it) {
        selectRange(rtfHide, it->first.position, it->first.position + it->first.length);
        rtfHide->setSelText(markerText(it->second));
    }
    for (const QString &name : names)
        cboProposal->AddItem(name);
    rtfHide->setSelStart(0);
}

// One button for four jobs, told apart by the name box. An emptied name deletes the current
// paragraph; a name with no current paragraph makes a new one; a name typed over the current one
// asks whether to rename or to add; an entry still chosen in the list is saved in place.
void frmRichText::cmdSave_Click()
{
    // Stands before all the cases, so a deletion also needs text in the editor.
    if (myrtf1->Text().isEmpty()) {
        MsgBox(QStringLiteral("Nothing to save or modify"), vbOKOnly);
        return;
    }
    if (cboProposal->Text() == kReserved) {
        MsgBox(QStringLiteral("You must enter a name for this new paragraph.\r\n"
                              "The name \"Paragraphs\" cannot be used"),
               vbExclamation, QStringLiteral("Insufficient data"));
        cboProposal->setFocus();
        return;
    }
    // The editor keeps its text as typed until the library holds it: what is
    // stored is trimmed of its blank lines, and a pick shows it as stored.
    myrtf1->setSelStart(0);
    myrtf1->setFocus();
    const QString name = cboProposal->Text();
    // An empty name counts as a request to delete only while a paragraph is current.
    if (!mParagraphName.isEmpty() && name.isEmpty()) {
        if (MsgBox(QStringLiteral("Do you want to delete ") + mParagraphName + QStringLiteral(" ?"),
                   vbYesNo + vbQuestion, QStringLiteral("Confirm Action"))
            != MsgBoxResult::Yes)
            return;
        // DeleteParagraph uses this index in the list, so it must still point at an entry.
        if (mParagraphIndex < 0 || mParagraphIndex >= cboProposal->ListCount()) {
            MsgBox(QStringLiteral("This heading is not found!"), vbOKOnly);
            return;
        }
        if (!DeleteParagraph())
            return;
        cboProposal->setText(QString());
        cboProposal->setListIndex(-1);
        // Without a current name the next Save with an empty box is not taken for another
        // deletion.
        mParagraphName.clear();
        mParagraphIndex = -1;
        return;
    }
    // The end word would split the library where it stands.
    if (holdsEndWord(name) || holdsEndWord(myrtf1->Text())) {
        MsgBox(QStringLiteral("A paragraph and its name cannot hold the word \"xxEnd\": "
                              "the library uses it to mark where each paragraph ends."),
               vbExclamation, QStringLiteral("Insufficient data"));
        return;
    }
    if (mParagraphName.isEmpty() && cboProposal->ListIndex() < 0) {
        // Sections are found by their names, so a second paragraph of the same name in any letter
        // case is not added.
        if (sameName(cboProposal, name) >= 0)
            return;
        if (Newparagraph())
            mParagraphName = cboProposal->Text();
        return;
    }
    // No entry is chosen, yet a paragraph is current: its name was typed over.
    if (!name.isEmpty() && cboProposal->ListIndex() < 0) {
        // The dialog's fields are set before it is shown; the answer is read once it has closed.
        frmMessTemplate::mCalledFrom = QStringLiteral("frmRichText");
        frmMessTemplate::gOldName = mParagraphName;
        frmMessTemplate::gNewName = name;
        frmMessTemplate::ShowModal();
        const QString answer = frmMessTemplate::Response().value_or(QString());
        if (answer == QLatin1String("Cancel"))
            return;
        if (answer == QLatin1String("Yes")) {
            // The current entry is left out of the comparison, so a change of letter case alone is
            // a valid rename.
            if (sameName(cboProposal, name, mParagraphIndex) >= 0 || !ChangeTitle())
                return;
            if (mParagraphIndex >= 0 && mParagraphIndex < cboProposal->ListCount()) {
                cboProposal->setList(mParagraphIndex, name);
                // The renamed entry is the current one, its text as it is
                // in the editor: the next Save stores that text.
                const QSignalBlocker quiet(cboProposal);
                // Unblocked, this would count as a pick and load the stored text over the
                // editor's.
                cboProposal->setListIndex(mParagraphIndex);
            }
            mParagraphName = name;
            return;
        }
        if (sameName(cboProposal, name) >= 0)
            return;
        // Provisional: a successful Newparagraph clears the list and builds it again from the
        // library, while a failed one leaves this entry to be taken out below.
        cboProposal->AddItem(name);
        if (!Newparagraph()) {
            cboProposal->RemoveItem(cboProposal->NewIndex());
            return;
        }
        if (answer == QLatin1String("No"))
            return;
        // Closed without an answer: made new, then saved as the current one.
        mParagraphName.clear();
    }
    // After a dialog closed without an answer the new paragraph is the chosen entry, since
    // Newparagraph picks it, and the save goes to that one.
    if (cboProposal->ListIndex() < 0)
        return;
    // The save clears the change mark, so the close does not ask about this
    // text again; only the end of the run lets the writer close unasked.
    SaveParagraph();
}

// Appends the editor's text and its marker to the library, writes it, rebuilds the list and picks
// the new entry. On failure rtfHide gets its earlier bytes back and false is returned; the editor
// is not touched until the pick.
bool frmRichText::Newparagraph()
{
    // Read before the list is cleared and its text with it.
    const QString name = cboProposal->Text();
    cboProposal->setFocus();
    const QByteArray before = rtfHide->TextRTFBytes();
    const QString library = rtfHide->Text();
    // Plain text: the save that follows a pick carries the formatting. A
    // picture has no plain text: a paragraph with one goes in as rich text,
    // or its pictures were gone from the library and, once it is picked
    // back, from the editor too.
    const QString lead = library.isEmpty() ? QString() : kCrLf;
    rtfHide->setSelStart(int(library.size()));
    // An empty selection at the end makes the next step an insertion and not a replacement.
    rtfHide->setSelLength(0);
    if (myrtf1->pictureBytes() > 0) {
        try {
            // The piece is put together in rtbHide2, so neither the editor nor the library sees a
            // half-built paragraph.
            rtbHide2->setTextRTFBytes(myrtf1->TextRTFBytes());
            if (rtbHide2->Text().startsWith(kCrLf))
                copyRtb2RemoveVBCRLF();
            rtbHide2->setSelStart(0);
            // The break goes in front to set the paragraph off from the marker before it; in an
            // empty library there is nothing to set off.
            rtbHide2->setSelText(lead);
            rtbHide2->setSelStart(int(rtbHide2->Text().size()));
            rtbHide2->setSelText(markerText(name));
            rtfHide->setSelStart(int(library.size()));
            rtfHide->setSelRTF(rtbHide2->TextRTF());
            rtbHide2->setText(QString());
        } catch (const AppError &e) {
            rtbHide2->setText(QString());
            rtfHide->setTextRTFBytes(before);
            MsgBox(e.description(), vbOKOnly, QStringLiteral("RTF"));
            return false;
        }
    } else {
        QString text = myrtf1->Text();
        // One leading break is dropped, as in the branch for pictures.
        if (text.startsWith(kCrLf))
            text.remove(0, 2);
        rtfHide->setSelText(lead + text + markerText(name));
    }
    if (!writeParagraphLibrary(before))
        return false;
    mParagraphName = name;
    mParagraphIndex = cboProposal->ListIndex();
    // Cleared before the pick below, which would otherwise ask to save the text just stored.
    gParagraphsChanged = false;
    libraryNotice(QStringLiteral("Paragraphs updated "));
    flashCopy();
    cboProposal->Clear();
    LoadcboProposal();
    // The paragraph was appended, so it is the last entry. Choosing it runs cboProposal_Click,
    // which makes it current and shows it as stored.
    if (cboProposal->ListCount() > 0)
        cboProposal->setListIndex(cboProposal->ListCount() - 1);
    return true;
}

// Replaces the chosen section in the library by a trimmed copy of the editor's text. The range
// runs from the line after the previous marker to the end of the section's own marker, so the
// marker is written anew each time. A pick then shows what was stored.
void frmRichText::SaveParagraph()
{
    const int k = cboProposal->ListIndex();
    if (k < 0)
        return;
    const QString name = cboProposal->Text();
    const QByteArray before = rtfHide->TextRTFBytes();
    // Tells the handler below whether the file already has the change: from then on the library in
    // memory must not be set back.
    bool written = false;
    {
        RichTextBox::PaintLock lock(this);
        int caretLine = 0;
        try {
            // The line is kept and not the position, because the pick at the end replaces the
            // text.
            caretLine = lineOf(myrtf1->Text(), myrtf1->SelStart());
            // The stored copy is the editor's rich text without its blank
            // lines before and after, with its marker line.
            rtbHide2->setTextRTFBytes(myrtf1->TextRTFBytes());
            while (rtbHide2->Text().startsWith(kCrLf))
                copyRtb2RemoveVBCRLF();
            RemoveCRLFsFromEndFile();
            const QString library = rtfHide->Text();
            int start = 0;
            if (k > 0) {
                const QString previous = cboProposal->List(k - 1);
                const int at = findMarker(library, previous);
                if (at < 0)
                    Raise(5, QStringLiteral("This heading is not found!"));
                // The 2 steps over the break behind the previous marker: a marker of 13 characters
                // at 40 gives 55.
                start = at + int(markerText(previous).size()) + 2;
            }
            const QString own = cboProposal->List(k);
            const int at = findMarker(library, own);
            // If its own marker is not found, the section runs to the end of the library.
            const int end = at < 0 ? int(library.size()) : at + int(markerText(own).size());
            rtbHide2->setSelStart(int(rtbHide2->Text().size()));
            // All trailing breaks are gone by now, so exactly one separates the text from its
            // marker line.
            rtbHide2->setSelText(kCrLf + markerText(name));
            selectRange(rtfHide, start, std::min(end, int(library.size())));
            rtfHide->setSelRTF(rtbHide2->TextRTF());
            rtbHide2->setText(QString());
            written = writeParagraphLibrary(before);
            if (!written) {
                // writeParagraphLibrary has put the library back; only the wait display is left to
                // undo.
                PicWait->hide();
                myrtf1->show();
                setScreenMousePointer(0);
                return;
            }
            mParagraphName = name;
            mParagraphIndex = k;
            flashCopy();
            // Stored: the pick that shows it replaces nothing unsaved.
            gParagraphsChanged = false;
            // Called directly, as the chosen entry has not changed.
            cboProposal_Click();
        } catch (const AppError &e) {
            rtbHide2->setText(QString());
            if (!written)
                rtfHide->setTextRTFBytes(before);
            MsgBox(e.description(), vbOKOnly, QStringLiteral("RTF"));
            PicWait->hide();
            myrtf1->show();
            setScreenMousePointer(0);
            return;
        }
        ignoringFailures([&] {
            const QList<Line> ls = lines(myrtf1->Text());
            // Puts the caret at the end of the line it was in. If that line is now the last one or
            // gone, the caret stays at the start, where the pick left it.
            if (caretLine + 1 < ls.size())
                myrtf1->setSelStart(ls[caretLine].start + ls[caretLine].length);
        });
        PicWait->hide();
        myrtf1->show();
        setScreenMousePointer(0);
    }
    // Shown after the block has ended and the paint lock with it.
    libraryNotice(QStringLiteral("Paragraph Saved "));
}

// Swaps the marker text only: the section's body and the editor stay as they are. It needs the old
// name in mParagraphName and the new one in the combo, so the caller updates its name and list
// after true comes back.
bool frmRichText::ChangeTitle()
{
    const int at = findMarker(rtfHide->Text(), mParagraphName);
    if (at < 0) {
        MsgBox(QStringLiteral("This heading is not found!"), vbOKOnly);
        return false;
    }
    const QByteArray before = rtfHide->TextRTFBytes();
    selectRange(rtfHide, at, at + int(markerText(mParagraphName).size()));
    rtfHide->setSelText(markerText(cboProposal->Text()));
    rtfHide->setSelStart(0);
    if (!writeParagraphLibrary(before))
        return false;
    flashCopy();
    libraryNotice(QStringLiteral("Paragraph updated "));
    return true;
}

// Cuts the current section with its marker out of the library, writes it and loads the list
// afresh. The result tells whether the file was changed, so it is true even if a later step of the
// display fails.
bool frmRichText::DeleteParagraph()
{
    int line = 0;
    const QByteArray before = rtfHide->TextRTFBytes();
    bool written = false;
    try {
        line = 10;
        const int k = mParagraphIndex;
        const QString library = rtfHide->Text();
        const int at = findMarker(library, mParagraphName);
        if (at < 0)
            Raise(5, QStringLiteral("This heading is not found!"));
        const int end = at + int(markerText(mParagraphName).size());
        int start = 0;
        line = 20;
        if (k > 0) {
            const QString previous = cboProposal->List(k - 1);
            const int p = findMarker(library, previous);
            if (p < 0)
                Raise(5, QStringLiteral("This heading is not found!"));
            // No 2 is added here: the break behind the previous marker goes with the section,
            // while the one behind the deleted marker stays and sets off the next section.
            start = p + int(markerText(previous).size());
        }
        line = 30;
        selectRange(rtfHide, start, end);
        rtfHide->setSelText(QString());
        // The first section has no marker before it, so the break behind its own marker would be
        // left as a blank line at the top.
        if (k == 0 && rtfHide->Text().startsWith(kCrLf)) {
            selectRange(rtfHide, 0, 2);
            rtfHide->setSelText(QString());
        }
        line = 40;
        if (!writeParagraphLibrary(before))
            return false;
        written = true;
        gParagraphsChanged = false;
        // Only a library without the paragraph clears what the window shows of it.
        line = 50;
        cboProposal->RemoveItem(k);
        myrtf1->setText(QString());
        cboProposal->setText(QString());
        line = 60;
        // The entry is already out of the list. Of three entries, removing index 2 leaves a count
        // of 2, so it was the last; removing index 1 does not match.
        const bool wasLast = k >= 1 && k >= cboProposal->ListCount();
        if (wasLast) {
            flashCopy();
            libraryNotice(QStringLiteral("Paragraph deleted "));
            cboProposal->Clear();
            Combo1->Clear();
        } else {
            if (k >= 1) {
                mParagraphName.clear();
                mParagraphIndex = -1;
                libraryNotice(QStringLiteral("Paragraph Deleted "));
                flashCopy();
            }
            line = 70;
            rtfHide->LoadFile(mParagraphsPath, 0);
            myrtf1->setSelStart(0);
            cboProposal->Clear();
        }
        line = 80;
        formerFormLoad();
        return true;
    } catch (const AppError &e) {
        // Once the file is written, the earlier bytes would bring the deleted paragraph back into
        // memory.
        if (!written)
            rtfHide->setTextRTFBytes(before);
        MsgBox(QStringLiteral("Error %1 frmRichText %2 Sub Deleteparagraph, Line: %3")
                   .arg(e.number())
                   .arg(e.description())
                   .arg(line),
               vbOKOnly);
        return written;
    }
}

// Both work on the copy to be stored (rtbHide2), never on the editor.
void frmRichText::copyRtb2RemoveVBCRLF()
{
    // Deleting the break would give the second paragraph the first one's format.
    selectRange(rtbHide2, 2, int(rtbHide2->Text().size()));
    // Loading the selection as the whole content drops the first two characters. The callers have
    // checked that these are a break.
    rtbHide2->setTextRTF(rtbHide2->SelRTF());
}

void frmRichText::RemoveCRLFsFromEndFile()
{
    // The text is read again after each cut, as its length has changed. Of "a" with two breaks, 3
    // to 5 goes first, then 1 to 3.
    for (QString t = rtbHide2->Text(); t.endsWith(kCrLf); t = rtbHide2->Text()) {
        selectRange(rtbHide2, int(t.size()) - 2, int(t.size()));
        rtbHide2->setSelText(QString());
    }
    rtbHide2->setSelStart(0);
}

// A pick replaces the editor's text: typed text not yet in the library is
// asked about first. Yes stores it and picks, No drops it for good, Cancel
// keeps it with its own entry current.
bool frmRichText::pickMayReplaceText()
{
    // With a document open a pick is inserted and replaces nothing, so there is nothing to ask.
    if (gDocumentOpen || !gParagraphsChanged || myrtf1->Text().isEmpty())
        return true;
    // Both indexes are taken now, since the steps below move the list's choice.
    const int own = mParagraphIndex;
    const int picked = cboProposal->ListIndex();
    // Without a name or a valid entry the text can only become a new paragraph.
    const bool named = !mParagraphName.isEmpty() && own >= 0 && own < cboProposal->ListCount();
    const MsgBoxResult answer =
        named ? MsgBox(QStringLiteral("Save the changes to ") + mParagraphName + QStringLiteral(" ?"),
                       vbYesNoCancel + vbExclamation, QStringLiteral("Save Paragraph?"))
              : MsgBox(QStringLiteral("Save as a new paragraph ?"), vbYesNoCancel + vbExclamation,
                       QStringLiteral("Save as a New Paragraph?"));
    if (answer == MsgBoxResult::No) {
        gParagraphsChanged = false;
        return true;
    }
    {
        // Putting the choice back must not count as another pick, which would start this question
        // again. For Yes it also matters because cmdSave_Click saves whichever entry is chosen.
        const QSignalBlocker quiet(cboProposal);
        cboProposal->setListIndex(named ? own : -1);
        if (!named)
            cboProposal->setText(QString());
    }
    if (answer != MsgBoxResult::Yes)
        return false;
    if (!named) {
        MsgBox(QStringLiteral("You must enter a name for this new paragraph.\r\n"
                              "The name \"Paragraphs\" cannot be used"),
               vbExclamation, QStringLiteral("Insufficient data"));
        cboProposal->setFocus();
        return false;
    }
    cmdSave_Click();
    // cmdSave_Click returns nothing; a change mark still set shows that it did not store the text.
    if (gParagraphsChanged)
        return false; // not stored: the text stays with its entry
    const QSignalBlocker quiet(cboProposal);
    // Saving in place keeps the order of the entries, so the index still fits. The calling pick
    // reads the name from the combo next and must find the picked one there.
    cboProposal->setListIndex(picked);
    return true;
}

// Makes the picked entry current and selects its section in rtfHide. That selection is what the
// two functions called at the end work from: one loads it into the editor, the other inserts it
// into the open document.
void frmRichText::cboProposal_Click()
{
    // Kept for the whole pick; saving the earlier text in between moves the choice for a while.
    const int k = cboProposal->ListIndex();
    if (k < 0)
        return; // the list lost its choice: nothing to pick
    if (!pickMayReplaceText())
        return;
    if (cboProposal->Text() != kReserved) {
        mParagraphName = cboProposal->Text();
        mParagraphIndex = k;
    }
    const bool paragraphWork = !gDocumentOpen;
    if (paragraphWork) {
        myrtf1->hide();
        setScreenMousePointer(11);
        PicWait->show();
    }
    ignoringFailures([&] {
        if (Option1.size() > 1)
            Option1[1]->setValue(true);
    });
    if (gDocTextChanged)
        gDocChanged = true;
    ignoringFailures([&] { RefreshCombo1(); });
    if (!paragraphWork)
        gParagraphMarkerUsed = true;
    gParagraphInserted = 1;
    ignoringFailures([&] { myrtf1->setSelStart(0); });
    ignoringFailures([&] {
        const QString library = rtfHide->Text();
        int start = 0;
        if (k > 0) {
            const QString previous = cboProposal->List(k - 1);
            const int at = findMarker(library, previous);
            if (at < 0)
                Raise(5, QStringLiteral("This heading is not found!"));
            start = at + int(markerText(previous).size()) + 2;
        }
        const int at = findMarker(library, cboProposal->List(k));
        // Stops before the section's own marker, so the marker line never gets into the editor or
        // a document.
        selectRange(rtfHide, start, at < 0 ? int(library.size()) : at);
    });
    if (paragraphWork)
        pickForParagraphWork();
    else
        pickIntoDocument();
}

// Shows the section selected in rtfHide as the editor's whole text and undoes the wait display
// that cboProposal_Click put up.
void frmRichText::pickForParagraphWork()
{
    ignoringFailures([&] { myrtf1->setText(QString()); });
    // The break stored ahead of the marker is part of the selection and is not the paragraph's
    // own.
    ignoringFailures([&] { dropTrailingBreaks(rtfHide); });
    ignoringFailures([&] { myrtf1->setTextRTF(rtfHide->SelRTF()); });
    // What the rest of the library holds in pictures: 900 bytes in all with 300 in the editor
    // leaves 600.
    m_otherParagraphsPictureBytes = rtfHide->pictureBytes() - myrtf1->pictureBytes();
    ignoringFailures([&] { SelectLastLine(); });
    cmdSave->setEnabled(true);
    setScreenMousePointer(0);
    PicWait->hide();
    myrtf1->show();
    ignoringFailures([&] { myrtf1->setSelStart(0); });
}

// Puts the paragraph in place of the document's marker, or at the end if there is none, then lines
// it up with the marker's column and records its format. Each step depends on positions from the
// one before, so the order is fixed.
void frmRichText::pickIntoDocument()
{
    myrtf1->hide();
    int indent = 0;
    ignoringFailures([&] {
        const QString text = myrtf1->Text();
        // The fallback place. A successful Find moves the selection from here to the marker, which
        // the insertion then replaces.
        myrtf1->setSelStart(int(text.size()));
        const int at = myrtf1->Find(kMarker, 0, -1, RichTextBox::rtfWholeWord);
        if (at >= 0) {
            const Line l = lines(text)[lineOf(text, at)];
            // The blanks ahead of the marker's line give the column for the paragraph's further
            // lines.
            indent = leadingBlanks(text.mid(l.start, l.length));
        } else if (!text.isEmpty() && !text.endsWith(kCrLf)) {
            // Without a marker the paragraph starts a line of its own at the end.
            myrtf1->setSelText(kCrLf);
        }
    });
    mParagraphIndent = indent;
    myrtf1->show();
    ignoringFailures([&] { dropTrailingBreaks(rtfHide); });
    ignoringFailures([&] { getParagraphInfo(); });
    // Stands in for the range if the insertion fails: start and end are then equal and no line is
    // indented.
    int insertStart = myrtf1->SelStart();
    int insertEnd = insertStart;
    ignoringFailures([&] {
        insertStart = myrtf1->SelStart();
        // The characters that survive the insertion. With 100 characters and the 17 of the marker
        // selected at 40, rest is 83; if the text then has 283, the paragraph ends at 40 + 283 -
        // 83 = 240.
        const int rest = int(myrtf1->Text().size()) - myrtf1->SelLength();
        myrtf1->setSelRTF(Rtb1->SelRTF());
        insertEnd = insertStart + int(myrtf1->Text().size()) - rest;
        Rtb1->setText(QString());
    });
    ignoringFailures([&] {
        myrtf1->setSelStart(insertEnd);
        myrtf1->setSelLength(0);
        myrtf1->setSelText(QStringLiteral(" "));
    });
    ignoringFailures([&] {
        myrtf1->setSelStart(0);
        myrtf1->setFocus();
    });
    // The paragraph's further lines start in the column of its first line.
    int formatLine = 0;
    ignoringFailures([&] {
        const QString text = myrtf1->Text();
        const QList<Line> ls = lines(text);
        const int first = lineOf(text, insertStart);
        const int last = lineOf(text, insertEnd);
        const QString blanks(mParagraphIndent, u' ');
        int shift = 0;
        // Goes from the bottom up, because each insertion moves only what lies below it and the
        // starts in ls stay right. The first line is left out: it already stands behind the
        // marker's blanks.
        for (int i = last; i > first && mParagraphIndent > 0; --i) {
            if (ls[i].length == 0)
                continue;
            myrtf1->setSelStart(ls[i].start);
            myrtf1->setSelLength(0);
            myrtf1->setSelText(blanks);
            shift += mParagraphIndent;
        }
        // Moves the end along with the added blanks: 240 with three lines indented by 4 becomes
        // 252.
        mSentencePos = insertEnd + shift;
        // The line before the last one if the paragraph has several, else its only line.
        formatLine = last > first ? last - 1 : first;
    });
    ignoringFailures([&] {
        const QString text = myrtf1->Text();
        const Line l = lines(text)[formatLine];
        const int from = l.start + leadingBlanks(text.mid(l.start, l.length));
        // One character past the blanks is enough to read the format from; a line with nothing
        // else gives an empty selection.
        selectRange(myrtf1, from, from + (from < l.start + l.length ? 1 : 0));
        captureLineFormat(myrtf1);
    });
    ignoringFailures([&] { rtfHide->setSelStart(0); });
    ignoringFailures([&] { myrtf1->setSelStart(0); });
    gParagraphMarkerUsed = true;
    myrtf1->show();
}

// Records the format of the text's closing line and leaves the caret at the end.
void frmRichText::SelectLastLine()
{
    const QString text = myrtf1->Text();
    // Starting 5 characters back, at 15 of 20, steps over up to two closing breaks, so an empty
    // last line is not taken. A text of 4 or fewer keeps the caret where it is.
    if (text.size() > 4)
        myrtf1->setSelStart(int(text.size()) - 5);
    const Line l = lines(text)[lineOf(text, myrtf1->SelStart())];
    selectRange(myrtf1, l.start, l.start + l.length);
    captureLineFormat(myrtf1);
    myrtf1->setSelStart(int(text.size()));
}

// Takes over the format of the box's selection. A property that gives no value keeps what an
// earlier line left there, so the callers select their line first.
void frmRichText::captureLineFormat(RichTextBox *box)
{
    LineFormat &f = mLineFormat;
    if (auto v = box->SelFontName())
        f.fontName = *v;
    if (auto v = box->SelFontSize())
        f.size = *v;
    if (auto v = box->SelBold())
        f.bold = *v;
    if (auto v = box->SelItalic())
        f.italic = *v;
    if (auto v = box->SelUnderline())
        f.underline = *v;
    if (auto v = box->SelBullet())
        f.bullet = *v;
    if (auto v = box->SelIndent())
        mLineFormatLeftIndent = *v;
    if (auto v = box->SelHangingIndent())
        mLineFormatBulletIndent = *v;
    mLineFormatIndentsKnown = true;
}

// Takes down the balloon tip at the first move after it was shown. It runs for every mouse move,
// so it returns at once when no tip is up.
void frmRichText::Form_MouseMove(int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (!mBalloonTipShown)
        return;
    if (mBalloonTip)
        mBalloonTip->Destroy();
    mBalloonTipShown = false;
}
