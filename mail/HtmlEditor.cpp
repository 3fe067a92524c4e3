/*
 * A rich text editor for mail that takes in pictures and produces HTML with those pictures
 * attached. Pictures from a file, the clipboard or pasted RTF all go through insertPicture, which
 * stores two things under one generated name: a decoded image for the screen and the encoded file
 * for sending. The name is also the src of the img tag. sendableBodyHtml later looks up each src,
 * swaps known names for content ids and drops the other img tags.
 */
#include "mail/HtmlEditor.h"

#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RichTextLimits.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/system/msgbox.h"
#include "platform/system/smtp.h"
#include "ui/PicPrev.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// A colon and a running number follow this to make a picture's name, which is both its URL in the
// document and its key in the two maps.
const QString kPictureScheme = QStringLiteral("tegwell-picture");

// Finds double-quoted values only and returns an empty string when there is no match. The name
// goes into the pattern unescaped, so it must not contain regular expression characters.
QString attributeOf(const QString &tag, const QString &name)
{
    static const QString pattern = QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"");
    const QRegularExpression re(pattern.arg(name), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

// These two kinds hold a complete image file, so their bytes can be mailed unchanged.
bool isPictureFile(const rtf::Picture &p)
{
    return p.kind == u"jpegblip" || p.kind == u"pngblip";
}

// Narrower than this, a picture is shown at this width all the same (an
// editor not laid out yet).
constexpr int kLeastRoom = 160;

void tellTooLarge(const QString &what, qint64 size)
{
    MsgBox(QStringLiteral("%1 is too large to insert (%2).\r\nSave a smaller copy of it (fewer pixels, or as JPEG) "
                          "and insert that. Nothing was inserted.")
               .arg(what, FileSize::overLimit(size, RichTextLimits::kMaxPictureBytes)),
           MsgBoxStyle::vbExclamation);
}

} // namespace

HtmlEditor::HtmlEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Nothing named by a message is fetched: only pictures inserted here
    // are in the document's resources.
    document()->setMetaInformation(QTextDocument::DocumentUrl, QString());
}

// Sizes 1 to 7 pick by position, so 3 gives 12 points. Anything else gives 0, which execCommand
// refuses.
int HtmlEditor::pointSizeOf(int htmlSize)
{
    static const int points[] = {8, 10, 12, 14, 18, 24, 36};
    return htmlSize >= 1 && htmlSize <= 7 ? points[htmlSize - 1] : 0;
}

// textCursor() returns a copy, so without a selection a format merged into it alone would be lost.
// The second call carries it to the text typed next. Merging leaves the properties that format
// does not set as they were.
void HtmlEditor::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

// The format at the cursor decides for the whole selection: if it is bold there, a mixed selection
// turns normal throughout. Any command other than bold or italic counts as underline, so the
// caller must filter the names.
bool HtmlEditor::toggle(const QString &command)
{
    const QTextCharFormat current = textCursor().charFormat();
    QTextCharFormat f;
    if (command == QLatin1String("bold"))
        f.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    else if (command == QLatin1String("italic"))
        f.setFontItalic(!current.fontItalic());
    else
        f.setFontUnderline(!current.fontUnderline());
    mergeFormat(f);
    return true;
}

// Command names match in any case. An unknown command or a refused value returns false and leaves
// the text alone. showUI matters only to insertimage, where the dialog's choice replaces value.
bool HtmlEditor::execCommand(const QString &command, bool showUI, const QString &value)
{
    const QString name = command.toLower();
    if (name == QLatin1String("bold") || name == QLatin1String("italic")
        || name == QLatin1String("underline"))
        return toggle(name);
    if (name == QLatin1String("fontname")) {
        if (value.trimmed().isEmpty())
            return false;
        QTextCharFormat f;
        f.setFontFamilies({value});
        mergeFormat(f);
        return true;
    }
    if (name == QLatin1String("fontsize")) {
        bool ok = false;
        const int points = pointSizeOf(value.toInt(&ok));
        if (!ok || points == 0)
            return false;
        QTextCharFormat f;
        f.setFontPointSize(points);
        mergeFormat(f);
        return true;
    }
    if (name == QLatin1String("forecolor")) {
        static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        // QColor would also accept colour names and other forms; only # with six hex digits gets
        // through here.
        if (!hex.match(value).hasMatch())
            return false;
        QTextCharFormat f;
        f.setForeground(QColor(value));
        mergeFormat(f);
        return true;
    }
    if (name == QLatin1String("insertimage")) {
        QString path = value;
        if (showUI) {
            PicPrev dialog;
            dialog.setOKText(QStringLiteral("Insert"));
            dialog.setCancelText(QStringLiteral("Cancel"));
            dialog.setFilter(PicPrev::PicturesFilter());
            dialog.sethOwner(window());
            dialog.setFileName(QString());
            dialog.ShowOpen();
            path = dialog.FileName();
        }
        return insertImageFile(path);
    }
    return false;
}

