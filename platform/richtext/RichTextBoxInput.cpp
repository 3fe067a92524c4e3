// User input, clipboard messages and display-line queries of RichTextBox.
#include "platform/richtext/RichTextBox.h"

#include "platform/controls/BusyPointer.h"
#include "platform/controls/PasteGuard.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/richtext/RichTextBoxOp.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPositions.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/FileSize.h"
#include "platform/system/msgbox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>

// ---- clipboard messages ---------------------------------------------------

namespace {

// The picture a selection holds alone (paragraph breaks aside), so that a
// program asking the clipboard for a picture gets it.
const rtf::Picture *lonePicture(const rtf::Document &d)
{
    const rtf::Picture *found = nullptr;
    for (const rtf::Block &b : d.blocks) {
        if (b.isTable)
            return nullptr;
        for (const rtf::Run &r : b.paragraph.runs) {
            // Runs without text are passed over, but a single character of real text means that
            // the selection is more than a picture.
            if (!r.isPicture && !r.text.isEmpty())
                return nullptr;
            // The exchange hands back the previous pointer: null for the first picture, which is
            // kept, and non-null for a second, which ends the search with no picture.
            if (r.isPicture && std::exchange(found, &r.picture))
                return nullptr;
        }
    }
    return found;
}

} // namespace

QMimeData *RichTextBox::selectionMime() const
{
    const auto [a, b] = selectionDoc();
    const rtf::Document model = rtf::RtfTextDocument::extract(m_doc, a, b, defaultFormat());
    // The pointer from lonePicture leads into model, so model has to outlive this call.
    return Clipboard::richTextMime(rtf::RtfWriter::write(model, defaultFormat()), SelText(), lonePicture(model));
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    return selectionMime();
}

namespace {
qsizetype charactersOf(const rtf::Paragraph &p)
{
    // A paragraph holding "abc" counts 4, in line with the document's own count, where each block
    // has a separator.
    qsizetype n = 1; // its break
    for (const rtf::Run &r : p.runs)
        n += r.text.size();
    return n;
}

qint64 pictureBytesOf(const rtf::Paragraph &p)
{
    qint64 n = 0;
    for (const rtf::Run &r : p.runs)
        if (r.isPicture)
            n += r.picture.data.size();
    return n;
}

// The sum over every paragraph of the document, in tables too.
template <class PerParagraph> qint64 sumOf(const rtf::Document &d, PerParagraph per)
{
    qint64 n = 0;
    rtf::forEachParagraph(d, [&](const rtf::Paragraph &p) { n += per(p); });
    return n;
}

// What a paste would lay out: a picture is one character however large.
// Rich text is read to count it (quickly, next to laying it out); -1
// characters when there is more of it than a paste reads. An image is
// counted at its pixels' size, more than the PNG it is kept as.
struct PasteSize {
    qsizetype characters = 0;
    qint64 pictureBytes = 0;
    QString pictureProblem = QString();
    QByteArray rtf = QByteArray(); // the rich text read, and what it read as
    std::optional<rtf::Document> model = std::nullopt;
};

PasteSize pasteSize(const QMimeData *source)
{
    if (const QByteArray rtf = Clipboard::rtfOf(source); !rtf.isEmpty()) {
        // The size is tested before the reader runs, so an oversized text costs no parsing;
        // pasteFits recognises the -1.
        if (rtf.size() > RichTextBox::kMaxPasteBytes)
            return {-1, 0};
        rtf::Document d = rtf::RtfReader::read(rtf);
        // Braced initialisers are evaluated from left to right, so both sums and the picture check
        // still see d before the last one moves it away. Reordering the members of PasteSize would
        // break that.
        return {qsizetype(sumOf(d, [](const rtf::Paragraph &p) { return qint64(charactersOf(p)); })),
                sumOf(d, [](const rtf::Paragraph &p) { return pictureBytesOf(p); }), RichTextBox::pictureProblem(d),
                rtf, std::move(d)};
    }
    // Another program's picture is kept as its own bytes, and refused in
    // words where it could not be shown.
    if (const QByteArray picture = Clipboard::pictureFileOf(source); !picture.isEmpty())
        return {1, picture.size(), rtf::RtfPicture::insertProblem(picture)};
    // The order of rich text, picture file, image, plain text must match that of Paste and
    // insertFromMimeData, or the size checked would belong to a form other than the one inserted.
    if (source->hasImage())
        return {1, qvariant_cast<QImage>(source->imageData()).sizeInBytes()};
    if (source->hasText())
        return {source->text().size(), 0};
    return {};
}

// A paste this large takes long enough to be seen.
constexpr qint64 kBusyPasteBytes = 64 * 1024;
} // namespace

