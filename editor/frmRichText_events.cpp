// The writer's handling of its document box: keys, typing over underlined
// blanks, drops, the panel's tips, and the small routines the frame shares.
#include "editor/frmRichText.h"

#include "app/App.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "documents/LibraryFile.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/files/RegularFile.h"
#include "platform/files/textfile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/vbdate.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/PicPrev.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTextCursor>
#include <QUrl>

namespace {
// Runs the step and drops an AppError it throws; an exception of another type still passes
// through. What the step changed before throwing stays changed, so use it only where a half-done
// step does no harm.
template <typename F>
void skipping(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

constexpr int vbCtrlMask = 2;
} // namespace

// KeyCode is passed by reference, so a shortcut handled here can be withheld from the caller by
// setting it to 0, as the F5 branch does after inserting the date.
void frmRichText::box_KeyDown(int &KeyCode, int Shift)
{
    // A flag left from an earlier key must not make this key's change remove a character.
    m_overtypePending = false;
    cmdToolButton[9]->setEnabled(true);
    xxxmnuUndo->setEnabled(true);
    // The modifiers are compared as a whole, so Ctrl+V matches but Ctrl+Shift+V does not.
    if (KeyCode == 86 && Shift == vbCtrlMask) {
        gPastePending = true;
    } else if (KeyCode == 116) {
        InsertDateKey();
        KeyCode = 0;
    }
}

void frmRichText::box_KeyPress(int &KeyAscii)
{
    // The key press and the text change can come in either order. Each sets its own flag and looks
    // at the other's, so whichever comes second calls markKeyEdit; a key that brings only one of
    // them marks nothing.
    m_keyPressed = true;
    if (m_keyChanged)
        markKeyEdit(); // a paste by Ctrl+V is in before its key arrives
    RichTextBox *b = myrtf1;
    // A font that cannot be read or set must not stop the key, so errors in here are dropped and
    // the character goes in with the format it has.
    skipping([&] {
        // An underline state without a value counts as not underlined. Codes below 32, such as
        // Backspace (8) and Enter (13), never arm the overtype, and neither does typing over a
        // selection, which already replaces text.
        if (xxmnuUnderlineTyping->isChecked() && b->SelUnderline().value_or(false)) {
            // Once the character is in, it takes the place of the next one.
            m_overtypePending = KeyAscii >= 32 && b->SelLength() == 0;
            // With no fixed width font set, both name and size are left alone; a size of 0 or less
            // leaves just the size alone.
            if (!gFixedWidthFontName.isEmpty()) {
                if (b->SelFontName() != gFixedWidthFontName)
                    b->setSelFontName(gFixedWidthFontName);
                if (gFixedWidthFontSize > 0 && b->SelFontSize() != double(gFixedWidthFontSize))
                    b->setSelFontSize(gFixedWidthFontSize);
            }
        } else if (b->SelFontName() != cboFont->Text()) {
            // Outside underlined blanks, typed text takes the font the font box shows, even where
            // the text around the caret has another.
            b->setSelFontName(cboFont->Text());
        }
    });
}

// Only a key that put text in or took it out is an edit: one the box
// refused, in protected text or a locked box, leaves nothing to ask about.
void frmRichText::markKeyEdit()
{
    // The document is marked only when gDocTextChanged is already set, while the paragraph flag is
    // set for every edit by key.
    if (gDocTextChanged)
        gDocChanged = true;
    gParagraphsChanged = true;
}

// Does two jobs: it records the change for the key being handled, then finishes an overtype that
// box_KeyPress armed. With the caret at the start of four underlined blanks, typing A first gives
// A and four blanks; removing the next one leaves A and three, so the line keeps its length.
void frmRichText::myrtf1_Change()
{
    // Changes made by code while no key is being handled are not counted as edits by key.
    if (m_inBoxKey) {
        m_keyChanged = true;
        if (m_keyPressed)
            markKeyEdit();
    }
    if (!m_overtypePending)
        return;
    // Cleared before the removal below, which is itself a text change: a nested call then stops at
    // the test above instead of eating a further character.
    m_overtypePending = false;
    // The underlined stretch keeps its length: the character after the one
    // just typed goes, when it is underlined and not a paragraph break.
    QTextCursor next = myrtf1->textCursor();
    // The move fails at the end of the document, where there is no next character to take away.
    if (next.hasSelection() || !next.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor))
        return;
    const QString ch = next.selectedText();
    // A cursor reports the format of the character before its position. Having moved over the next
    // character, it describes that one and not the one just typed.
    const QTextCharFormat f = next.charFormat();
    // A character stored as two code units has size 2 and is kept, as are breaks, pictures,
    // protected text and anything not underlined.
    if (ch.size() != 1 || ch[0] == QChar::ParagraphSeparator || ch[0] == QChar::LineSeparator
        || ch[0] == QChar(rtf::kPictureChar) || f.isImageFormat() || !f.fontUnderline()
        || f.boolProperty(rtf::CharProtected))
        return;
    next.removeSelectedText();
}

