#include "platform/files/EncodedFile.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"

#include "platform/runtime/AppError.h"
#include "platform/controls/BusyPointer.h"
#include "platform/files/savefile.h"
#include "platform/files/textfile.h"
#include "platform/controls/LongRunWrap.h"
#include "platform/controls/PasteGuard.h"
#include "platform/richtext/RichTextBoxOp.h"
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPager.h"
#include "platform/richtext/RichTextPositions.h"
#include "platform/printer/RenderTarget.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"
#include "platform/controls/controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <cmath>

struct RichTextBox::Snapshot {
    std::unique_ptr<RichTextDocument> doc;
    int anchor = 0;
    int position = 0;
};

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent), m_doc(new RichTextDocument(this)), m_font(QStringLiteral("Arial"), 10)
{
    m_doc->setDefaultFont(m_font);
    setDocument(m_doc);
    setAcceptRichText(true);
    setUndoRedoEnabled(false);
    setTabChangesFocus(false);
    PasteGuard::leaveToBox(this); // bounds its pastes by its own measure (pictures, rich text)
    QTextEdit::setFont(m_font);
    setHideSelection(true);
    LongRunWrap::attach(m_doc);
    connect(m_doc, &QTextDocument::contentsChanged, this, &RichTextBox::contentChanged);
    suspendLayout();
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::checkSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::checkSelection);
}

RichTextBox::~RichTextBox() = default;

RichTextBox *RichTextBox::createLike(const RichTextBox &design, QWidget *parent)
{
    auto *box = new RichTextBox(parent);
    box->hide();
    box->setObjectName(design.objectName());
    box->setFont(design.m_font);
    box->setRightMargin(design.m_rightMargin);
    box->setBackColor(design.BackColor());
    box->setLocked(design.Locked());
    box->setEnabled(design.isEnabled());
    box->setGeometry(design.geometry());
    box->setVerticalScrollBarPolicy(design.verticalScrollBarPolicy());
    box->setHorizontalScrollBarPolicy(design.horizontalScrollBarPolicy());
    box->setHideSelection(design.m_hideSelection);
    box->setMouseIcon(design.m_mouseIcon);
    box->setMousePointer(design.m_mousePointer);
    return box;
}

// ---- bookkeeping -------------------------------------------------------

void RichTextBox::suspendLayout()
{
    // A document without a page size is never laid out.
    if (!isVisible() && !m_doc->pageSize().isNull())
        m_doc->setPageSize(QSizeF(0, 0));
}

void RichTextBox::showEvent(QShowEvent *e)
{
    QTextEdit::showEvent(e);
    if (m_doc->pageSize().isNull())
        setLineWrapColumnOrWidth(lineWrapColumnOrWidth()); // lays the text out at the shown width
}

void RichTextBox::hideEvent(QHideEvent *e)
{
    QTextEdit::hideEvent(e);
    suspendLayout();
}

const RichTextPositions &RichTextBox::positions() const
{
    if (!m_positions)
        m_positions = std::make_unique<RichTextPositions>(m_doc);
    return *m_positions;
}

void RichTextBox::contentChanged()
{
    m_positions.reset();
    m_pager.reset();
    if (m_opDepth > 0)
        m_opChanged = true;
    else
        raiseChange();
}

void RichTextBox::raiseChange()
{
    m_dataChanged = true;
    if (m_inChange)
        return; // changes made by the box's own Change handler raise none
    m_inChange = true;
    try {
        emit Change();
    } catch (...) {
        m_inChange = false;
        throw;
    }
    m_inChange = false;
}

void RichTextBox::checkSelection()
{
    if (m_opDepth > 0)
        return;
    const QTextCursor c = textCursor();
    if (c.anchor() == m_lastAnchor && c.position() == m_lastPosition)
        return;
    m_lastAnchor = c.anchor();
    m_lastPosition = c.position();
    m_typingRun = false;
    emit SelChange();
}

void RichTextBox::endOperation()
{
    if (m_opChanged) {
        m_opChanged = false;
        raiseChange();
    }
    checkSelection();
}