bool RichTextBox::hasRoomFor(qsizetype characters) const
{
    // characterCount() includes the separator of the last block, which is no text of the user's,
    // hence the 1 taken off. The argument may be negative, when a paste replaces more than it
    // brings.
    return m_doc->characterCount() - 1 + characters <= PasteGuard::kMaxChars;
}

bool RichTextBox::pasteFits(const QMimeData *source) const
{
    // Drops the reading of an earlier paste first, so that one is held only after a check that
    // succeeded.
    m_readPaste.reset();
    if (!source)
        return false;
    auto [size, pictures, problem, bytes, model] = pasteSize(source);
    if (!problem.isEmpty()) {
        tellPictureProblem(QStringLiteral("The copied picture"), problem);
        return false;
    }
    const auto [a, b] = selectionDoc();
    // The selection is going to be replaced, so its length is credited: 10 characters pasted over
    // 4 need room for 6.
    if (size >= 0 && hasRoomFor(size - (b - a))) {
        if (pictures > 0 && !pictureFits(pictures, QStringLiteral("The copied picture")))
            return false;
        // The document already read is kept beside the bytes it was read from, and only once the
        // character and picture limits have both been met.
        if (model)
            m_readPaste = ReadPaste{bytes, std::move(*model)};
        return true;
    }
    // Rich text too large to read is refused for its size, not its characters.
    if (size < 0)
        MsgBox(QStringLiteral("The copied rich text is too large to paste: it holds %1.\r\n"
                              "Nothing was changed.")
                   .arg(FileSize::pastLimit(kMaxPasteBytes)),
               MsgBoxStyle::vbExclamation, QStringLiteral("Paste"));
    else
        PasteGuard::tellTooLong(PasteGuard::kMaxChars);
    return false;
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Tells only whether a usable form is on offer. Size, room and picture problems are left to
    // pasteFits, which can put up a message and so must not run on a mere query.
    return source
           && (source->hasText() || source->hasImage() || !Clipboard::pictureFileType(source).isEmpty()
               || !Clipboard::rtfOf(source).isEmpty());
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // Qt's own paste (Ctrl+V) goes the way Paste goes
    if (isReadOnly() || !source || !pasteFits(source)) {
        emit PasteRefused();
        return;
    }
    const BusyPointer busy(source->text().size() > kBusyPasteBytes);
    try {
        // The first form that applies wins. insertPictureFile inserts as a side effect of its
        // condition, hence the empty branch; when it returns false, the image and then the plain
        // text get their turn.
        if (const QByteArray rtf = Clipboard::rtfOf(source); !rtf.isEmpty())
            insertRtf(rtf);
        else if (insertPictureFile(Clipboard::pictureFileOf(source)))
            ;
        else if (source->hasImage())
            insertImage(qvariant_cast<QImage>(source->imageData()));
        else if (source->hasText())
            setSelText(source->text());
    } catch (const AppError &) {
        QApplication::beep(); // a user edit of protected text is refused
    }
}

void RichTextBox::insertImage(const QImage &image)
{
    if (!image.isNull())
        insertPictureRun(rtf::RtfPicture::fromImage(image));
}

bool RichTextBox::insertPictureFile(const QByteArray &bytes)
{
    // False means that nothing was inserted, for empty bytes as well as for bytes that give no
    // picture, and lets the caller fall back to the next form.
    if (bytes.isEmpty())
        return false;
    const std::optional<rtf::Picture> picture = rtf::RtfPicture::fromFileBytes(bytes);
    if (picture)
        insertPictureRun(*picture);
    return picture.has_value();
}

