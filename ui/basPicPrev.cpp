#include "ui/basPicPrev.h"

#include "platform/controls/screen.h"
#include "platform/files/RegularFile.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/codepage.h"
#include "ui/basCenterForm.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace basPicPrev {

namespace {

constexpr int PreviewWidth = 200;

bool isPicture(const QString &suffix)
{
    static const QStringList pictures{"bmp", "jpg", "jpeg", "gif", "ico", "png",
                                      "rle", "wmf", "emf"};
    return pictures.contains(suffix.toLower());
}

// What the preview shows of a file: as much as a box takes from one. A
// larger file is named in the preview instead.
constexpr qint64 kMaxPreviewBytes = RichTextBox::kMaxPasteBytes;

enum class Read { Failed, Whole, TooLarge };

Read readWhole(const QString &path, QByteArray &bytes, qint64 &statedSize)
{
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        return Read::Failed;
    statedSize = f.size();
    if (statedSize > kMaxPreviewBytes)
        return Read::TooLarge;
    try {
        bytes = RegularFile::readAtMost(f, kMaxPreviewBytes);
    } catch (const AppError &) {
        return Read::Failed;
    }
    return bytes.size() > kMaxPreviewBytes ? Read::TooLarge : Read::Whole;
}

// The file's picture goes on the clipboard whole, for the editors to
// paste: a JPEG or PNG as its own bytes, decoded only when pasted; the box
// shows a copy its size, decoded at that size where the decoder can.
bool showPicture(QTextEdit &box, const QString &path)
{
    QByteArray bytes;
    qint64 statedSize = 0;
    if (readWhole(path, bytes, statedSize) != Read::Whole)
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    rtf::RtfPicture::allowLargestPicture();
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const bool ownBytes = format == "jpeg" || format == "png";
    // one no decoder draws whole is no picture here either
    if (ownBytes && !rtf::RtfPicture::statedSizeProblem(bytes).isEmpty())
        return false;
    // upright as the photo's EXIF says; the decoder scales it as stored
    reader.setAutoTransform(true);
    const bool sideways = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize own = sideways ? reader.size().transposed() : reader.size();
    const int room = qMax(16, box.viewport()->width() - 8);
    const QSize shown = own.width() > room ? QSize(room, qMax(1, int(qint64(own.height()) * room / own.width()))) : own;
    if (ownBytes && !own.isEmpty())
        reader.setScaledSize(sideways ? shown.transposed() : shown);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (ownBytes)
        clipboard->setMimeData(Clipboard::pictureFileMime(bytes, QStringLiteral("image/") + QLatin1String(format)));
    else
        clipboard->setImage(image);
    const QUrl name(QStringLiteral("preview://picture"));
    QTextImageFormat imageFormat;
    imageFormat.setName(name.toString());
    if (image.width() > room) {
        imageFormat.setWidth(room);
        imageFormat.setHeight(double(image.height()) * room / image.width());
        image = image.scaledToWidth(room, Qt::SmoothTransformation);
    }
    box.document()->addResource(QTextDocument::ImageResource, name, image);
    box.textCursor().insertImage(imageFormat);
    return true;
}

// A file named .rtf that holds no RTF shows as text.
void showRichText(QTextEdit &box, const QByteArray &bytes)
{
    if (auto *rich = qobject_cast<RichTextBox *>(&box)) {
        rich->setTextRTFBytes(bytes);
        return;
    }
    if (!rtf::RtfReader::isRtf(bytes)) {
        box.setPlainText(codepage::toUnicode(bytes));
        return;
    }
    box.clear();
    QTextCursor cursor(box.document());
    rtf::RtfTextDocument::insert(cursor, rtf::RtfReader::read(bytes), true);
    rtf::RtfTextDocument::syncBullets(box.document());
}

bool showText(QTextEdit &box, const QString &path, bool rtf)
{
    QByteArray bytes;
    qint64 statedSize = 0;
    const Read read = readWhole(path, bytes, statedSize);
    if (read == Read::Failed)
        return false;
    if (read == Read::TooLarge) {
        box.setPlainText(QStringLiteral("%1 is too large to preview (%2).")
                             .arg(QDir::toNativeSeparators(path), FileSize::overLimit(statedSize, kMaxPreviewBytes)));
        return true;
    }
    if (rtf)
        showRichText(box, bytes);
    else
        box.setPlainText(codepage::toUnicode(bytes));
    return true;
}

} // namespace

void PicPreviewHookProc(QFileDialog &dialog)
{
    MovePreviewDialog(dialog);
    PreparePreviewDialog(dialog);
}

void PreviewSelection(const QString &path)
{
    if (path.isEmpty())
        return;
    gPicPreviewPath = path;
    PreviewFile(path);
}

void PreviewClosed()
{
    if (QTextEdit *box = gPicPreviewTarget) {
        box->hide();
        box->setParent(nullptr);
    }
    gPicPreviewTarget = nullptr;
}

void MovePreviewDialog(QFileDialog &dialog)
{
    if (gPicPrev.Left() != 0 || gPicPrev.Top() != 0)
        PlaceForm(&dialog, QPoint(gPicPrev.Left(), gPicPrev.Top()));
}

void PreparePreviewDialog(QFileDialog &dialog)
{
    gPicPreviewDialog = &dialog;
    if (!gPicPrev.OKText().isEmpty())
        dialog.setLabelText(QFileDialog::Accept, gPicPrev.OKText());
    if (!gPicPrev.CancelText().isEmpty())
        dialog.setLabelText(QFileDialog::Reject, gPicPrev.CancelText());
    if (!gPicPrev.HelpText().isEmpty())
        if (auto *help = dialog.findChild<QAbstractButton *>(QStringLiteral("cmdHelp")))
            help->setText(gPicPrev.HelpText());
    QTextEdit *box = gPicPreviewTarget;
    if (!box)
        return;
    // The preview stands in a column of its own to the right of the file list.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        box->setMinimumWidth(PreviewWidth);
        grid->addWidget(box, 1, grid->columnCount(), 1, 1);
    } else {
        box->setParent(&dialog);
    }
    box->clear();
    box->show();
    // The preview's column comes on top of the dialog's own size: grow it so
    // that the folder path, the filter and the list still read whole.
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    dialog.resize(std::min(area.width(), std::max(dialog.width(), 860)),
                  std::min(area.height(), std::max(dialog.height(), 500)));
}

void PreviewFile(const QString &path)
{
    const QFileInfo info(path);
    QTextEdit *box = gPicPreviewTarget;
    // A pipe is never opened to be shown: the dialog waited on it for good.
    if (!box || !info.exists() || RegularFile::isSpecial(path))
        return;
    box->setReadOnly(false);
    QFont font = box->font();
    font.setPointSize(8);
    box->setFont(font);
    box->clear();
    box->setAlignment(Qt::AlignLeft);
    const QString suffix = info.suffix().toLower();
    bool shown;
    if (isPicture(suffix))
        shown = showPicture(*box, path);
    else
        shown = showText(*box, path, suffix == QLatin1String("rtf"));
    if (!shown)
        box->setPlainText(QStringLiteral("This format is not supported"));
    box->setReadOnly(true);
}

} // namespace basPicPrev