std::pair<int, int> RichTextBox::selectionDoc() const
{
    const QTextCursor c = textCursor();
    return {c.selectionStart(), c.selectionEnd()};
}

void RichTextBox::selectDoc(int anchor, int position)
{
    QTextCursor c(m_doc);
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int RichTextBox::toDocumentPosition(int p) const { return positions().toDocument(p); }
int RichTextBox::fromDocumentPosition(int docPos) const { return positions().fromDocument(docPos); }

rtf::CharFormat RichTextBox::defaultFormat() const
{
    rtf::CharFormat f;
    f.font = m_font.family();
    f.halfPoints = std::max(2, int(std::lround(m_font.pointSizeF() * 2)));
    f.bold = m_font.bold();
    f.italic = m_font.italic();
    return f;
}

// ---- undo ---------------------------------------------------------------

void RichTextBox::takeUndoSnapshot()
{
    auto s = std::make_unique<Snapshot>();
    s->doc.reset(RichTextDocument::copyOf(m_doc));
    s->anchor = textCursor().anchor();
    s->position = textCursor().position();
    m_undo = std::move(s);
}

void RichTextBox::clearUndo()
{
    m_undo.reset();
}

namespace {
// The protected runs of a document, in order.
QStringList protectedRuns(const QTextDocument *doc)
{
    QStringList runs;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().boolProperty(rtf::CharProtected))
                runs << it.fragment().text();
    return runs;
}
} // namespace

void RichTextBox::Undo()
{
    if (!m_undo || isReadOnly())
        return;
    if (protectedRuns(m_undo->doc.get()) != protectedRuns(m_doc))
        Raise(ErrNo::ProtectedText, QStringLiteral("Protected text"));
    RichTextBoxOp op(this);
    std::unique_ptr<Snapshot> restore = std::move(m_undo);
    takeUndoSnapshot(); // a second Undo redoes
    replaceAll([&](QTextCursor &c) {
        c.insertFragment(QTextDocumentFragment(restore->doc.get()));
        c.setPosition(0);
        c.setBlockFormat(restore->doc->begin().blockFormat());
        c.setBlockCharFormat(restore->doc->begin().charFormat());
    });
    RichTextDocument::copyImages(restore->doc.get(), m_doc);
    rtf::RtfTextDocument::syncBullets(m_doc);
    const int last = m_doc->characterCount() - 1;
    selectDoc(std::min(restore->anchor, last), std::min(restore->position, last));
}

// ---- content ------------------------------------------------------------

void RichTextBox::replaceAll(const std::function<void(QTextCursor &)> &fill)
{
    m_doc->clear();
    m_doc->setDefaultFont(m_font);
    QTextCursor c(m_doc);
    c.beginEditBlock(); // one layout pass for the whole content
    c.setBlockCharFormat(rtf::RtfTextDocument::toQt(defaultFormat()));
    fill(c);
    c.endEditBlock();
    m_positions.reset();
    m_opChanged = true;
    m_lastAnchor = -1; // replacing everything always raises SelChange
}

void RichTextBox::insertPlain(QTextCursor &c, const QString &text, const QTextCharFormat &f)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.remove(QChar(rtf::kPictureChar)); // a picture cannot be made from plain text
    const QStringList paras = t.split(u'\n');
    for (qsizetype i = 0; i < paras.size(); ++i) {
        if (i > 0)
            c.insertBlock(c.blockFormat(), f);
        c.insertText(plainParagraph(paras[i]), f);
    }
}

// Control characters other than tab are kept out, as the RTF reader keeps
// them out, so that the box holds only what RTF can save and read back.
QString RichTextBox::plainParagraph(const QString &text)
{
    QString p;
    p.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
            p += u' ';
        else if (u >= 0x20 || u == '\t')
            p += ch;
    }
    return p;
}

QString RichTextBox::Text() const
{
    return positions().text();
}

void RichTextBox::setText(const QString &text)
{
    RichTextBoxOp op(this);
    clearUndo();
    replaceAll([&](QTextCursor &c) { insertPlain(c, text, rtf::RtfTextDocument::toQt(defaultFormat())); });
    m_readDamage.clear();
    selectDoc(0, 0);
}