void RichTextBox::insertPictureRun(rtf::Picture picture)
{
    // The picture came by value, so fitting it to the frame leaves the caller's copy as it was.
    if (m_pictureFrame)
        rtf::RtfPicture::fitInto(picture, m_pictureFrame());
    rtf::Document d;
    rtf::Block b;
    rtf::Run r;
    // The run takes the format of the insertion point, so the picture carries the same character
    // attributes as text typed there would.
    r.format = rtf::RtfTextDocument::fromQt(insertionFormat(), defaultFormat());
    r.isPicture = true;
    // In the text a picture is this one character, which is why pasteSize and insertPicture count
    // it as 1 however many bytes it has.
    r.text = QString(QChar(rtf::kPictureChar));
    r.picture = picture;
    b.paragraph.runs.append(r);
    d.blocks.append(b);
    const auto [a, e] = selectionDoc();
    // Comes before the snapshot and the removal, so a refusal leaves the selected text in place.
    requireUnprotected(a, e);
    RichTextBoxOp op(this);
    takeUndoSnapshot();
    QTextCursor c = textCursor();
    c.removeSelectedText();
    rtf::RtfTextDocument::insert(c, d, false);
    setTextCursor(c);
}

qint64 RichTextBox::pictureBytes() const
{
    qint64 n = 0;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                n += f.property(rtf::PictData).toByteArray().size() * qint64(it.fragment().length());
    return n;
}

qint64 RichTextBox::pictureBytes(int from, int to) const
{
    // The arguments are positions as the box counts them and have to be mapped to the document's.
    // A negative start becomes 0, and an end before the start gives an empty range.
    const int a = positions().toDocument(std::max(0, from));
    const int b = positions().toDocument(std::max(from, to));
    qint64 n = 0;
    for (QTextBlock block = m_doc->findBlock(a); block.isValid() && block.position() < b; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The overlap of fragment and range: 10..14 against 12..20 gives min(20, 14) - max(12,
            // 10) = 2 pictures. It is zero or negative when they do not meet, which the test below
            // filters out.
            const int inside = std::min(b, f.position() + f.length()) - std::max(a, f.position());
            if (const QTextCharFormat format = f.charFormat(); inside > 0 && format.isImageFormat())
                n += format.property(rtf::PictData).toByteArray().size() * qint64(inside);
        }
    return n;
}

void RichTextBox::setPicturesKeptElsewhere(std::function<qint64()> bytes)
{
    // The function is called anew at every check, so the sum follows what the other places hold at
    // that moment. Whatever it refers to must therefore live as long as it is installed here.
    m_pictureRoom = [bytes = std::move(bytes)] { return PictureRoom{.elsewhere = bytes()}; };
}

bool RichTextBox::pictureFits(qint64 bytes, const QString &what) const
{
    // Without an installed callback the defaults of PictureRoom apply, so there is a limit even
    // for a box standing alone.
    const PictureRoom room = m_pictureRoom ? m_pictureRoom() : PictureRoom{};
    const qint64 kept = pictureBytes() + room.elsewhere;
    const qint64 most = room.most;
    if (kept + bytes <= most)
        return true;
    MsgBox(QStringLiteral("%1 (%2) does not fit: the pictures of %3 would come to %4, where at most "
                          "%5 fit (%6 too many).\r\nRemove pictures that are no longer needed, or use a smaller "
                          "copy of this one (fewer pixels, or saved as JPEG). Nothing was inserted.")
               .arg(what, FileSize::megabytes(bytes), room.place, FileSize::megabytes(kept + bytes),
                    FileSize::megabytes(most), FileSize::megabytes(kept + bytes - most)),
           MsgBoxStyle::vbExclamation, QStringLiteral("Picture too large"));
    return false;
}

bool RichTextBox::insertPicture(const rtf::Picture &picture, const QString &what)
{
    const auto [a, b] = selectionDoc();
    // Replacing a selection of 5 characters asks for 1 - 5 = -4, so a full box still takes a
    // picture in exchange for text.
    if (!hasRoomFor(1 - (b - a))) {
        PasteGuard::tellTooLong(PasteGuard::kMaxChars);
        return false;
    }
    if (!pictureFits(picture.data.size(), what))
        return false;
    insertPictureRun(picture);
    return true;
}

QString RichTextBox::pictureProblem(const rtf::Document &d)
{
    QString why;
    // sumOf serves only as the walk over the paragraphs, tables included; its zero total is
    // ignored. The first problem found is kept, since later pictures are skipped once why is
    // filled.
    sumOf(d, [&](const rtf::Paragraph &p) {
        for (const rtf::Run &r : p.runs)
            if (why.isEmpty() && r.isPicture && (r.picture.kind == u"pngblip" || r.picture.kind == u"jpegblip"))
                why = rtf::RtfPicture::insertProblem(r.picture.data);
        return qint64(0);
    });
    return why;
}

void RichTextBox::tellPictureProblem(const QString &what, const QString &why)
{
    MsgBox(QStringLiteral("Picture Error!\r\n\r\n%1 cannot be shown. %2\r\nNothing was changed.").arg(what, why),
           MsgBoxStyle::vbExclamation);
}

void RichTextBox::Copy()
{
    // Without a selection the clipboard keeps its contents, rather than being overwritten with
    // nothing.
    if (textCursor().hasSelection())
        QGuiApplication::clipboard()->setMimeData(selectionMime());
}

bool RichTextBox::Paste()
{
    // A read-only box answers false without PasteRefused, whereas insertFromMimeData emits it in
    // that case too.
    if (isReadOnly())
        return false;
    const QMimeData *d = QGuiApplication::clipboard()->mimeData();
    if (!d || !pasteFits(d)) {
        emit PasteRefused();
        return false;
    }
    const BusyPointer busy(d->text().size() > kBusyPasteBytes);
    // Unlike in insertFromMimeData, an AppError raised by the insertion is passed on to the
    // caller; keyPressEvent catches it and beeps.
    if (const QByteArray rtf = Clipboard::rtfOf(d); !rtf.isEmpty())
        insertRtf(rtf);
    else if (insertPictureFile(Clipboard::pictureFileOf(d)))
        ;
    else if (d->hasImage())
        insertImage(qvariant_cast<QImage>(d->imageData()));
    else if (d->hasText())
        setSelText(d->text());
    return true;
}

// ---- keyboard -------------------------------------------------------------

int RichTextBox::vbShift(Qt::KeyboardModifiers m)
{
    // The bits add up: Shift with Alt gives 1 | 4 = 5.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int RichTextBox::vbKeyCode(const QKeyEvent *e)
{
    const int k = e->key();
    // Qt's codes for letters and digits are their ASCII values, capitals for the letters, and need
    // no mapping.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    // The function keys are consecutive on both sides: F5 gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Zero means no code: keyPressEvent and keyReleaseEvent then raise no KeyDown or KeyUp.
    default: return 0;
    }
}

namespace {
bool isNavigation(int key)
{
    switch (key) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}
} // namespace

bool RichTextBox::userEditAllowed(QKeyEvent *e)
{
    if (isReadOnly())
        return false;
    auto [a, b] = selectionDoc();
    // A bare caret still deletes a neighbour, so the range grows to include it: at 7, Backspace
    // tests 6..7 and Delete 7..8. The bounds keep it inside the document at either end.
    if (a == b && e->key() == Qt::Key_Backspace)
        a = std::max(0, a - 1);
    else if (a == b && e->key() == Qt::Key_Delete)
        b = std::min(m_doc->characterCount() - 1, b + 1);
    return !rangeHasProtected(a, b);
}

bool RichTextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Shift is masked out, so Ctrl+Shift+Left counts as the box's own key just as Ctrl+Left
        // does.
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const bool ours = mods == Qt::ControlModifier
            && (k->key() == Qt::Key_C || k->key() == Qt::Key_X || k->key() == Qt::Key_V || isNavigation(k->key()));
        // Ignoring the override lets a matching shortcut fire. Keys without Ctrl or Alt go on to
        // QTextEdit, which claims those it types.
        if (mods && !ours) {
            e->ignore(); // menu accelerators take the key before the box
            return true;
        }
    }
    return QTextEdit::event(e);
}