// toHtml() gives a whole document. This keeps what lies between the first body tag and the last
// closing one, so styles set on the body tag itself are left behind.
QString HtmlEditor::bodyHtml() const
{
    const QString html = toHtml();
    static const QRegularExpression open(QStringLiteral("<body[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = open.match(html);
    if (!m.hasMatch())
        return html;
    const qsizetype start = m.capturedEnd();
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    return html.mid(start, (end >= start ? end : html.size()) - start);
}

QVariant HtmlEditor::loadResource(int type, const QUrl &name)
{
    // An unknown name gets an invalid QVariant, so nothing is supplied here for images that came
    // in with pasted HTML.
    if (type == QTextDocument::ImageResource && m_pictures.contains(name.toString()))
        return m_pictures.value(name.toString());
    return QVariant();
}

// Counts the decoded images in memory, which are usually far larger than the encoded files kept
// beside them.
qint64 HtmlEditor::heldPictureBytes() const
{
    qint64 n = 0;
    for (const QImage &image : m_pictures)
        n += image.sizeInBytes();
    return n;
}

// Shrinks to the available width and never enlarges. With room for 500 pixels, 1000 by 600 becomes
// 500 by 300.
QSize HtmlEditor::fitted(const QSize &own) const
{
    const QSize least(1, 1);
    // A tall picture brings the scroll bar, which takes from the width.
    const int bar = verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width();
    const int room = std::max(kLeastRoom, viewport()->width() - bar - 2 * int(document()->documentMargin()) - 2);
    if (own.width() <= room)
        return own.expandedTo(least);
    // The product is taken in 64 bits because height times room can overflow an int. The lower
    // bound keeps a very wide, flat picture at least one pixel high.
    return QSize(room, int(std::max<qint64>(1, qint64(own.height()) * room / own.width())));
}

void HtmlEditor::insertPicture(QTextCursor &cursor, const rtf::Picture &picture, const QSize &wanted)
{
    const QSize shown = fitted(wanted);
    QImage image;
    PictureFile file;
    if (isPictureFile(picture)) {
        // A photo is decoded no larger than it is shown, and sent as its
        // own bytes.
        const QSize own = rtf::RtfPicture::statedSize(picture);
        // Screen pixels, not logical ones: shown 500 wide at a ratio of 2, the picture needs 1000.
        QSize at = (QSizeF(shown) * devicePixelRatioF()).toSize();
        // A target size is passed on only if it is smaller than the stated size in both
        // directions, since decoding to a larger one would add no detail.
        if (own.isEmpty() || at.width() >= own.width() || at.height() >= own.height())
            at = QSize();
        image = rtf::RtfPicture::imageAt(picture, at);
        file = {picture.data, picture.kind == u"jpegblip" ? QByteArray("image/jpeg") : QByteArray("image/png")};
    } else {
        // any other kind as the PNG of what it shows
        image = rtf::RtfPicture::decode(picture);
        // Encoded before the scaling below, so the mail carries the full picture and only the
        // screen copy shrinks.
        file = {rtf::RtfPicture::fromImage(image).data, "image/png"};
        if (image.width() > shown.width())
            image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (image.isNull())
        image = rtf::RtfPicture::placeholder(shown.width(), shown.height());
    // Each insertion gets a new name, so the same picture inserted twice is also stored twice.
    const QString name = kPictureScheme + QStringLiteral(":%1").arg(++m_pictureCount);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    m_pictures.insert(name, image);
    m_pictureFiles.insert(name, file);
    QTextImageFormat format;
    format.setName(name);
    // The size is stated because the image may hold more pixels than its logical size on a
    // high-density screen.
    format.setWidth(shown.width());
    format.setHeight(shown.height());
    cursor.insertImage(format);
}

// The byte count is checked before the content is looked at. Both of the first two refusals tell
// the user why; a failure in fromFileBytes just returns false.
bool HtmlEditor::insertPictureFile(const QByteArray &bytes, const QString &what)
{
    if (bytes.size() > RichTextLimits::kMaxPictureBytes) {
        tellTooLarge(what, bytes.size());
        return false;
    }
    if (const QString why = rtf::RtfPicture::insertProblem(bytes); !why.isEmpty()) {
        RichTextBox::tellPictureProblem(what, why);
        return false;
    }
    const std::optional<rtf::Picture> picture = rtf::RtfPicture::fromFileBytes(bytes);
    if (!picture)
        return false;
    QTextCursor cursor = textCursor();
    // Here picw and pich are used directly as pixels, whereas insertRichText converts from twips.
    insertPicture(cursor, *picture, QSize(picture->picw, picture->pich));
    setTextCursor(cursor);
    return true;
}

// Must accept whatever insertFromMimeData handles, or Qt will not offer the paste or drop. It asks
// for the picture's type only, as Qt can call this repeatedly during a drag.
bool HtmlEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source
           && (!Clipboard::rtfOf(source).isEmpty() || !Clipboard::pictureFileType(source).isEmpty()
               || source->hasImage() || QTextEdit::canInsertFromMimeData(source));
}

// Tries RTF first because it can carry text and pictures together, then a picture file, a bare
// image and finally what QTextEdit accepts. RTF over the paste limit falls through to the next
// form, but a picture file that is refused ends the paste.
void HtmlEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source)
        return;
    // Another program's picture file is kept as its own bytes; a bare image
    // as PNG.
    if (const QByteArray rich = Clipboard::rtfOf(source); !rich.isEmpty() && rich.size() <= RichTextBox::kMaxPasteBytes) {
        insertRichText(rich);
    } else if (const QByteArray picture = Clipboard::pictureFileOf(source); !picture.isEmpty()) {
        insertPictureFile(picture, QStringLiteral("The copied picture"));
    } else if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (image.isNull())
            return;
        QTextCursor cursor = textCursor();
        insertPicture(cursor, rtf::RtfPicture::fromImage(image), image.size());
        setTextCursor(cursor);
    } else {
        QTextEdit::insertFromMimeData(source);
    }
}