QByteArray RichTextBox::TextRTFBytes() const
{
    return rtf::RtfWriter::write(TextModel(), defaultFormat());
}

QByteArray RichTextBox::TextRTFBinaryBytes() const
{
    return rtf::RtfWriter::write(TextModel(), defaultFormat(), rtf::RtfWriter::PictureData::Binary);
}

rtf::Document RichTextBox::TextModel() const
{
    return rtf::RtfTextDocument::extract(m_doc, 0, m_doc->characterCount() - 1, defaultFormat());
}

void RichTextBox::setTextModel(const rtf::Document &model)
{
    RichTextBoxOp op(this);
    clearUndo();
    replaceAll([&](QTextCursor &c) { rtf::RtfTextDocument::insert(c, model, true); });
    m_readDamage = model.damage;
    selectDoc(0, 0);
}

QString RichTextBox::TextRTF() const
{
    return QString::fromLatin1(TextRTFBytes());
}

void RichTextBox::setTextRTFBytes(const QByteArray &rtf)
{
    if (!rtf::RtfReader::isRtf(rtf)) {
        setText(codepage::toUnicode(rtf));
        return;
    }
    const rtf::Document model = rtf::RtfReader::read(rtf);
    if (model.cut)
        Raise(ErrNo::OutOfMemory, QStringLiteral("The rich text is too large to read whole (%1). Nothing was changed.")
                                      .arg(FileSize::againstLimit(rtf.size(), RichTextLimits::kMaxRtfBytes)));
    setTextModel(model);
}

void RichTextBox::setTextRTF(const QString &rtf)
{
    if (!rtf::RtfReader::isRtf(rtf)) {
        setText(rtf);
        return;
    }
    setTextRTFBytes(rtfBytes(rtf));
}

void RichTextBox::LoadFile(const QString &path, int type, EncodedFile::Version *version)
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        Raise(ErrNo::PathNotFound);
    if (!info.exists())
        Raise(ErrNo::FileNotFound);
    RegularFile::require(path);
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    // Only rich text carries pictures: plain text keeps the bound of a text file.
    const bool rich = type == 0 && rtf::RtfReader::isRtf(f.peek(8));
    const qint64 most = rich ? kMaxPasteBytes : textfile::kMaxBytes;
    const auto tooLarge = [&] {
        Raise(ErrNo::OutOfMemory, QStringLiteral("%1 is too large to open (%2).")
                                      .arg(QDir::toNativeSeparators(path),
                                           FileSize::overLimit(std::max<qint64>(f.size(), most + 1), most)));
    };
    // A file that says it is too large is not read at all.
    if (f.size() > most)
        tooLarge();
    const EncodedFile::Versioned read = EncodedFile::readVersioned(f, most);
    if (read.cut)
        tooLarge();
    if (rich)
        setTextRTFBytes(read.bytes);
    else
        setText(codepage::toUnicode(read.bytes));
    if (version)
        *version = read.version;
}

void RichTextBox::setFileName(const QString &path)
{
    LoadFile(path, 0);
    m_fileName = path;
}

void RichTextBox::SaveFile(const QString &path, int type) const
{
    QByteArray bytes;
    if (type == 0) {
        bytes = TextRTFBytes();
    } else {
        QString t = Text();
        t.remove(QChar(rtf::kPictureChar));
        bytes = codepage::fromUnicode(t);
    }
    savefile::saveDocumentOrRaise(path, bytes);
}

int RichTextBox::ParagraphCount() const
{
    return m_doc->blockCount();
}

QString RichTextBox::ParagraphText(int index) const
{
    return m_doc->findBlockByNumber(index).text();
}

// ---- selection ----------------------------------------------------------

int RichTextBox::SelStart() const
{
    return positions().fromDocument(textCursor().selectionStart());
}

int RichTextBox::SelLength() const
{
    const auto [a, b] = selectionDoc();
    return positions().fromDocument(b) - positions().fromDocument(a);
}

void RichTextBox::setSelStart(int p)
{
    if (p < 0)
        Raise(ErrNo::InvalidPropertyValue);
    RichTextBoxOp op(this);
    const int d = positions().toDocument(p);
    selectDoc(d, d);
}