void RichTextBox::keyPressEvent(QKeyEvent *e)
{
    int code = vbKeyCode(e);
    const int shift = vbShift(e->modifiers());
    if (code) {
        // The handler may write to code. Only zero has an effect, cancelling the key; with another
        // value the rest of this method still goes by e->key().
        emit KeyDown(code, shift);
        if (code == 0)
            return; // cancelled with its KeyPress
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    // Moving the caret edits nothing, so these keys go past KeyPress, the protection check and the
    // undo snapshot, and work in a read-only box too.
    if (isNavigation(e->key())) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    if (ctrl && (e->key() == Qt::Key_C || e->key() == Qt::Key_X || e->key() == Qt::Key_V)) {
        bool refused = false;
        try {
            if (e->key() == Qt::Key_C)
                Copy();
            else if (isReadOnly())
                QApplication::beep();
            else if (e->key() == Qt::Key_X)
                Cut();
            else
                refused = !Paste();
        } catch (const AppError &) {
            QApplication::beep();
        }
        // A paste refused (or of nothing) typed nothing: the handlers that
        // count a key as an edit do not see it.
        if (refused)
            return;
        // Letters count from 1: C gives 3, V gives 22 and X gives 24.
        int ascii = e->key() - Qt::Key_A + 1; // the control code follows the edit, as its character message did
        emit KeyPress(ascii);
        return;
    }
    if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        int ascii = e->key() - Qt::Key_A + 1; // control codes are raised, never typed
        emit KeyPress(ascii);
        return;
    }
    // Ignored rather than swallowed, so that the parent widget can still handle the combination.
    if (ctrl || alt) {
        e->ignore();
        return;
    }
    // Return, Backspace and Tab are named one by one because the last test accepts only characters
    // from the space upwards.
    int ascii = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        ascii = 13;
    else if (e->key() == Qt::Key_Backspace)
        ascii = 8;
    else if (e->key() == Qt::Key_Tab)
        ascii = 9;
    else if (!e->text().isEmpty() && e->text()[0] >= u' ')
        ascii = e->text()[0].unicode();
    // Remembers the character before the handler sees it, to tell below whether it was replaced.
    const int typed = ascii;
    // Delete has no character and raises no KeyPress, but it is an edit: it goes on to the checks
    // below with ascii at 0, while other keys without a character are left to QTextEdit.
    if (ascii) {
        emit KeyPress(ascii);
        if (ascii == 0)
            return;
    } else if (e->key() != Qt::Key_Delete) {
        QTextEdit::keyPressEvent(e);
        return;
    }
    // Tested after KeyPress, so that it judges the selection and protection as the handler left
    // them.
    if (!userEditAllowed(e)) {
        QApplication::beep();
        return;
    }
    // One snapshot covers a whole run of typing, so that undo takes the run back together instead
    // of key by key.
    if (!m_typingRun)
        takeUndoSnapshot();
    // The event still carries the original text, so a replaced character has to be inserted by
    // hand: a handler that turns 97 into 65 gets "A" where "a" was typed.
    if (ascii != typed && ascii >= 32) {
        QTextCursor c = textCursor();
        c.insertText(QString(QChar(ascii)), insertionFormat());
        setTextCursor(c);
    } else {
        // QTextEdit types with its current format, so that is brought into line with
        // insertionFormat() first, and left alone when they already agree.
        if (const QTextCharFormat f = insertionFormat(); f != currentCharFormat())
            setCurrentCharFormat(f);
        QTextEdit::keyPressEvent(e);
    }
    m_typingRun = true; // the caret moved with the typing: the run goes on
    m_lastAnchor = textCursor().anchor();
    m_lastPosition = textCursor().position();
}

