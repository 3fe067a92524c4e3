#pragma once

#include <QImage>
#include <QTextDocument>

// The document of a rich-text box. Pictures are resources named by their
// content, kept in one shared cache so that copies of a document (undo,
// paging) show them without decoding again.
class RichTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit RichTextDocument(QObject *parent = nullptr);

    static QString registerImage(const QByteArray &key, const QImage &image);
    static QImage image(const QString &name);

    // A copy of `source` with the same content and default font.
    static RichTextDocument *copyOf(const QTextDocument *source, QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