void RichTextBox::setSelLength(int n)
{
    if (n < 0)
        Raise(ErrNo::InvalidPropertyValue);
    RichTextBoxOp op(this);
    const int start = SelStart();
    const qint64 end = std::min<qint64>(qint64(start) + n, positions().length());
    selectDoc(positions().toDocument(start), positions().toDocument(int(end)));
}

QString RichTextBox::SelText() const
{
    return positions().text(SelStart(), SelStart() + SelLength());
}

bool RichTextBox::rangeHasProtected(int from, int to) const
{
    auto protectedAt = [this](int pos) {
        QTextCursor c(m_doc);
        c.setPosition(pos);
        if (c.atBlockEnd())
            return false;
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat().boolProperty(rtf::CharProtected);
    };
    if (from == to) // inside a protected run, not at its edge
        return from > 0 && protectedAt(from - 1) && protectedAt(from);
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() < to && f.position() + f.length() > from
                && f.charFormat().boolProperty(rtf::CharProtected))
                return true;
        }
    }
    return false;
}

void RichTextBox::requireUnprotected(int from, int to) const
{
    if (rangeHasProtected(from, to))
        Raise(ErrNo::ProtectedText, QStringLiteral("Protected text"));
}

QTextCharFormat RichTextBox::insertionFormat() const
{
    // Text put at the edge of a protected run does not join it, unless
    // SelProtected was set on the insertion point itself.
    QTextCharFormat f = currentCharFormat();
    if (!f.boolProperty(rtf::CharProtected))
        return f;
    QTextCursor inherited(m_doc);
    inherited.setPosition(textCursor().position());
    if (inherited.charFormat() == f)
        f.clearProperty(rtf::CharProtected);
    return f;
}

void RichTextBox::setSelText(const QString &text)
{
    const auto [a, b] = selectionDoc();
    requireUnprotected(a, b);
    RichTextBoxOp op(this);
    takeUndoSnapshot();
    QTextCursor c = textCursor();
    QTextCharFormat f = insertionFormat();
    if (a < b) {
        QTextCursor first(m_doc);
        first.setPosition(a + 1);
        f = first.charFormat();
    }
    if (f.isImageFormat()) // a picture gives the text its character format only
        f = rtf::RtfTextDocument::toQt(rtf::RtfTextDocument::fromQt(f, defaultFormat()));
    c.beginEditBlock(); // one layout pass, however many lines
    c.removeSelectedText();
    insertPlain(c, text, f);
    c.endEditBlock();
    setTextCursor(c);
}

QString RichTextBox::SelRTF() const
{
    return QString::fromLatin1(SelRTFBytes());
}

QByteArray RichTextBox::SelRTFBytes() const
{
    const auto [a, b] = selectionDoc();
    const auto model = rtf::RtfTextDocument::extract(m_doc, a, b, defaultFormat());
    return rtf::RtfWriter::write(model, defaultFormat());
}

QString RichTextBox::SelRTFBinary() const
{
    const auto [a, b] = selectionDoc();
    const auto model = rtf::RtfTextDocument::extract(m_doc, a, b, defaultFormat());
    return QString::fromLatin1(rtf::RtfWriter::write(model, defaultFormat(), rtf::RtfWriter::PictureData::Binary));
}

QByteArray RichTextBox::rtfBytes(const QString &rtf)
{
    // RTF is ASCII but for the bytes of pictures after \bin, kept as the
    // characters U+0000 to U+00FF (TextRTF, SelRTFBinary); anything else in
    // the string is taken as code page text.
    QByteArray bytes(rtf.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : rtf) {
        const char16_t u = c.unicode();
        const int b = u <= 0xFF ? int(u) : codepage::charToByte(u);
        *out++ = b < 0 ? '?' : char(b);
    }
    return bytes;
}

void RichTextBox::insertRtf(const QByteArray &rtf, bool wholeParagraphs)
{
    const rtf::Document model = takeReadPaste(rtf);
    const auto [a, b] = selectionDoc();
    requireUnprotected(a, b);
    insertModel(model, wholeParagraphs, rtf.size() > 64 * 1024);
}

