/*
 * Looks a picture up by name in the program's resources, first in its converted form and then as
 * PNG. A converted entry that is absent, compressed or refused by decode falls through to the PNG.
 */
#include "app/ProgramPicture.h"

#include "app/ProgramPictureFormat.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QResource>

namespace ProgramPicture {

namespace {

// The converted picture, its pixels left in the program's own memory.
QImage converted(const QString &name)
{
    const QResource resource(QStringLiteral(":/picture/") + name);
    // A compressed entry's data() gives the packed bytes, which decode could not point an image
    // at.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QImage();
    return ProgramPictureFormat::decode(resource.data(), resource.size());
}

} // namespace

QImage read(const QString &name)
{
    const QImage picture = converted(name);
    if (!picture.isNull())
        return picture;
    QFile file(QStringLiteral(":/") + name);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace ProgramPicture
