#include "platform/richtext/RichTextDocument.h"

#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QMutex>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextObjectInterface>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Every document's pictures by name (their content's digest), for as long
// as a document holds them.
QMutex gSharedLock;
QHash<QString, std::weak_ptr<DecodedPicture>> gShared;

std::shared_ptr<DecodedPicture> sharedPicture(const QString &name, const QTextFormat &format)
{
    QMutexLocker lock(&gSharedLock);
    if (std::shared_ptr<DecodedPicture> held = gShared.value(name).lock())
        return held;
    for (auto it = gShared.begin(); it != gShared.end();)
        it = it->expired() ? gShared.erase(it) : std::next(it);
    auto decoded = std::make_shared<DecodedPicture>(rtf::RtfTextDocument::pictureFromQt(format.toCharFormat()));
    gShared.insert(name, decoded);
    return decoded;
}

// Draws the pictures of a box's document from their kept images, in place
// of Qt's handler, which converts and scales the whole image at each paint.
class PictureHandler : public QObject, public QTextObjectInterface {
public:
    using QObject::QObject;

    // The layout takes a handler through qobject_cast; this build's moc
    // does not read Qt's headers to learn the interface's name.
    void *qt_metacast(const char *name) override
    {
        if (name && !std::strcmp(name, qobject_interface_iid<QTextObjectInterface *>()))
            return static_cast<QTextObjectInterface *>(this);
        return QObject::qt_metacast(name);
    }

    QSizeF intrinsicSize(QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        const bool hasWidth = f.hasProperty(QTextFormat::ImageWidth);
        const bool hasHeight = f.hasProperty(QTextFormat::ImageHeight);
        if (hasWidth && hasHeight)
            return QSizeF(std::max(1.0, f.width()), std::max(1.0, f.height()));
        // a preview's picture, at its own size or one side given
        const QSizeF own = resourceImage(doc, f).size();
        if (own.isEmpty())
            return QSizeF(std::max(1.0, f.width()), std::max(1.0, f.height()));
        if (hasWidth)
            return QSizeF(f.width(), own.height() * f.width() / own.width());
        if (hasHeight)
            return QSizeF(own.width() * f.height() / own.height(), f.height());
        return own;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QTextImageFormat f = format.toImageFormat();
        auto *rich = qobject_cast<RichTextDocument *>(doc);
        if (rich && f.hasProperty(rtf::PictData)) {
            rich->drawPicture(painter, rect, f);
            return;
        }
        painter->drawImage(rect, resourceImage(doc, f));
    }

private:
    // a picture added as a resource (a file's preview)
    static QImage resourceImage(QTextDocument *doc, const QTextImageFormat &f)
    {
        const QVariant data = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (data.userType() == QMetaType::QImage)
            return qvariant_cast<QImage>(data);
        if (data.userType() == QMetaType::QPixmap)
            return qvariant_cast<QPixmap>(data).toImage();
        return QImage();
    }
};

void useOwnPictureHandler(QTextDocument *doc)
{
    doc->documentLayout()->registerHandler(QTextFormat::ImageObject, new PictureHandler(doc->documentLayout()));
}

} // namespace

// A picture up to this large (4 megapixels) is held whole once decoded,
// whatever draws it; a larger one at the size shown.
constexpr qint64 kHeldWholeBytes = 16 << 20;

DecodedPicture::DecodedPicture(rtf::Picture picture)
    : m_picture(std::move(picture)), m_stated(rtf::RtfPicture::statedSize(m_picture))
{
}

QImage DecodedPicture::image() const
{
    return m_whole ? m_image : rtf::RtfPicture::image(m_picture);
}

qint64 DecodedPicture::heldBytes() const
{
    return m_image.sizeInBytes() + m_shown[0].sizeInBytes() + m_shown[1].sizeInBytes();
}

bool DecodedPicture::onPaper(const QPainter *painter)
{
    const QPaintDevice *device = painter->device();
    return (device && device->devType() == QInternal::Printer)
           || (painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf);
}

QSize DecodedPicture::paperPixels(const QPainter *painter, const QRectF &target)
{
    const QSizeF onDevice = painter->transform().mapRect(target).size();
    const int dpi = painter->device() ? painter->device()->logicalDpiX() : 0;
    const double k = dpi > kPaperPixelsPerInch ? kPaperPixelsPerInch / dpi : 1.0;
    return QSize(std::max(1, int(std::ceil(onDevice.width() * k - 1e-6))),
                 std::max(1, int(std::ceil(onDevice.height() * k - 1e-6))));
}

void DecodedPicture::drawOnPaper(QPainter *painter, const QRectF &target, const QImage &image)
{
    if (!image.isNull()) {
        painter->drawImage(target, image);
        return;
    }
    painter->save();
    painter->setPen(QColor(160, 160, 160));
    painter->setBrush(QColor(230, 230, 230));
    painter->drawRect(target.adjusted(0, 0, -painter->pen().widthF(), -painter->pen().widthF()));
    painter->restore();
}

