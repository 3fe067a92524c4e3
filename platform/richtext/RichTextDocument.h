#pragma once

#include "platform/richtext/RtfModel.h"

#include <QImage>
#include <QSet>
#include <QTextDocument>

// The document of a rich-text box. Pictures are image resources of the
// document, named by their content, and decoded when first drawn: a
// hidden box, or pictures off the screen, cost no decoding (a phone photo
// takes a fifth of a second and 48 MB).
class RichTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit RichTextDocument(QObject *parent = nullptr);

    // Adds the picture to `doc` and returns the name its image format uses.
    static QString addPicture(QTextDocument *doc, const rtf::Picture &picture);
    // A copy of `source` with the same content, pictures and default font.
    static RichTextDocument *copyOf(const QTextDocument *source, QObject *parent = nullptr);
    // Gives `to` the pictures of `from` that its content names.
    static void copyImages(const QTextDocument *from, QTextDocument *to);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    QSet<QString> m_decoded; // names of pictures decoded so far
};
