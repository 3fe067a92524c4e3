// picturepack <picture.png> <out>: the picture converted for the program to
// carry (app/ProgramPictureFormat.h). Run while the program is built.
#include "app/ProgramPictureFormat.h"

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: picturepack <picture.png> <out>\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "png");
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "picturepack: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ProgramPictureFormat::encode(picture)) < 0 || !out.commit()) {
        std::fprintf(stderr, "picturepack: %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
