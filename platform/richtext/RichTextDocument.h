#pragma once

#include <QImage>
#include <QTextDocument>

// The document of a rich-text box. Pictures are image resources of the
// document, named by their content.
class RichTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit RichTextDocument(QObject *parent = nullptr);

    // Adds the image to `doc` and returns the name its image format uses.
    static QString addImage(QTextDocument *doc, const QByteArray &key, const QImage &image);
    // A copy of `source` with the same content, pictures and default font.
    static RichTextDocument *copyOf(const QTextDocument *source, QObject *parent = nullptr);
    // Gives `to` the pictures of `from` that its content names.
    static void copyImages(const QTextDocument *from, QTextDocument *to);
};
