#include "estimate/GridClipFile.h"

#include "app/basErrorHandler.h"
#include "platform/controls/FlexGridModel.h"
#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/vbstring.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace GridClipFile {

namespace {

constexpr int kInvalidFileFormat = 321;

// The row end the text's first row ends with; CR for a single row.
QString rowEndOf(const QString &text)
{
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at >= 0 && text[at] == QLatin1Char('\n'))
        return QStringLiteral("\n");
    if (at >= 0 && text.mid(at, 2) == QLatin1String("\r\n"))
        return QStringLiteral("\r\n");
    return QStringLiteral("\r");
}

QByteArray contentKey(const QString &path)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result();
}

} // namespace

QString read(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.exists())
        return QString();
    RegularFile::require(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        Raise(ErrNo::PathFileAccess);
    return codepage::toUnicode(file.read(qMax<qint64>(0, maxBytes)));
}

void write(const QString &path, const QString &text)
{
    savefile::writeWholeOrRaise(path, codepage::fromUnicode(text));
}

List List::of(const QString &text, int rows, int cols, int cellChars)
{
    List list;
    list.rowEnd = rowEndOf(text);
    QStringList lines = FlexGridModel::ClipRows(text);
    if (rows < 0)
        rows = 0;
    if (lines.size() > rows) {
        list.extraRows = lines.mid(rows);
        lines = lines.mid(0, rows);
    }
    QStringList shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        qsizetype at = -1;
        for (qsizetype k = 0, tabs = 0; k < line.size() && cols > 0; ++k) {
            if (line[k] == QLatin1Char('\t') && ++tabs == cols) {
                at = k;
                break;
            }
        }
        list.extraCells << (at >= 0 ? line.mid(at) : QString());
        QStringList cells = (at >= 0 ? line.left(at) : line).split(QLatin1Char('\t'));
        if (cells.size() < cols && !line.isEmpty())
            list.shortRows << int(i + 1);
        bool cutCell = false;
        for (QString &cell : cells) {
            if (cellChars > 0 && cell.size() > cellChars) {
                cell.truncate(cellChars);
                cutCell = true;
            }
        }
        if (cutCell)
            list.longRows << int(i + 1);
        shown << cells.join(QLatin1Char('\t'));
        while (cells.size() < cols)
            cells << QString();
        list.asShown << cells.join(QLatin1Char('\t'));
        list.asRead << line;
    }
    list.shown = shown.join(QLatin1Char('\r'));
    return list;
}

QString List::merged(const QString &blockText) const
{
    QStringList lines = FlexGridModel::ClipRows(blockText);
    if (!extraRows.isEmpty())
        lines = lines.mid(0, extraCells.size()) + extraRows;
    for (int i = 0; i < extraCells.size() && i < lines.size(); ++i) {
        if (i < asShown.size() && lines[i] == asShown[i])
            lines[i] = asRead[i];
        else
            lines[i] += extraCells[i];
    }
    return lines.join(rowEnd);
}

void List::saved(const QString &written, const QString &blockText, int rows, int cols, int cellChars)
{
    *this = of(written, rows, cols, cellChars);
    const QStringList now = FlexGridModel::ClipRows(blockText);
    for (qsizetype i = 0; i < asShown.size() && i < now.size(); ++i)
        asShown[i] = now[i];
}

List readList(const QString &path, qint64 maxBytes, int rows, int cols, int cellChars)
{
    List list = List::of(vbstring::Trim(read(path, maxBytes)), rows, cols, cellChars);
    list.cut = QFile(path).size() > maxBytes;
    return list;
}

void tellDamaged(const QString &path, const QString &kind, const QString &what, const QString &kept,
                 const QString &procedure)
{
    static QHash<QString, QByteArray> told;
    const QByteArray key = contentKey(path);
    const QString name = QDir::cleanPath(path);
    if (told.contains(name) && told.value(name) == key)
        return;
    told.insert(name, key);
    basErrorHandler::LogError(kInvalidFileFormat,
                              QStringLiteral("The %1 \"%2\" cannot be read whole: %3. %4")
                                  .arg(kind, QDir::toNativeSeparators(path), what, kept),
                              procedure, 0);
}

} // namespace GridClipFile
