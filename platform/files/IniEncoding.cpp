#include "platform/files/IniEncoding.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"

#include <QFile>

namespace IniEncoding {

namespace {

bool bytesAsTheyAre(Kind kind)
{
    return kind == Kind::CodePage || kind == Kind::Utf8;
}

} // namespace

Kind ofFile(const QString &path)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return Kind::CodePage;
    return TextEncoding::detect(file.read(TextEncoding::kHeadBytes));
}

QByteArray toWorking(Kind kind, QByteArrayView file, bool &exact)
{
    exact = true;
    const QByteArrayView body = file.sliced(TextEncoding::mark(kind).size());
    if (bytesAsTheyAre(kind))
        return body.toByteArray();
    const TextEncoding::Decoded decoded = TextEncoding::decode(body.toByteArray(), kind);
    const QByteArray working = decoded.text.toUtf8();
    exact = decoded.clean && toFile(kind, working) == file;
    return working;
}

QByteArray toFile(Kind kind, const QByteArray &working)
{
    const QByteArray mark = TextEncoding::mark(kind);
    if (bytesAsTheyAre(kind))
        return mark + working;
    return mark + TextEncoding::encode(QString::fromUtf8(working), kind);
}

QString decode(Kind kind, QByteArrayView working)
{
    if (kind == Kind::CodePage)
        return codepage::toUnicode(QByteArray::fromRawData(working.data(), working.size()));
    return QString::fromUtf8(working);
}

QByteArray encode(Kind kind, const QString &text)
{
    return kind == Kind::CodePage ? codepage::fromUnicode(text) : text.toUtf8();
}

} // namespace IniEncoding
