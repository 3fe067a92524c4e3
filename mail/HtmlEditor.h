#pragma once

#include <QHash>
#include <QImage>
#include <QTextEdit>

struct MailInlineImage;
namespace rtf {
struct Picture;
}

// The e-mail window's message editor: rich text that the user formats with
// the browser-style editing commands, sent as HTML with a plain-text twin.
class HtmlEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit HtmlEditor(QWidget *parent = nullptr);

    // "fontname", "fontsize" (1 to 7), "Bold", "Italic", "underline",
    // "ForeColor" ("#RRGGBB") and "InsertImage" (a picture file; with
    // showUI the picture dialog asks for it). False when the command or its
    // value is not understood; nothing changes then.
    bool execCommand(const QString &command, bool showUI = false, const QString &value = QString());

    // The point size of an HTML font size 1 to 7; 0 outside.
    static int pointSizeOf(int htmlSize);

    // What lies between <body...> and </body> of the document's HTML.
    QString bodyHtml() const;
    // The plain text, with nothing where a picture stands.
    QString bodyText() const { return toPlainText().remove(QChar::ObjectReplacementCharacter); }

    // Inserts the picture file at the caret, leaving the caret after it,
    // fitted to the editor's width. False when the file is not a picture,
    // or one the program cannot take (the user is told why).
    bool insertImageFile(const QString &path);

    // The bytes of the pictures' images held to show them.
    qint64 heldPictureBytes() const;

    // The body HTML as sent: pictures inserted here point to "cid:" parts,
    // which are appended to images; any other picture is left out.
    QString sendableBodyHtml(QList<MailInlineImage> *images) const;

protected:
    // Only pictures inserted here are shown: a pasted address is never read.
    QVariant loadResource(int type, const QUrl &name) override;
    // Rich text copied in the program's documents comes with its pictures,
    // each sent as the bytes it was copied with.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    bool toggle(const QString &command);
    void mergeFormat(const QTextCharFormat &format);
    // A picture's own file: its bytes and type.
    struct PictureFile {
        QByteArray data;
        QByteArray type;
    };
    // Inserts the picture at the cursor at `wanted` pixels, fitted to the
    // editor's width; a JPEG or PNG is decoded at the size it is shown and
    // kept as its own bytes, any other kind as PNG.
    void insertPicture(QTextCursor &cursor, const rtf::Picture &picture, const QSize &wanted);
    // A picture file's bytes, refused in words (named by `what`) where the
    // program cannot take it.
    bool insertPictureFile(const QByteArray &bytes, const QString &what);
    void insertRichText(const QByteArray &rich);
    // The size a picture of `own` pixels is shown at: no wider than the editor.
    QSize fitted(const QSize &own) const;
    // Pictures inserted here, by their resource name, at their shown size.
    QHash<QString, QImage> m_pictures;
    QHash<QString, PictureFile> m_pictureFiles;
    int m_pictureCount = 0;
};