void HtmlEditor::insertRichText(const QByteArray &rich)
{
    const rtf::Document copied = rtf::RtfReader::read(rich);
    // Checked before the text is touched, so a refused picture leaves no half-finished paste.
    if (const QString why = RichTextBox::pictureProblem(copied); !why.isEmpty()) {
        RichTextBox::tellPictureProblem(QStringLiteral("The copied picture"), why);
        return;
    }
    QTextCursor cursor = textCursor();
    // Groups the whole paste into a single undo step.
    cursor.beginEditBlock();
    bool first = true;
    auto paragraph = [&](const rtf::Paragraph &p) {
        // The break goes before each paragraph except the first, so the paste continues the
        // current line and leaves no empty paragraph at its end.
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const rtf::Run &run : p.runs) {
            if (!run.isPicture) {
                cursor.insertText(run.text, rtf::RtfTextDocument::toQt(run.format));
                continue;
            }
            // The shown size is in twips; dividing can round a tiny picture down to zero, hence
            // the minimum of one pixel.
            const QSize twips = rtf::RtfPicture::shownTwips(run.picture);
            insertPicture(cursor, run.picture,
                          QSize(std::max(1, int(twips.width() / rtf::kTwipsPerPixel)),
                                std::max(1, int(twips.height() / rtf::kTwipsPerPixel))));
        }
    };
    rtf::forEachParagraph(copied, paragraph);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// An empty path or a file that cannot be opened or read returns false without a message.
bool HtmlEditor::insertImageFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !RegularFile::open(file, QIODevice::ReadOnly))
        return false;
    QByteArray bytes;
    try {
        bytes = RegularFile::readAtMost(file, RichTextLimits::kMaxPictureBytes);
    } catch (const AppError &) {
        return false;
    }
    const QString what = QStringLiteral("The picture \"%1\"").arg(QDir::toNativeSeparators(path));
    if (bytes.size() > RichTextLimits::kMaxPictureBytes) {
        tellTooLarge(what, file.size());
        return false;
    }
    return insertPictureFile(bytes, what);
}

// images must not be null. New entries are appended, and numbering continues from what the list
// already holds.
QString HtmlEditor::sendableBodyHtml(QList<MailInlineImage> *images) const
{
    QString body = bodyHtml();
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Maps a picture's name to its content id, so a picture that appears twice in the text is
    // attached once and both tags share the id.
    QHash<QString, QString> cids;
    QString out;
    qsizetype from = 0;
    auto it = img.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += body.mid(from, m.capturedStart() - from);
        // Moved past the tag before the check below, so a skipped tag disappears from the output
        // while the text around it stays.
        from = m.capturedEnd();
        QString tag = m.captured();
        const QString src = attributeOf(tag, QStringLiteral("src"));
        if (!m_pictureFiles.contains(src))
            continue;                      // not ours: never fetched, never sent
        if (!cids.contains(src)) {
            // The id and the file name both take the list's size before the append, so they carry
            // the same number: the first entry in an empty list is image1.
            const QString cid = QStringLiteral("image%1@tegwell").arg(images->size() + 1);
            const PictureFile file = m_pictureFiles.value(src);
            const QString ext = file.type == "image/jpeg" ? QStringLiteral("jpg") : QStringLiteral("png");
            images->append({cid, file.type, QStringLiteral("image%1.%2").arg(images->size() + 1).arg(ext), file.data});
            cids.insert(src, cid);
        }
        // Relies on src being written in lower case with no spaces round the equals sign, as
        // toHtml() does.
        tag.replace(QStringLiteral("src=\"") + src + QLatin1Char('"'),
                    QStringLiteral("src=\"cid:") + cids.value(src) + QLatin1Char('"'));
        out += tag;
    }
    return out + body.mid(from);
}
