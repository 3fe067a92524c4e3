#include "platform/files/IniEncoding.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"

#include <QFile>

#include <QStringDecoder>
#include <QStringEncoder>

namespace IniEncoding {

namespace {

QStringConverter::Encoding utf16(Kind kind)
{
    return kind == Kind::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

} // namespace

Kind ofFile(const QString &path)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return Kind::CodePage;
    return detect(file.read(3));
}

QByteArray toWorking(Kind kind, QByteArrayView file, bool &exact)
{
    exact = true;
    const QByteArrayView body = file.sliced(TextEncoding::mark(kind).size());
    if (kind == Kind::CodePage || kind == Kind::Utf8)
        return body.toByteArray();
    QStringDecoder decoder(utf16(kind), QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    const QByteArray working = text.toUtf8();
    exact = !decoder.hasError() && toFile(kind, working) == file;
    return working;
}

QByteArray toFile(Kind kind, const QByteArray &working)
{
    QByteArray out = TextEncoding::mark(kind);
    if (kind == Kind::CodePage || kind == Kind::Utf8)
        return out + working;
    QStringEncoder encoder(utf16(kind), QStringEncoder::Flag::Stateless);
    return out + QByteArray(encoder.encode(QString::fromUtf8(working)));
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

QString name(Kind kind)
{
    switch (kind) {
    case Kind::Utf8:
        return QStringLiteral("UTF-8");
    case Kind::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Kind::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Kind::CodePage:
        break;
    }
    return QString();
}

} // namespace IniEncoding
