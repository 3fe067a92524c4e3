#include "app/ProgramPicture.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QImageReader>

namespace ProgramPicture {

QImage read(const QString &name)
{
    QFile file(QStringLiteral(":/") + name);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace ProgramPicture