void RichTextBox::keyReleaseEvent(QKeyEvent *e)
{
    int code = vbKeyCode(e);
    if (code)
        emit KeyUp(code, vbShift(e->modifiers()));
    QTextEdit::keyReleaseEvent(e);
}

// ---- mouse, focus, drops ------------------------------------------------------

int RichTextBox::vbButton(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

void RichTextBox::mousePressEvent(QMouseEvent *e)
{
    // A click ends the typing run, so the next key takes a new undo snapshot.
    m_typingRun = false;
    // Raised before QTextEdit handles the press, so the handler still sees the old caret and
    // selection. Positions are converted from pixels to twips.
    emit MouseDown(vbButton(e->button()), vbShift(e->modifiers()), e->position().x() * rtf::kTwipsPerPixel,
                   e->position().y() * rtf::kTwipsPerPixel);
    QTextEdit::mousePressEvent(e);
}

void RichTextBox::mouseMoveEvent(QMouseEvent *e)
{
    // A move has no button of its own, so the ones held down are reported, combined: left and
    // right together give 3.
    emit MouseMove(vbButton(e->buttons()), vbShift(e->modifiers()), e->position().x() * rtf::kTwipsPerPixel,
                   e->position().y() * rtf::kTwipsPerPixel);
    // A drag may start here; dropped elsewhere as a move, Qt would delete
    // the selection itself, protection or not. Such a drag only copies.
    const bool copyOnly = (e->buttons() & Qt::LeftButton) && !isReadOnly() && dragCopiesOnly();
    if (copyOnly)
        setReadOnly(true);
    QTextEdit::mouseMoveEvent(e);
    // Lifts the lock as soon as the base handler returns. copyOnly is false for a box that was
    // read-only to begin with, so this does not unlock one.
    if (copyOnly)
        setReadOnly(false);
}

bool RichTextBox::dragCopiesOnly() const
{
    const QTextCursor c = textCursor();
    // Some protected text anywhere in the selection is enough, since a move would delete the
    // selection as a whole.
    return isReadOnly() || (c.hasSelection() && rangeHasProtected(c.selectionStart(), c.selectionEnd()));
}

void RichTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    // The base handler goes first, so MouseUp and Click find the final selection. Click follows
    // MouseUp and is raised for the left button alone.
    QTextEdit::mouseReleaseEvent(e);
    emit MouseUp(vbButton(e->button()), vbShift(e->modifiers()), e->position().x() * rtf::kTwipsPerPixel,
                 e->position().y() * rtf::kTwipsPerPixel);
    if (e->button() == Qt::LeftButton)
        emit Click();
}

void RichTextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTextEdit::mouseDoubleClickEvent(e);
    emit DblClick();
}

void RichTextBox::focusInEvent(QFocusEvent *e)
{
    QTextEdit::focusInEvent(e);
    emit GotFocus();
}

void RichTextBox::focusOutEvent(QFocusEvent *e)
{
    QTextEdit::focusOutEvent(e);
    emit LostFocus();
}

// Drops are offered to the owner only; the box never inserts one itself.
// The enter is always taken, so that moves and the leave keep being offered
// even while the owner refuses the drop.
void RichTextBox::dragEnterEvent(QDragEnterEvent *e)
{
    // The last argument tells the owner the stage of the drag: 0 on entering, 2 while moving and 1
    // on leaving.
    offerDrag(e, 0);
    e->accept();
}

void RichTextBox::dragMoveEvent(QDragMoveEvent *e)
{
    offerDrag(e, 2);
}

void RichTextBox::offerDrag(QDragMoveEvent *e, int state)
{
    // A leave event carries no data, position or keys, so the latest ones are kept for
    // dragLeaveEvent to report.
    m_dragData = e->mimeData();
    m_dragPos = e->position();
    m_dragButton = vbButton(e->buttons());
    m_dragShift = vbShift(e->modifiers());
    // Starts as the source's proposal, 2 for a move and 1 for anything else, and may be rewritten
    // by the owner; 0 refuses the drop at this position.
    int effect = e->proposedAction() == Qt::MoveAction ? 2 : 1;
    emit OLEDragOver(e->mimeData(), effect, m_dragButton, m_dragShift, m_dragPos.x() * rtf::kTwipsPerPixel,
                     m_dragPos.y() * rtf::kTwipsPerPixel, state);
    if (effect == 0) {
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
        return;
    }
    // Any effect other than 0 and 2 is taken as a copy.
    e->setDropAction(effect == 2 ? Qt::MoveAction : Qt::CopyAction);
    e->accept();
}

void RichTextBox::dragLeaveEvent(QDragLeaveEvent *e)
{
    // Here only to fill the argument: what the handler writes to it is not read, as there is
    // nothing left to accept.
    int effect = 0;
    emit OLEDragOver(m_dragData.data(), effect, m_dragButton, m_dragShift, m_dragPos.x() * rtf::kTwipsPerPixel,
                     m_dragPos.y() * rtf::kTwipsPerPixel, 1);
    m_dragData.clear();
    e->accept();
}

void RichTextBox::dropEvent(QDropEvent *e)
{
    // A drop ends the drag in place of a leave, so the remembered data is let go here as well.
    m_dragData.clear();
    int effect = e->proposedAction() == Qt::MoveAction ? 2 : 1;
    emit OLEDragDrop(e->mimeData(), effect, vbButton(e->buttons()), vbShift(e->modifiers()),
                     e->position().x() * rtf::kTwipsPerPixel, e->position().y() * rtf::kTwipsPerPixel);
    // Nothing here takes the dropped data itself (the owner loads a file at
    // most): a move said back would have the source, another box, delete a
    // dragged photo that nothing took.
    e->setDropAction(effect == 0 ? Qt::IgnoreAction : Qt::CopyAction);
    e->accept();
}

// ---- input methods ------------------------------------------------------------

