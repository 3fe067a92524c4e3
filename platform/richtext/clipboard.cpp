/*
 * Puts text, pictures and rich text on the system clipboard and reads them back, by way of
 * QMimeData objects. Writers build a new object and hand it to setMimeData, which takes ownership;
 * readers use the clipboard's own object and must not delete or keep it. SetText and SetData start
 * from copyOfCurrent, so text and a picture can stand side by side, while Clear and SetRichText
 * replace everything. The query functions that take a QMimeData accept null and answer it with an
 * empty result or false.
 */
#include "platform/richtext/clipboard.h"

#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

namespace Clipboard {

namespace {
// rtfOf tries these in order and takes the first whose bytes really are RTF, so a type offered
// with other content does not hide a later one.
const char *const kRtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

QClipboard *board()
{
    return QGuiApplication::clipboard();
}

// The format under which QMimeData itself keeps an image: hasImage() and imageData() ask for this
// name.
const QString kImageType = QStringLiteral("application/x-qt-image");

// Holds a picture still encoded and decodes it on request. The three overrides belong together:
// formats() and hasFormat() promise the image type, and retrieveData() delivers it.
class PictureFileMime : public QMimeData {
public:
    PictureFileMime(const QByteArray &bytes, const QString &type) : m_bytes(bytes), m_type(type)
    {
        setData(type, bytes);
    }
    PictureFileMime *copy() const { return new PictureFileMime(m_bytes, m_type); }
    const QString &pictureType() const { return m_type; }
    QStringList formats() const override { return QMimeData::formats() << kImageType; }
    bool hasFormat(const QString &type) const override { return type == kImageType || QMimeData::hasFormat(type); }

protected:
    // Nothing is cached, so each request for the image decodes the bytes again; bytes that cannot
    // be read give a null QImage.
    QVariant retrieveData(const QString &type, QMetaType as) const override
    {
        if (type != kImageType)
            return QMimeData::retrieveData(type, as);
        rtf::RtfPicture::allowLargestPicture();
        QBuffer buffer;
        buffer.setData(m_bytes);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true); // upright, as the photo says
        return reader.read();
    }

private:
    QByteArray m_bytes;
    QString m_type;
};

// The clipboard's own data, extended rather than replaced; a picture file
// stays one, not decoded, unless a new picture takes its place.
QMimeData *copyOfCurrent(bool keepPicture = true)
{
    // This object dies when setMimeData replaces it, so whatever must survive is copied out here
    // first.
    const QMimeData *cur = board()->mimeData();
    // Matches only an object this program put on the clipboard itself; data from another program
    // comes as a different class and is copied format by format.
    const auto *file = dynamic_cast<const PictureFileMime *>(cur);
    QMimeData *out = file && keepPicture ? file->copy() : new QMimeData;
    if (cur) {
        // The image type has no plain bytes to copy and is handled below. The file's own picture
        // type is skipped too: without keepPicture it would otherwise bring the old picture along
        // beside the new one.
        for (const QString &f : cur->formats())
            if (f != kImageType && !out->hasFormat(f) && !(file && f == file->pictureType()))
                out->setData(f, cur->data(f));
        if (!file && cur->hasImage())
            out->setImageData(cur->imageData());
    }
    return out;
}
} // namespace

void Clear()
{
    board()->setMimeData(new QMimeData);
}

void SetText(const QString &text, int)
{
    QMimeData *d = copyOfCurrent();
    d->setText(text);
    board()->setMimeData(d);
}

QString GetText(int format)
{
    const QMimeData *d = board()->mimeData();
    if (!d)
        return {};
    // RTF is bytes, not text in some encoding: Latin-1 maps each byte to one character, and
    // toLatin1() gives the same bytes back.
    if (format == vbCFRTF)
        return QString::fromLatin1(rtfOf(d));
    return d->hasText() ? d->text() : QString();
}

