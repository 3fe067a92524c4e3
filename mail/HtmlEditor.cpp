#include "mail/HtmlEditor.h"

#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/clipboard.h"
#include "platform/system/smtp.h"
#include "ui/PicPrev.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

const QString kPictureScheme = QStringLiteral("tegwell-picture");

QString attributeOf(const QString &tag, const QString &name)
{
    static const QString pattern = QStringLiteral("\\b%1\\s*=\\s*\"([^\"]*)\"");
    const QRegularExpression re(pattern.arg(name), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

HtmlEditor::HtmlEditor(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    // Nothing named by a message is fetched: only pictures inserted here
    // are in the document's resources.
    document()->setMetaInformation(QTextDocument::DocumentUrl, QString());
}

int HtmlEditor::pointSizeOf(int htmlSize)
{
    static const int points[] = {8, 10, 12, 14, 18, 24, 36};
    return htmlSize >= 1 && htmlSize <= 7 ? points[htmlSize - 1] : 0;
}

void HtmlEditor::mergeFormat(const QTextCharFormat &format)
{
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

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
    if (type == QTextDocument::ImageResource && m_pictures.contains(name.toString()))
        return m_pictures.value(name.toString());
    return QVariant();
}

QString HtmlEditor::addPicture(const QImage &picture)
{
    const QString name = kPictureScheme + QStringLiteral(":%1").arg(++m_pictureCount);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    m_pictures.insert(name, picture);
    return name;
}

bool HtmlEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source && (!Clipboard::rtfOf(source).isEmpty() || QTextEdit::canInsertFromMimeData(source));
}

void HtmlEditor::insertFromMimeData(const QMimeData *source)
{
    const QByteArray rich = source ? Clipboard::rtfOf(source) : QByteArray();
    if (rich.isEmpty() || rich.size() > RichTextBox::kMaxPasteBytes) {
        if (source)
            QTextEdit::insertFromMimeData(source);
        return;
    }
    const rtf::Document copied = rtf::RtfReader::read(rich);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    bool first = true;
    auto paragraph = [&](const rtf::Paragraph &p) {
        if (!first)
            cursor.insertBlock();
        first = false;
        for (const rtf::Run &run : p.runs) {
            if (!run.isPicture) {
                cursor.insertText(run.text, rtf::RtfTextDocument::toQt(run.format));
                continue;
            }
            const QImage picture = rtf::RtfPicture::decode(run.picture);
            const QString name = addPicture(picture);
            // A JPEG or PNG goes out as its own bytes; any other kind as
            // the PNG of what it shows.
            if (run.picture.kind == u"jpegblip")
                m_pictureFiles.insert(name, {run.picture.data, "image/jpeg"});
            else if (run.picture.kind == u"pngblip")
                m_pictureFiles.insert(name, {run.picture.data, "image/png"});
            QTextImageFormat image;
            image.setName(name);
            image.setWidth(std::max(1, run.picture.widthTwips()) / rtf::kTwipsPerPixel);
            image.setHeight(std::max(1, run.picture.heightTwips()) / rtf::kTwipsPerPixel);
            cursor.insertImage(image);
        }
    };
    for (const rtf::Block &b : copied.blocks) {
        if (!b.isTable) {
            paragraph(b.paragraph);
            continue;
        }
        for (const rtf::Row &row : b.table.rows)
            for (const QList<rtf::Paragraph> &cell : row.cells)
                for (const rtf::Paragraph &p : cell)
                    paragraph(p);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

bool HtmlEditor::insertImageFile(const QString &path)
{
    QImage picture;
    QFile file(path);
    if (path.isEmpty() || !RegularFile::open(file, QIODevice::ReadOnly) || !picture.load(&file, nullptr)
        || picture.isNull())
        return false;
    const QString name = addPicture(picture);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(picture.width());
    image.setHeight(picture.height());
    QTextCursor cursor = textCursor();
    cursor.insertImage(image);
    setTextCursor(cursor);
    return true;
}

QString HtmlEditor::sendableBodyHtml(QList<MailInlineImage> *images) const
{
    QString body = bodyHtml();
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> cids;
    QString out;
    qsizetype from = 0;
    auto it = img.globalMatch(body);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += body.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        QString tag = m.captured();
        const QString src = attributeOf(tag, QStringLiteral("src"));
        if (!m_pictures.contains(src))
            continue;                      // not ours: never fetched, never sent
        if (!cids.contains(src)) {
            const QString cid = QStringLiteral("image%1@tegwell").arg(images->size() + 1);
            PictureFile file = m_pictureFiles.value(src);
            if (file.data.isEmpty()) {
                QBuffer buffer(&file.data);
                buffer.open(QIODevice::WriteOnly);
                m_pictures.value(src).save(&buffer, "PNG");
                file.type = "image/png";
            }
            const QString ext = file.type == "image/jpeg" ? QStringLiteral("jpg") : QStringLiteral("png");
            images->append({cid, file.type, QStringLiteral("image%1.%2").arg(images->size() + 1).arg(ext), file.data});
            cids.insert(src, cid);
        }
        tag.replace(QStringLiteral("src=\"") + src + QLatin1Char('"'),
                    QStringLiteral("src=\"cid:") + cids.value(src) + QLatin1Char('"'));
        out += tag;
    }
    return out + body.mid(from);
}