void DecodedPicture::draw(QPainter *painter, const QRectF &target)
{
    if (onPaper(painter)) {
        drawOnPaper(painter, target, paperImage(paperPixels(painter, target)));
        return;
    }
    const QTransform &t = painter->transform();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QSize onDevice = (t.mapRect(target).size() * ratio).toSize();
    decodeFor(onDevice);
    const QImage &image = m_image;
    if (image.isNull()) {
        drawOnPaper(painter, target, image);
        return;
    }
    if (t.isRotating() || onDevice.width() >= image.width() || onDevice.height() >= image.height()
        || onDevice.isEmpty()) {
        painter->drawImage(target, image);
        return;
    }
    painter->drawImage(target, shownAt(onDevice));
}

QImage DecodedPicture::paperImage(const QSize &pixels)
{
    const auto fit = [&](const QSize &own) {
        return own.scaled(pixels.expandedTo(QSize(1, 1)), Qt::KeepAspectRatioByExpanding).boundedTo(own);
    };
    if (m_stated.isEmpty()) {
        // a bitmap's or a metafile's: small, decoded whole and held
        decodeFor(QSize());
        const QSize size = fit(m_image.size());
        return m_image.isNull() || size == m_image.size()
            ? m_image
            : m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QSize size = fit(m_stated);
    const qint64 free = rtf::RtfPicture::freeMemory();
    if (free >= 0 && 8 * qint64(size.width()) * size.height() > free) {
        const double k = std::sqrt(double(free) / (8.0 * size.width() * size.height()));
        size = QSize(std::max(1, int(size.width() * k)), std::max(1, int(size.height() * k)));
    }
    // What the screen holds serves where it has the pixels; else the
    // picture is decoded at them, to be let go after the print.
    if (m_decoded && !m_image.isNull() && m_image.width() >= size.width() && m_image.height() >= size.height())
        return m_image.size() == size ? m_image
                                      : m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return rtf::RtfPicture::imageAt(m_picture, jpegStep(size));
}

QSize DecodedPicture::jpegStep(const QSize &size) const
{
    // A JPEG's decoder reads it at an eighth, a quarter, three eighths...
    // of its pixels a side for nothing; any other size costs a scaling of
    // the whole image after it. Within a tenth more pixels a side, the
    // nearest such size serves.
    if (m_picture.kind != u"jpegblip")
        return size;
    for (int eighths = 1; eighths < 8; ++eighths) {
        const QSize at(int((qint64(m_stated.width()) * eighths + 7) / 8),
                       int((qint64(m_stated.height()) * eighths + 7) / 8));
        if (at.width() >= size.width() && at.height() >= size.height())
            return at.width() * 10 <= size.width() * 11 && at.height() * 10 <= size.height() * 11 ? at : size;
    }
    return size;
}

void DecodedPicture::decodeFor(const QSize &onScreen)
{
    if (m_decoded
        && (m_whole || m_image.isNull()
            || (m_image.width() >= onScreen.width() && m_image.height() >= onScreen.height())))
        return;
    const qint64 whole = 4 * qint64(m_stated.width()) * m_stated.height();
    if (whole > kHeldWholeBytes) {
        const QSize size = m_stated.scaled(onScreen.expandedTo(QSize(1, 1)), Qt::KeepAspectRatioByExpanding);
        // where it serves: a copy of a quarter of the pixels or fewer
        if (size.width() * 2 <= m_stated.width() && size.height() * 2 <= m_stated.height()) {
            m_image = rtf::RtfPicture::imageAt(m_picture, size);
            m_decoded = true;
            return;
        }
    }
    m_image = rtf::RtfPicture::image(m_picture);
    m_decoded = m_whole = true;
}

const QImage &DecodedPicture::shownAt(const QSize &size)
{
    for (const QImage &s : m_shown)
        if (s.size() == size)
            return s;
    // A box and a preview show it at two sizes in turn.
    QImage &slot = m_shown[m_next];
    m_next = (m_next + 1) % 2;
    slot = m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return slot;
}

RichTextDocument::RichTextDocument(QObject *parent) : QTextDocument(parent)
{
    setUndoRedoEnabled(false); // the box keeps its own single-level undo
    setDocumentMargin(0);
    useOwnPictureHandler(this);
    connect(this, &QTextDocument::documentLayoutChanged, this, [this] { useOwnPictureHandler(this); });
    // A picture cut or replaced leaves the document: its image goes once
    // no document (nor the box's undo) holds it any more.
    connect(this, &QTextDocument::contentsChange, this, [this](int, int removed, int) {
        if (removed == 0 || m_pictures.isEmpty() || m_prunePending)
            return;
        m_prunePending = true;
        QTimer::singleShot(0, this, [this] { dropPicturesNotHeld(); });
    });
}

QString RichTextDocument::addPicture(QTextDocument *doc, const rtf::Picture &picture)
{
    // the digest read in place: a photo's bytes are not copied for it
    QCryptographicHash digest(QCryptographicHash::Sha1);
    digest.addData(picture.kind.toLatin1());
    digest.addData(picture.data);
    const QString name = QStringLiteral("tegpict:") + QString::fromLatin1(digest.result().toHex());
    // A box's document decodes the picture from its own format when it is
    // first drawn; any other document (a preview, only shown) is given the
    // image now, a photo at the size it is laid out where that is a quarter
    // of its pixels or fewer.
    if (!qobject_cast<RichTextDocument *>(doc)) {
        const QSize own = rtf::RtfPicture::statedSize(picture);
        const QSize twips = rtf::RtfPicture::shownTwips(picture);
        const QSize shown(std::max(1, int(twips.width() / rtf::kTwipsPerPixel)),
                          std::max(1, int(twips.height() / rtf::kTwipsPerPixel)));
        QImage image;
        if (!own.isEmpty() && shown.width() * 2 <= own.width() && shown.height() * 2 <= own.height())
            image = rtf::RtfPicture::imageAt(picture, shown);
        doc->addResource(QTextDocument::ImageResource, QUrl(name),
                         image.isNull() ? rtf::RtfPicture::decode(picture) : image);
    }
    return name;
}

std::shared_ptr<DecodedPicture> RichTextDocument::picture(const QTextImageFormat &format)
{
    const QString name = format.name();
    std::shared_ptr<DecodedPicture> &held = m_pictures[name];
    if (!held)
        held = sharedPicture(name, format);
    return held;
}

// The paper images a print keeps for its next pages: two letter pages of
// photos at 300 pixels an inch.
constexpr qint64 kPaperImagesBytes = 64 << 20;

void RichTextDocument::drawPicture(QPainter *painter, const QRectF &target, const QTextImageFormat &format)
{
    if (!DecodedPicture::onPaper(painter)) {
        picture(format)->draw(painter, target);
        return;
    }
    const QSize pixels = DecodedPicture::paperPixels(painter, target);
    const QString name = format.name();
    const auto held = std::find_if(m_paper.begin(), m_paper.end(),
                                   [&](const PaperImage &p) { return p.name == name && p.pixels == pixels; });
    PaperImage paper = held != m_paper.end() ? *held : PaperImage{name, pixels, picture(format)->paperImage(pixels)};
    if (held != m_paper.end())
        m_paper.erase(held);
    m_paper.prepend(paper);
    qint64 bytes = 0;
    for (qsizetype i = 0; i < m_paper.size(); ++i) {
        bytes += m_paper[i].image.sizeInBytes();
        if (i > 0 && bytes > kPaperImagesBytes) {
            m_paper.resize(i);
            break;
        }
    }
    DecodedPicture::drawOnPaper(painter, target, paper.image);
}

void RichTextDocument::dropPicturesNotHeld()
{
    m_prunePending = false;
    QSet<QString> names;
    for (QTextBlock b = begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                names.insert(f.toImageFormat().name());
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = names.contains(it.key()) ? std::next(it) : m_pictures.erase(it);
    m_paper.removeIf([&](const PaperImage &p) { return !names.contains(p.name); });
}

void RichTextDocument::copyImages(const QTextDocument *from, QTextDocument *to)
{
    const auto *source = qobject_cast<const RichTextDocument *>(from);
    auto *target = qobject_cast<RichTextDocument *>(to);
    for (QTextBlock b = to->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            if (source && target) {
                // The copy shares what was decoded; a picture not drawn yet
                // is decoded by whichever document draws it first.
                if (const auto held = source->m_pictures.value(name))
                    target->m_pictures.insert(name, held);
                continue;
            }
            QVariant image;
            if (source && f.hasProperty(rtf::PictData)) {
                const QImage decoded = const_cast<RichTextDocument *>(source)->picture(f.toImageFormat())->image();
                image = decoded.isNull() ? rtf::RtfPicture::placeholder(int(f.toImageFormat().width()),
                                                                      int(f.toImageFormat().height()))
                                         : decoded;
            } else {
                image = from->resource(QTextDocument::ImageResource, QUrl(name));
            }
            if (image.isValid())
                to->addResource(QTextDocument::ImageResource, QUrl(name), image);
        }
    }
}

RichTextDocument *RichTextDocument::copyOf(const QTextDocument *source, QObject *parent)
{
    auto *doc = new RichTextDocument(parent);
    doc->setDefaultFont(source->defaultFont());
    doc->setDocumentMargin(source->documentMargin());
    QTextCursor c(doc);
    c.insertFragment(QTextDocumentFragment(source));
    // the fragment does not carry the first block's own formats
    c.setPosition(0);
    c.setBlockFormat(source->begin().blockFormat());
    c.setBlockCharFormat(source->begin().charFormat());
    copyImages(source, doc);
    return doc;
}