// Click focus keeps the option buttons out of the Tab order while a mouse click still reaches
// them.
void frmRichText::myrtf1_GotFocus()
{
    for (OptionButton *o : Option1)
        o->setFocusPolicy(Qt::ClickFocus);
}

// Takes the first local file of the drop and ignores the rest. A picture is inserted into the open
// document; another file replaces it, after the question about unsaved changes. Errors thrown on
// the way end in the message box at the bottom.
void frmRichText::myrtf1_OLEDragDrop(const QMimeData *Data, int &, int, int, double X, double Y)
{
    try {
        if (!Data || !Data->hasUrls())
            return;
        QString path;
        for (const QUrl &url : Data->urls()) {
            if (url.isLocalFile()) {
                path = url.toLocalFile();
                break;
            }
        }
        if (path.isEmpty())
            return;
        // A photo goes into the document where it is dropped, as Insert
        // Picture puts it in; the document stays the one being written.
        if (PicPrev::IsPictureName(path) && !RegularFile::isSpecial(path) && FileExists(path)) {
            // The event gives the point in twips, while the box looks up its cursor in pixels.
            dropPicture(path, QPoint(int(X / rtf::kTwipsPerPixel), int(Y / rtf::kTwipsPerPixel)));
            return;
        }
        // Cancel leaves the document alone, No goes on and lets it be replaced, and Yes goes on
        // only once the save has succeeded.
        if (myrtf1->DataChanged()) {
            const MsgBoxResult answer =
                MsgBox(QStringLiteral("File has changed. Do you wish to save ") + FileNameFromPath(gEditorFileName)
                           + QLatin1Char('?'),
                       MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbQuestion, QStringLiteral(" Save?"));
            gEditorAnswer = static_cast<qint32>(answer);
            if (answer == MsgBoxResult::Cancel)
                return;
            if (answer == MsgBoxResult::Yes) {
                // A document without a name of its own needs the file dialog; a named one is
                // written under its name.
                const bool untitled = gEditorFileName.isEmpty() || gEditorFileName == QLatin1String("Untitled");
                // A document that could not be written is not replaced.
                if (untitled ? !SaveFileAs() : !SaveCurrentFile())
                    return;
            }
        }
        if (RegularFile::isSpecial(path)) {
            MsgBox(RegularFile::refusal(path), MsgBoxStyle::vbCritical, QStringLiteral("WordPad Drag/Drop Error"));
            return;
        }
        if (!FileExists(path)) {
            MsgBox(path + QStringLiteral(" missing or invalid!"), MsgBoxStyle::vbCritical,
                   QStringLiteral("WordPad Drag/Drop Error"));
            return;
        }
        // The loader has already told the user why it refused, and the name and title still belong
        // to the old document.
        if (!loadDroppedFile(path))
            return;
        gEditorFileName = path;
        setWindowTitle(QLatin1Char(' ') + FileNameFromPath(gEditorFileName) + QStringLiteral(" - "));
        // Loading is not an edit, so the next drop must not ask about it. This comes before the
        // log stamp so that it cannot clear a change the stamp makes.
        myrtf1->setDataChanged(false);
        if (myrtf1->Text().startsWith(QLatin1String(".LOG")))
            AppendLogTimeStamp();
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Error!"));
    }
}

// Moves the caret to the drop point before inserting. Only the window title takes the picture's
// path; gEditorFileName stays, so a later save still goes to the document's own file. A read-only
// box ignores the drop.
void frmRichText::dropPicture(const QString &path, const QPoint &at)
{
    if (myrtf1->isReadOnly())
        return;
    myrtf1->setTextCursor(myrtf1->cursorForPosition(at));
    if (insertPictureFile(path))
        setWindowTitle(path); // as Insert Picture names the chosen picture
    myrtf1->setFocus();
}

