#include "platform/richtext/RichTextDocument.h"

#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfTextDocument.h"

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

QString RichTextDocument::addPicture(QTextDocument *doc, const rtf::Picture &picture)
{
    const QString name = QStringLiteral("tegpict:")
        + QString::fromLatin1(
            QCryptographicHash::hash(picture.kind.toLatin1() + picture.data, QCryptographicHash::Sha1).toHex());
    // A box's document decodes the picture from its own format when it is
    // first drawn; any other document is given the image now.
    if (!qobject_cast<RichTextDocument *>(doc))
        doc->addResource(QTextDocument::ImageResource, QUrl(name), rtf::RtfPicture::decode(picture));
    return name;
}

QVariant RichTextDocument::loadResource(int type, const QUrl &name)
{
    if (type == QTextDocument::ImageResource) {
        const QString wanted = name.toString();
        for (QTextBlock b = begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isImageFormat() && f.toImageFormat().name() == wanted) {
                    m_decoded.insert(wanted);
                    return rtf::RtfPicture::decode(rtf::RtfTextDocument::pictureFromQt(f));
                }
            }
        }
    }
    return QTextDocument::loadResource(type, name);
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
            // A picture not drawn yet is decoded by the copy when it is.
            if (target && source && !source->m_decoded.contains(name))
                continue;
            const QVariant image = from->resource(QTextDocument::ImageResource, QUrl(name));
            if (image.isValid())
                to->addResource(QTextDocument::ImageResource, QUrl(name), image);
            if (target)
                target->m_decoded.insert(name);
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
