#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QMimeData;

namespace rtf {
struct Picture;
}

// The system clipboard with the platform's format numbers.
namespace Clipboard {

constexpr int vbCFText = 1;
constexpr int vbCFBitmap = 2;
constexpr int vbCFDIB = 8;
constexpr int vbCFUnicodeText = 13;
constexpr int vbCFFiles = 15;
constexpr int vbCFRTF = -16639; // the registered "Rich Text Format"

void Clear();
void SetText(const QString &text, int format = vbCFText);
QString GetText(int format = vbCFText);
// After Clear, SetData offers the picture only.
void SetData(const QImage &picture, int format = vbCFBitmap);
QImage GetData(int format = vbCFBitmap);
bool GetFormat(int format);

// Rich text: written as text/rtf and application/rtf, with plain text beside it;
// a picture copied alone is offered as a picture too (pictureFileMime).
QMimeData *richTextMime(const QByteArray &rtf, const QString &text, const rtf::Picture *picture = nullptr);
void SetRichText(const QByteArray &rtf, const QString &text);
bool hasFormat(const QMimeData *data, int format);
QByteArray rtfOf(const QMimeData *data);
// The picture another program offers as a file's bytes (PNG, JPEG or any
// other image type), and its type; empty when it offers none.
QString pictureFileType(const QMimeData *data);
QByteArray pictureFileOf(const QMimeData *data);
// A picture file's bytes offered as its type ("image/jpeg") and as an
// image, decoded only when one is asked for (a 50-megapixel photo is
// 200 MB decoded).
QMimeData *pictureFileMime(const QByteArray &bytes, const QString &type);
// Local files of a file list (format 15), in order.
QStringList files(const QMimeData *data);

} // namespace Clipboard