// Replaces the box's content with an .rtf or .txt file, the suffix in either case. False means the
// user has been told and the document was not replaced.
bool frmRichText::loadDroppedFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only documents, and no larger than a document box takes (a text file,
    // which holds no pictures, no more than one is read).
    const bool rich = suffix == QLatin1String("rtf");
    if ((!rich && suffix != QLatin1String("txt"))
        || !LibraryFile::fits(path, rich ? RichTextBox::kMaxPasteBytes : textfile::kMaxBytes)) {
        MsgBox(path + QStringLiteral(" missing or invalid!"), MsgBoxStyle::vbCritical,
               QStringLiteral("WordPad Drag/Drop Error"));
        return false;
    }
    if (suffix == QLatin1String("rtf")) {
        QFile file(path);
        // The pictures are examined before LoadFile touches the box, so a bad one leaves the open
        // document in place. A file that does not open gives no reason here and goes on to
        // LoadFile.
        const QString why = RegularFile::open(file, QIODevice::ReadOnly)
                                ? RichTextBox::pictureProblem(rtf::RtfReader::read(file.readAll()))
                                : QString();
        if (!why.isEmpty()) {
            RichTextBox::tellPictureProblem(QStringLiteral("A picture in \"%1\"").arg(QDir::toNativeSeparators(path)),
                                            why);
            return false;
        }
        myrtf1->LoadFile(path, 0, &m_openedFileVersion);
    } else {
        // The file is read completely before the box is changed, so a read that throws leaves the
        // old text standing.
        m_textFileRead = textfile::readEncodedTextFile(path);
        m_openedFileVersion = m_textFileRead.version;
        myrtf1->setText(m_textFileRead.text);
    }
    return true;
}

// The stamp ends in a line break, so what is added after it starts on a line of its own.
void frmRichText::AppendLogTimeStamp()
{
    myrtf1->setText(myrtf1->Text() + Format(Clock::now(), QStringLiteral("h:mm AMPM m/dd/yyyy"))
                    + QStringLiteral("\r\n"));
}

// Only watches: each event still goes to the base class, whose answer is returned. It brackets a
// key in the document box, from its press to a release or loss of focus, and turns mouse moves
// into the panel's tip handlers.
bool frmRichText::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == myrtf1 && event->type() == QEvent::KeyPress) {
        m_inBoxKey = true;
        // Each press starts afresh, auto-repeat included, so a change made by one key is not
        // credited to the next.
        m_keyPressed = m_keyChanged = false;
    } else if (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)
        m_inBoxKey = false;
    if (event->type() == QEvent::KeyRelease)
        m_overtypePending = false; // a key the box refused leaves nothing to write over
    if (event->type() == QEvent::MouseMove) {
        // For a widget that is no option button the cast gives null, which is not in the list, so
        // the index is -1 and the other panel widgets are tried.
        const int option = Option1.indexOf(qobject_cast<OptionButton *>(watched));
        if (option >= 0)
            Option1_MouseMove(option);
        else if (watched == picComboHolder || watched == Frame1 || watched == Frame2)
            picComboHolder_MouseMove();
        else if (watched == ckAddToCursor)
            ckAddToCursor_MouseMove();
    }
    return EditorFrame::eventFilter(watched, event);
}

// Shows the balloon once per visit: mBalloonTipShown blocks further moves until the pointer
// crosses the panel itself, where picComboHolder_MouseMove clears it.
void frmRichText::Option1_MouseMove(int Index)
{
    if (!gToolTipsOn || mBalloonTipShown || !mBalloonTip)
        return;
    mBalloonTipShown = true;
    // The width counts the word too: "Information" has 11 letters, so 38 blanks follow it for the
    // first button and 27 for the others.
    mBalloonTip->setTitle(QStringLiteral("Information").leftJustified(Index == 0 ? 49 : 38, QLatin1Char(' ')));
    mBalloonTip->setTipText(Index == 0 ? QStringLiteral("Select to create,delete and change sentences   ")
                                       : QStringLiteral("Select to add sentences to document"));
    mBalloonTip->Create(Option1[Index]);
}

void frmRichText::picComboHolder_MouseMove()
{
    mBalloonTipShown = false;
}

