#include "platform/richtext/RichTextDocument.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

RichTextDocument::RichTextDocument(QObject *parent) : QTextDocument(parent)
{
    setUndoRedoEnabled(false); // the box keeps its own single-level undo
    setDocumentMargin(0);
}

QString RichTextDocument::addImage(QTextDocument *doc, const QByteArray &key, const QImage &image)
{
    const QString name = QStringLiteral("tegpict:")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    return name;
}

void RichTextDocument::copyImages(const QTextDocument *from, QTextDocument *to)
{
    for (QTextBlock b = to->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl name(f.toImageFormat().name());
            const QVariant image = from->resource(QTextDocument::ImageResource, name);
            if (image.isValid())
                to->addResource(QTextDocument::ImageResource, name, image);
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