// Text composed through an input method is typing: protected text and Locked
// refuse it as they refuse keys, and a committed string raises KeyPress for
// each of its characters.
bool RichTextBox::inputMethodEditAllowed(const QInputMethodEvent *e) const
{
    if (isReadOnly())
        return false;
    auto [a, b] = selectionDoc();
    if (e->replacementLength() > 0 || e->replacementStart() != 0) {
        const int caret = textCursor().position();
        // The replacement start is relative to the caret: at 10, a start of -3 and a length of 2
        // mean 7..9. Both ends are clamped to the document, and the range tested then spans this
        // text and the selection.
        const int from = std::clamp(caret + e->replacementStart(), 0, m_doc->characterCount() - 1);
        const int to = std::clamp(from + e->replacementLength(), 0, m_doc->characterCount() - 1);
        a = std::min(a, from);
        b = std::max(b, to);
    }
    return !rangeHasProtected(a, b);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    const QTextLayout *layout = textCursor().block().layout();
    const QString shown = layout ? layout->preeditAreaText() : QString();
    // An event that commits nothing, replaces nothing and leaves the composition as shown only
    // concerns its cursor or looks. It is passed on without protection check or snapshot, even in
    // a read-only box.
    const bool edits = !e->commitString().isEmpty() || e->replacementLength() > 0 || e->preeditString() != shown;
    if (!edits) {
        QTextEdit::inputMethodEvent(e);
        return;
    }
    if (!inputMethodEditAllowed(e)) {
        QApplication::beep();
        if (!shown.isEmpty()) {
            // An event without composition or commit text empties the composition area and leaves
            // the document's text alone.
            QInputMethodEvent reset; // drops the composition shown so far
            QTextEdit::inputMethodEvent(&reset);
        }
        e->accept();
        return;
    }
    // Plain committed text, with no composition involved, is filtered through KeyPress and
    // inserted here. The other branch leaves composition and replacement to QTextEdit, which keeps
    // track of their state.
    if (e->replacementLength() == 0 && e->preeditString().isEmpty() && shown.isEmpty()) {
        QString typed;
        for (const QChar ch : e->commitString()) {
            // The handler may change the code or set it to 0. Control codes other than tab and
            // carriage return are left out of the text, so a 0 drops the character.
            int ascii = ch.unicode();
            emit KeyPress(ascii);
            if (ascii >= 32 || ascii == 9 || ascii == 13)
                typed += QChar(ascii);
        }
        // The permission is asked again because the handlers have run since and may have moved the
        // selection or locked the box. Text that they cancelled entirely ends silently; only a
        // refusal beeps.
        if (typed.isEmpty() || !inputMethodEditAllowed(e)) {
            if (!typed.isEmpty())
                QApplication::beep();
            e->accept();
            return;
        }
        if (!m_typingRun)
            takeUndoSnapshot();
        QTextCursor c = textCursor();
        insertPlain(c, typed, insertionFormat());
        setTextCursor(c);
        e->accept();
    } else {
        if (!m_typingRun)
            takeUndoSnapshot();
        if (const QTextCharFormat f = insertionFormat(); f != currentCharFormat())
            setCurrentCharFormat(f);
        QTextEdit::inputMethodEvent(e);
    }
    // Set after the edit, as in keyPressEvent, so that keys and composed text continue the same
    // run and share one undo snapshot.
    m_typingRun = true;
    m_lastAnchor = textCursor().anchor();
    m_lastPosition = textCursor().position();
}

void RichTextBox::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept(); // the owner pops up its own menu on MouseUp
}

// ---- display lines -----------------------------------------------------------