void frmRichText::ckAddToCursor_MouseMove()
{
    if (!gToolTipsOn || mBalloonTipShown || !mBalloonTip)
        return;
    mBalloonTipShown = true;
    mBalloonTip->setTitle(QStringLiteral("Information") + QString(36, QLatin1Char(' ')));
    mBalloonTip->setTipText(QStringLiteral("Select to add sentences tour cursor location"));
    mBalloonTip->Create(ckAddToCursor);
}

// Answers a click, so it shows even with tool tips turned off.
void frmRichText::cmdHelpCbo_Click(ClikpadButton *button)
{
    if (!mBalloonTip)
        return;
    // The button's own tip is emptied so that it does not appear along with the balloon.
    button->setToolTipText(QString());
    // Keeps the hover tips from replacing the help until the pointer next crosses the panel.
    mBalloonTipShown = true;
    mBalloonTip->setTitle(QStringLiteral("Edit ComboBox Items"));
    mBalloonTip->setDelayTime(50);
    mBalloonTip->setVisibleTime(20000);
    mBalloonTip->setTipText(
        QStringLiteral("To display your list of items click the down symbol on the combo box\r\n"
                       "(New Item) Type a name and click the save icon\r\n"
                       "(Rename a item)   Type the name and click the save icon\r\n"
                       "(Delete a item)   Erase the name and click the save icon\r\n"
                       "To get detailed help on any item, select the item then press F1 on your keyboard"));
    mBalloonTip->Create(button);
}

// Counts the starts of words, so a run of separators counts once: "to  be\r\nor" gives 3, and
// empty text gives 0. A no-break space (160) is above 32 and joins its neighbours into one word.
qint32 frmRichText::CountWords(const QString &text)
{
    // Separators are control characters and the blank; every other
    // character, whatever its code, belongs to a word.
    qint32 words = 0;
    bool inWord = false;
    for (const QChar ch : text) {
        const bool separator = ch.unicode() <= 32;
        if (!separator && !inWord)
            ++words;
        inWord = !separator;
    }
    return words;
}

// Compares the whole name, ignoring case, with each process's short name and then with the file
// name of its first argument. A process that ends during the search simply fails to open and is
// passed over.
bool frmRichText::IsProcessRunning(const QString &exeName)
{
    // Only the names the kernel lists under /proc are read.
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        entry.toInt(&numeric);
        if (!numeric)
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (RegularFile::openSystemFile(comm)
            && QString::fromLocal8Bit(comm.read(4096)).trimmed().compare(exeName, Qt::CaseInsensitive) == 0)
            return true;
        // Linux cuts the name in comm to 15 characters, so a longer one can only match here. The
        // arguments are separated by zero bytes; the first is the program, perhaps with its path,
        // which fileName() strips.
        QFile cmdline(proc.filePath(entry + QStringLiteral("/cmdline")));
        if (RegularFile::openSystemFile(cmdline)) {
            const QByteArray first = cmdline.read(4096).split('\0').value(0);
            if (!first.isEmpty()
                && QFileInfo(QString::fromLocal8Bit(first)).fileName().compare(exeName, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// Returns 0 for an empty path and 2 for a missing file, both without a box, and 42 once the
// summary has been shown.
qint32 frmRichText::ShowFileProperties(const QString &path, QWidget *owner)
{
    Q_UNUSED(owner);
    if (path.isEmpty())
        return 0;
    const QFileInfo info(path);
    if (!info.exists())
        return 2; // file not found, as the shell answers
    // Our own read-only summary: the file is never opened or run.
    MsgBox(QStringLiteral("Name: ") + info.fileName() + QStringLiteral("\r\nFolder: ")
               + QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral("\r\nSize: ")
               + QString::number(info.size()) + QStringLiteral(" bytes\r\nModified: ")
               + Format(info.lastModified(), QStringLiteral("m/d/yyyy h:mm AMPM")),
           MsgBoxStyle::vbInformation, QStringLiteral("Properties"));
    return 42;
}

// Red is the lowest byte, then green, then blue. 16744512 gives red 64; divided by 256 it is
// 65408, whose low byte is green 128; divided by 65536 it is blue 255.
void frmRichText::SplitRGB(qint32 colour, qint32 &red, qint32 &green, qint32 &blue)
{
    red = colour & 255;
    green = (colour / 256) & 255;
    blue = (colour / 65536) & 255;
}
