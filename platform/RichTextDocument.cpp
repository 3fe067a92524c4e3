/*
 * Stores decoded pictures in one cache shared by all documents and resolves image names from it. A
 * picture is registered first, and the name returned is what the document's text refers to; when
 * Qt asks for that name, loadResource answers from the cache, so copies need only carry names.
 */
#include "platform/RichTextDocument.h"

#include <QCryptographicHash>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

namespace {
QHash<QString, QImage> &cache()
{
    static QHash<QString, QImage> images;
    return images;
}
} // namespace

RichTextDocument::RichTextDocument(QObject *parent) : QTextDocument(parent)
{
    setUndoRedoEnabled(false); // the box keeps its own single-level undo
    setDocumentMargin(0);
}

// The name is a hash of the key, not of the pixels: registering the same key again gives the same
// name and replaces the image.
QString RichTextDocument::registerImage(const QByteArray &key, const QImage &image)
{
    const QString name = QStringLiteral("tegpict:")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
    cache().insert(name, image);
    return name;
}

// An unknown name gives a null image.
QImage RichTextDocument::image(const QString &name)
{
    return cache().value(name);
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
    return doc;
}

QVariant RichTextDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        auto it = cache().constFind(name.toString());
        if (it != cache().constEnd())
            return *it;
    }
    // Names not in the cache go on to Qt's own lookup.
    return QTextDocument::loadResource(type, name);
}
