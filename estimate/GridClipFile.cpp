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

List List::of(const QString &text, int rows, int cols)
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
    for (QString &line : lines) {
        qsizetype at = -1;
        for (qsizetype i = 0, tabs = 0; i < line.size() && cols > 0; ++i) {
            if (line[i] == QLatin1Char('\t') && ++tabs == cols) {
                at = i;
                break;
            }
        }
        list.extraCells << (at >= 0 ? line.mid(at) : QString());
        if (at >= 0)
            line.truncate(at);
    }
    list.shown = lines.join(QLatin1Char('\r'));
    return list;
}

QString List::merged(const QString &blockText) const
{
    QStringList lines = FlexGridModel::ClipRows(blockText);
    if (!extraRows.isEmpty())
        lines = lines.mid(0, extraCells.size()) + extraRows;
    for (int i = 0; i < extraCells.size() && i < lines.size(); ++i)
        lines[i] += extraCells[i];
    return lines.join(rowEnd);
}

List readList(const QString &path, qint64 maxBytes, int rows, int cols)
{
    List list = List::of(vbstring::Trim(read(path, maxBytes)), rows, cols);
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
