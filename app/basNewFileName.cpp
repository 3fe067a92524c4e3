/*
 * Turns the resources carried in the program into files and pictures. ResourceBytes is the one
 * reader of them: UnPackFileFromResource writes its bytes as a default data file and reports a
 * failure, SaveResourceToFile writes them anywhere and hands the failure back as a number.
 * LoadPictureFromResource goes through a file as well, named by MakeTempFilePath unless the caller
 * gives a path, and deletes it once the picture is read.
 */
#include "app/basNewFileName.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/files/RegularFile.h"
#include "platform/runtime/AppError.h"
#include "platform/files/folders.h"
#include "platform/files/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryFile>

namespace basNewFileName {

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const QList<DefaultDataFile> &DefaultDataFiles()
{
    static const QList<DefaultDataFile> files = {
        {QStringLiteral("Dictionary.txt"), 114}, {QStringLiteral("Headings.rtf"), 115},
        {QStringLiteral("JCGrid.ini"), 116},     {QStringLiteral("PriceList.ini"), 117},
        {QStringLiteral("QuickGrid.dat"), 118},  {QStringLiteral("Tegwell.chm"), 119},
        {QStringLiteral("Sentences.dat"), 120},  {QStringLiteral("Paragraphs.rtf"), 121},
        {QStringLiteral("PPSNumbers.dat"), 122}, {QStringLiteral("LaborData.dat"), 124},
        {QStringLiteral("MiscOther.dat"), 125},  {QStringLiteral("rtfTemp.rtf"), 127},
    };
    return files;
}

// Type and number make the resource path: ("custom", 114) reads ":/custom/114". A type other than
// the two raises the same error as a number that is not there.
QByteArray ResourceBytes(int id, const QString &type)
{
    QString folder;
    if (type.compare(QLatin1String("CUSTOM"), Qt::CaseInsensitive) == 0)
        folder = QStringLiteral("custom");
    else if (type.compare(QLatin1String("BITMAP"), Qt::CaseInsensitive) == 0)
        folder = QStringLiteral("bitmap");
    else
        Raise(ErrNo::ResourceNotFound);
    QFile f(QStringLiteral(":/%1/%2").arg(folder).arg(id));
    if (!RegularFile::open(f, QIODevice::ReadOnly))
        Raise(ErrNo::ResourceNotFound);
    return f.readAll();
}

void UnPackFileFromResource(const QString &name, int id)
{
    int line = 0;
    // Declared outside the try so that the report can name the file; it is still empty there if
    // the folder lookup fails.
    QString path;
    try {
        line = 30;
        path = Folders::inFolder(gMyPath, name);
        // A pipe or a folder under the name is no missing file: its reader
        // names it. Nor is a link to nothing: the default written through
        // it would make a file where it points, unasked.
        const QFileInfo info(path);
        // exists() follows a link, so a link to nothing is one that isSymLink() sees and exists()
        // denies. An ordinary file already there does not end the call: whether the default is
        // wanted is for the caller to settle.
        if (RegularFile::isSpecial(path) || (info.isSymLink() && !info.exists()))
            return;
        line = 40;
        // Fetched before the file is touched, so a missing resource leaves nothing half done on
        // the disk.
        const QByteArray bytes = ResourceBytes(id);
        line = 50;
        savefile::writeWholeOrRaise(path, bytes);
        line = 80;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                        | QFile::ReadOther);
    } catch (const AppError &e) {
        ReportError(QStringLiteral("Filename: ") + path + QStringLiteral(" ResNumber: ")
                        + QString::number(id),
                    QStringLiteral("basNewFileName"), QStringLiteral("UnPackFileFromResource"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("UnPackFileFromResource, OutF As String) "),
                 line);
    }
}

long SaveResourceToFile(int id, const QString &type, const QString &path)
{
    try {
        savefile::writeWholeOrRaise(path, ResourceBytes(id, type));
        return 0;
    } catch (const AppError &e) {
        return e.number();
    }
}

// A unique other than 0 only makes up a name, from its low 16 bits in hexadecimal, and creates no
// file: "~rs" with 255 gives "~rsFF.TMP". With 0 an empty file is created under a free name and is
// the caller's to delete. On failure name keeps what it held.
bool MakeTempFilePath(QString folder, const QString &prefix, int unique, QString &name)
{
    if (folder.isEmpty())
        folder = QDir::tempPath();
    if (folder.isEmpty())
        return false;
    if (unique != 0) {
        name = QDir(folder).filePath(prefix + QString::number(unique & 0xFFFF, 16).toUpper()
                                     + QStringLiteral(".TMP"));
        return true;
    }
    QTemporaryFile f(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX.TMP")));
    // The object ends with this method and would otherwise take the file, and with it the claim on
    // the name, along.
    f.setAutoRemove(false);
    if (!f.open())
        return false;
    name = TrimAtNull(f.fileName());
    return true;
}

// A path passed in is written over and removed at the end, so it must not name a file worth
// keeping. When a step fails the picture returned is null.
QImage LoadPictureFromResource(int id, const QString &type, QString path)
{
    if (path.isEmpty())
        MakeTempFilePath(QString(), QStringLiteral("~rs"), 0, path);
    QImage picture;
    QFile file(path);
    // The write has to succeed before the file is opened. With no format given, the picture's kind
    // is found from its contents.
    if (SaveResourceToFile(id, type, path) == 0 && RegularFile::open(file, QIODevice::ReadOnly))
        picture.load(&file, nullptr);
    // Also after a failed write: an empty temporary file is of no use to anyone.
    QFile::remove(path);
    return picture;
}

// Text after the first NUL is dropped: "ab", NUL, "cd" gives "ab". Text without a NUL comes back
// unchanged.
QString TrimAtNull(const QString &text)
{
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

} // namespace basNewFileName