void SetData(const QImage &picture, int)
{
    // The old picture file is left out, since its bytes would no longer match the new image.
    QMimeData *d = copyOfCurrent(false);
    d->setImageData(picture);
    board()->setMimeData(d);
}

QImage GetData(int)
{
    const QMimeData *d = board()->mimeData();
    if (!d || !d->hasImage())
        return {};
    return qvariant_cast<QImage>(d->imageData());
}

bool hasFormat(const QMimeData *d, int format)
{
    if (!d)
        return false;
    switch (format) {
    case vbCFText:
    case vbCFUnicodeText:
        return d->hasText();
    case vbCFBitmap:
    case vbCFDIB:
        return d->hasImage();
    case vbCFFiles:
        return !files(d).isEmpty();
    // Counts only when the bytes pass the RTF test, not when the type is merely listed.
    case vbCFRTF:
        return !rtfOf(d).isEmpty();
    default:
        return false;
    }
}

bool GetFormat(int format)
{
    return hasFormat(board()->mimeData(), format);
}

namespace {

// A picture as its own file bytes where it has them; any other kind as a PNG.
QMimeData *pictureMime(const rtf::Picture &p)
{
    // These two kinds are already complete image files, so their bytes go out unchanged; other
    // kinds are decoded and encoded again as PNG.
    if (p.kind == u"jpegblip" || p.kind == u"pngblip")
        return new PictureFileMime(p.data, p.kind == u"jpegblip" ? QStringLiteral("image/jpeg")
                                                                 : QStringLiteral("image/png"));
    const QImage image = rtf::RtfPicture::image(p);
    // A picture that cannot be drawn still gives an object, so richTextMime can add the RTF and
    // the text to it.
    if (image.isNull())
        return new QMimeData;
    return new PictureFileMime(rtf::RtfPicture::fromImage(image).data, QStringLiteral("image/png"));
}

} // namespace

// The caller owns the result until it passes it on, as SetRichText does to the clipboard.
QMimeData *richTextMime(const QByteArray &rtf, const QString &text, const rtf::Picture *picture)
{
    QMimeData *d = picture ? pictureMime(*picture) : new QMimeData;
    d->setData(QStringLiteral("text/rtf"), rtf);
    d->setData(QStringLiteral("application/rtf"), rtf);
    d->setText(text);
    return d;
}

void SetRichText(const QByteArray &rtf, const QString &text)
{
    board()->setMimeData(richTextMime(rtf, text));
}

QByteArray rtfOf(const QMimeData *d)
{
    if (!d)
        return {};
    for (const char *t : kRtfTypes) {
        const QByteArray b = d->data(QString::fromLatin1(t));
        if (rtf::RtfReader::isRtf(b))
            return b;
    }
    return {};
}

QString pictureFileType(const QMimeData *d)
{
    if (!d)
        return {};
    const QStringList formats = d->formats();
    // PNG wins over JPEG whatever order they are offered in; only without both does the first
    // other image type count.
    for (const char *t : {"image/png", "image/jpeg"})
        if (formats.contains(QLatin1String(t)))
            return QString::fromLatin1(t);
    for (const QString &f : formats)
        if (f.startsWith(QLatin1String("image/")))
            return f;
    return {};
}

QByteArray pictureFileOf(const QMimeData *d)
{
    // Null data gives an empty type, so d is not touched then.
    const QString type = pictureFileType(d);
    return type.isEmpty() ? QByteArray() : d->data(type);
}


QMimeData *pictureFileMime(const QByteArray &bytes, const QString &type)
{
    return new PictureFileMime(bytes, type);
}

QStringList files(const QMimeData *d)
{
    QStringList out;
    if (!d || !d->hasUrls())
        return out;
    // Web addresses are passed over, so a list of nothing else comes back empty.
    for (const QUrl &u : d->urls())
        if (u.isLocalFile())
            out << u.toLocalFile();
    return out;
}

} // namespace Clipboard