// The paste's rich text as pasteFits read it; other rich text read now.
rtf::Document RichTextBox::takeReadPaste(const QByteArray &rtf)
{
    std::optional<ReadPaste> read;
    read.swap(m_readPaste);
    if (read && read->rtf == rtf)
        return std::move(read->model);
    read.reset(); // not held while the other is read
    return rtf::RtfReader::read(rtf);
}

void RichTextBox::insertModel(const rtf::Document &model, bool wholeParagraphs, bool busyPointer)
{
    const auto [a, b] = selectionDoc();
    requireUnprotected(a, b);
    const BusyPointer busy(busyPointer);
    RichTextBoxOp op(this);
    takeUndoSnapshot();
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.removeSelectedText();
    rtf::RtfTextDocument::insert(c, model, wholeParagraphs);
    c.endEditBlock();
    setTextCursor(c);
}

void RichTextBox::setSelRTF(const QString &rtf)
{
    if (!rtf::RtfReader::isRtf(rtf)) {
        setSelText(rtf);
        return;
    }
    insertRtf(rtfBytes(rtf));
}

void RichTextBox::setSelRTFParagraphs(const QString &rtf)
{
    if (!rtf::RtfReader::isRtf(rtf)) {
        setSelText(rtf);
        return;
    }
    insertRtf(rtfBytes(rtf), true);
}

rtf::Document RichTextBox::selectionModel() const
{
    const auto [a, b] = selectionDoc();
    return rtf::RtfTextDocument::extract(m_doc, a, b, defaultFormat());
}

void RichTextBox::setSelParagraphs(const rtf::Document &model)
{
    insertModel(model, true, true);
}

std::shared_ptr<const QTextDocument> RichTextBox::contentSnapshot() const
{
    return std::shared_ptr<const QTextDocument>(RichTextDocument::copyOf(m_doc));
}

void RichTextBox::restoreContent(const QTextDocument &snapshot)
{
    RichTextBoxOp op(this);
    clearUndo();
    replaceAll([&](QTextCursor &c) {
        c.insertFragment(QTextDocumentFragment(&snapshot));
        c.setPosition(0);
        c.setBlockFormat(snapshot.begin().blockFormat());
        c.setBlockCharFormat(snapshot.begin().charFormat());
    });
    RichTextDocument::copyImages(&snapshot, m_doc);
    rtf::RtfTextDocument::syncBullets(m_doc);
    selectDoc(0, 0);
}