QList<RichTextBox::Line> RichTextBox::lines() const
{
    // The query is const for its callers, but it may have to set the layout width, which needs the
    // non-const object.
    auto *self = const_cast<RichTextBox *>(this);
    if (!isVisible() || m_rightMargin > 0) {
        // a box never shown lays its text out at its own laid-out width
        const double w = m_rightMargin > 0 ? m_rightMargin / rtf::kTwipsPerPixel : hiddenTextWidth();
        // Setting the width lays the text out again, so it is done only when it differs. A
        // positive m_rightMargin, converted from twips to pixels, takes precedence over the box's
        // own width.
        if (m_doc->textWidth() != w)
            self->m_doc->setTextWidth(w);
    }
    m_doc->documentLayout()->documentSize(); // lays the whole document out
    QList<Line> out;
    const RichTextPositions &pos = positions();
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        if (QTextTable *t = QTextCursor(b).currentTable()) {
            const QTextTableCell cell = t->cellAt(b.position());
            // A table row counts as a single line. Only the first block of its first cell gets
            // past this test; the other blocks of the row are skipped, or the row would be listed
            // repeatedly.
            if (cell.column() != 0 || cell.firstCursorPosition().block() != b)
                continue;
            const int start = pos.fromDocument(b.position());
            // The line runs to the end of the row's last cell, so its text takes in all the cells
            // of the row.
            const int end = pos.fromDocument(t->cellAt(cell.row(), t->columns() - 1).lastPosition());
            out.append({start, end - start, pos.text(start, end)});
            continue;
        }
        const QTextLayout *layout = b.layout();
        const int n = layout ? layout->lineCount() : 0;
        // A block for which the layout holds no lines still counts as one, with its whole text;
        // the 1 taken off its length is the break.
        if (n == 0) {
            const int start = pos.fromDocument(b.position());
            out.append({start, b.length() - 1, b.text()});
            continue;
        }
        const QString text = b.text();
        for (int i = 0; i < n; ++i) {
            const QTextLine l = layout->lineAt(i);
            // textStart() counts from the start of the block, so the block's position is added
            // before mapping to the positions of the box.
            const int start = pos.fromDocument(b.position() + l.textStart());
            // Keeps the break out of the length: in a block of length 12, a line starting at 5 has
            // at most 12 - 1 - 5 = 6 characters.
            const int len = std::min(l.textLength(), b.length() - 1 - l.textStart());
            out.append({start, len, text.mid(l.textStart(), len)});
        }
    }
    // Guarantees at least one line, on which LineLength relies when it indexes the list without a
    // test.
    if (out.isEmpty())
        out.append({0, 0, QString()});
    self->suspendLayout();
    return out;
}

// The width the text area would have if the box were shown: without the
// frame, and without the vertical scroll bar when the text would need it.
double RichTextBox::hiddenTextWidth() const
{
    const int full = std::max(1, width() - 2 * frameWidth());
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    switch (verticalScrollBarPolicy()) {
    case Qt::ScrollBarAlwaysOff:
        return full;
    case Qt::ScrollBarAlwaysOn:
        return std::max(1, full - bar);
    default:
        break;
    }
    // The need for a scroll bar is judged at the full width. The document is left at that width,
    // and lines() then sets the one returned here if it differs.
    if (m_doc->textWidth() != full)
        m_doc->setTextWidth(full);
    const bool needsBar = m_doc->size().height() > height() - 2 * frameWidth();
    return needsBar ? std::max(1, full - bar) : full;
}

int RichTextBox::lineOf(const QList<Line> &ls, int p) const
{
    if (p < 0)
        p = SelStart();
    auto it = std::upper_bound(ls.begin(), ls.end(), p, [](int v, const Line &l) { return v < l.start; });
    return std::max(0, int(it - ls.begin()) - 1);
}

int RichTextBox::LineCount() const
{
    return int(lines().size());
}

int RichTextBox::LineFromChar(int p) const
{
    return lineOf(lines(), p);
}

int RichTextBox::LineIndex(int line) const
{
    const QList<Line> ls = lines();
    // A negative number means the line of the caret. It is looked up in the list already built, as
    // LineFromChar would lay out and collect the lines a second time. A number past the end gives
    // -1.
    if (line < 0)
        line = lineOf(ls, -1);
    return line < ls.size() ? ls[line].start : -1;
}

int RichTextBox::LineLength(int p) const
{
    const QList<Line> ls = lines();
    return ls[lineOf(ls, p)].length;
}

QString RichTextBox::GetLine(int line) const
{
    const QList<Line> ls = lines();
    // Negative numbers give an empty string here; they do not stand for the caret's line as in
    // LineIndex.
    return line >= 0 && line < ls.size() ? ls[line].text : QString();
}

int RichTextBox::FirstVisibleLine() const
{
    const QTextCursor c = cursorForPosition(QPoint(0, 0));
    // The cursor at the top left corner holds a document position, which has to be mapped first,
    // since LineFromChar compares with starts counted as the box counts them.
    return LineFromChar(fromDocumentPosition(c.position()));
}

QRect RichTextBox::FormattingRectPixels() const
{
    return viewport()->geometry();
}

std::pair<qint32, qint32> RichTextBox::GetSel() const
{
    const QTextCursor c = textCursor();
    // The lower position comes first even when the selection was made backwards, so the pair does
    // not tell at which end the caret is.
    return {fromDocumentPosition(c.selectionStart()), fromDocumentPosition(c.selectionEnd())};
}

QPoint RichTextBox::CaretPosPixels() const
{
    // cursorRect() is relative to the viewport; adding the viewport's position makes the point
    // relative to the box.
    return cursorRect().topLeft() + viewport()->pos();
}
