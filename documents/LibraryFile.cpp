#include "documents/LibraryFile.h"

#include "app/basErrorHandler.h"
#include "estimate/basRtfRandom.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfReader.h"
#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>

namespace LibraryFile {

namespace {

// The byte count of a \binN word at i (its data is skipped unread), or -1.
qsizetype binaryLength(const QByteArray &bytes, qsizetype &i)
{
    if (bytes.mid(i + 1, 3) != "bin")
        return -1;
    qsizetype p = i + 4;
    qint64 length = 0;
    while (p < bytes.size() && bytes[p] >= '0' && bytes[p] <= '9' && length <= bytes.size())
        length = length * 10 + (bytes[p++] - '0');
    if (p < bytes.size() && bytes[p] == ' ')
        ++p;
    i = p - 1;
    return qsizetype(length);
}

} // namespace

bool isWhole(const QByteArray &bytes)
{
    if (!rtf::RtfReader::isRtf(bytes))
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\\') {
            const qsizetype data = binaryLength(bytes, i);
            if (data >= 0)
                i += data;
            else if (i + 1 < bytes.size() && (bytes[i + 1] == '{' || bytes[i + 1] == '}' || bytes[i + 1] == '\\'))
                ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return true;
        }
    }
    return false;
}

void tellUnreadable(const QString &path, const QString &kind, const QString &procedure)
{
    basErrorHandler::LogError(basRtfRandom::InvalidFileFormat,
                              QStringLiteral("The %1 \"%2\" cannot be read: the file is damaged or incomplete. "
                                             "It was left unchanged.")
                                  .arg(kind, QDir::toNativeSeparators(path)),
                              procedure, 0);
}

bool load(RichTextBox *box, const QString &path, const QString &kind, const QString &procedure)
{
    QFile file(path);
    // A file that cannot be opened fails as the box's own load does.
    if (!file.open(QIODevice::ReadOnly)) {
        box->setFileName(path);
        return true;
    }
    if (isWhole(file.readAll())) {
        box->setFileName(path);
        return true;
    }
    box->setText(QString());
    tellUnreadable(path, kind, procedure);
    return false;
}

} // namespace LibraryFile