void RichTextBox::deleteSelection(bool copyFirst)
{
    const auto [a, b] = selectionDoc();
    if (a == b)
        return;
    requireUnprotected(a, b);
    if (copyFirst)
        Copy();
    RichTextBoxOp op(this);
    takeUndoSnapshot();
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

// Locked refuses the editing messages; the property setters still work.
void RichTextBox::Clear()
{
    if (!isReadOnly())
        deleteSelection(false);
}

void RichTextBox::Cut()
{
    if (!isReadOnly())
        deleteSelection(true);
}

// ---- find -----------------------------------------------------------------

int RichTextBox::Find(const QString &needle, int start, int end, int options)
{
    const QString text = Text();
    const int n = int(text.size());
    if (start < 0)
        start = SelStart();
    if (end < 0 || end > n)
        end = n;
    if (needle.isEmpty() || start > n)
        return -1;
    const Qt::CaseSensitivity cs = (options & rtfMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype p = text.indexOf(needle, start, cs); p >= 0 && p + needle.size() <= end;
         p = text.indexOf(needle, p + 1, cs)) {
        if (positions().normalize(int(p)) != p)
            continue; // never inside a break
        if (options & rtfWholeWord) {
            // a word boundary where the needle itself begins or ends with a word character
            if (p > 0 && isWordChar(needle.front()) && isWordChar(text[p - 1]))
                continue;
            if (p + needle.size() < n && isWordChar(needle.back()) && isWordChar(text[p + needle.size()]))
                continue;
        }
        if (!(options & rtfNoHighlight)) {
            RichTextBoxOp op(this);
            selectDoc(positions().toDocument(int(p)), positions().toDocument(int(p + needle.size())));
        }
        return int(p);
    }
    return -1;
}

// ---- box properties -------------------------------------------------------

void RichTextBox::applyLayoutWidth()
{
    if (m_rightMargin > 0) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(int(std::lround(m_rightMargin / rtf::kTwipsPerPixel)));
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
    suspendLayout();
}

void RichTextBox::setRightMargin(int twips)
{
    if (twips < 0)
        Raise(ErrNo::InvalidPropertyValue);
    m_rightMargin = twips;
    applyLayoutWidth();
}

void RichTextBox::setFont(const QFont &f)
{
    m_font = f;
    m_doc->setDefaultFont(f);
    QTextEdit::setFont(f);
    if (m_doc->isEmpty()) {
        QTextCursor c(m_doc);
        c.setBlockCharFormat(rtf::RtfTextDocument::toQt(defaultFormat()));
        setCurrentCharFormat(rtf::RtfTextDocument::toQt(defaultFormat()));
    }
}

QColor RichTextBox::BackColor() const
{
    return palette().color(QPalette::Base);
}

void RichTextBox::setBackColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

void RichTextBox::setHideSelection(bool v)
{
    m_hideSelection = v;
    QPalette p = palette();
    const QPalette active = QApplication::palette(this);
    p.setColor(QPalette::Inactive, QPalette::Highlight, v ? Qt::transparent : active.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               v ? active.color(QPalette::Inactive, QPalette::Text) : active.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void RichTextBox::setMousePointer(int v)
{
    if (v < 0 || (v > 15 && v != 99))
        Raise(ErrNo::InvalidPropertyValue);
    m_mousePointer = v;
    applyPointer();
}

void RichTextBox::setMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    applyPointer();
}

void RichTextBox::applyPointer()
{
    // the text area shows the pointer; its default there is the I-beam
    if (m_mousePointer == 0)
        viewport()->setCursor(Qt::IBeamCursor);
    else
        setPointerShape(viewport(), m_mousePointer, m_mouseIcon);
}

void RichTextBox::ZOrder(int position)
{
    ::ZOrder(this, position);
}

void RichTextBox::SetFocus()
{
    if (!isVisible() || !isEnabled())
        Raise(5, QStringLiteral("Invalid procedure call or argument"));
    setFocus();
}

// ---- paging -----------------------------------------------------------------

int RichTextBox::FormatRange(const FormatRangeRequest &r, bool render)
{
    const int width = r.rc.width();
    if (!m_pager || m_pager->widthTwips() != std::max(15, width))
        m_pager = std::make_unique<RichTextPager>(m_doc, width);
    int next = 0;
    if (render && r.target) {
        // print and preview alike: the target's painter works in twips
        r.target->drawWith(QStringLiteral("rich text from %1").arg(r.cpMin), [&](QPainter &painter, const QRectF &) {
            next = m_pager->formatRange(r.cpMin, r.rc.height(), &painter, QRectF(r.rc));
        });
    } else {
        const double s = r.devicePixelsPerTwip;
        const QRectF target(r.rc.left() * s, r.rc.top() * s, r.rc.width() * s, r.rc.height() * s);
        next = m_pager->formatRange(r.cpMin, r.rc.height(), render ? r.painter : nullptr, target);
    }
    if (r.cpMax >= 0 && next > r.cpMax)
        next = std::max(r.cpMax, r.cpMin);
    return next;
}

void RichTextBox::FormatRangeDone()
{
    m_pager.reset();
}

// ---- geometry in twips ------------------------------------------------------

void RichTextBox::Move(int left, int top, int width, int height)
{
    auto px = [](int twips) { return int(std::lround(twips / rtf::kTwipsPerPixel)); };
    setGeometry(px(left), px(top), std::max(0, px(width)), std::max(0, px(height)));
}

int RichTextBox::Left() const { return int(x() * rtf::kTwipsPerPixel); }
int RichTextBox::Top() const { return int(y() * rtf::kTwipsPerPixel); }
int RichTextBox::Width() const { return int(width() * rtf::kTwipsPerPixel); }
int RichTextBox::Height() const { return int(height() * rtf::kTwipsPerPixel); }
