#include "app/ProgramPicture.h"

#include <QImageReader>

namespace ProgramPicture {

QImage read(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace ProgramPicture
