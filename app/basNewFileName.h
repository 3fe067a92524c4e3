#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The default data files and pictures the program carries inside itself.
namespace basNewFileName {

struct DefaultDataFile {
    QString name;
    int resourceId;
};

// In the order the start routine checks and writes them.
const QList<DefaultDataFile> &DefaultDataFiles();

// The carried bytes of a resource of type "CUSTOM" or "BITMAP"; the type is
// matched without regard to case.
// A missing resource raises AppError 326.
QByteArray ResourceBytes(int id, const QString &type = QStringLiteral("CUSTOM"));

void UnPackFileFromResource(const QString &name, int id);
QImage LoadPictureFromResource(int id, const QString &type, QString path = QString());
// 0 when written, else the error number.
long SaveResourceToFile(int id, const QString &type, const QString &path);
bool MakeTempFilePath(QString folder, const QString &prefix, int unique, QString &name);
QString TrimAtNull(const QString &text);

} // namespace basNewFileName

using basNewFileName::LoadPictureFromResource;
using basNewFileName::UnPackFileFromResource;
