#include "platform/files/IniEncoding.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/codepage.h"

#include <QFile>

#include <QStringDecoder>
#include <QStringEncoder>

namespace IniEncoding {

namespace {

const QByteArrayView kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LEMark("\xFF\xFE", 2);
const QByteArrayView kUtf16BEMark("\xFE\xFF", 2);

QByteArrayView mark(Kind kind)
{
    switch (kind) {
    case Kind::Utf8:
        return kUtf8Mark;
    case Kind::Utf16LE:
        return kUtf16LEMark;
    case Kind::Utf16BE:
        return kUtf16BEMark;
    case Kind::Ansi:
        break;
    }
    return {};
}

QStringConverter::Encoding utf16(Kind kind)
{
    return kind == Kind::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
}

} // namespace

Kind detect(QByteArrayView file)
{
    if (file.startsWith(kUtf8Mark))
        return Kind::Utf8;
    if (file.startsWith(kUtf16LEMark))
        return Kind::Utf16LE;
    if (file.startsWith(kUtf16BEMark))
        return Kind::Utf16BE;
    return Kind::Ansi;
}

Kind ofFile(const QString &path)
{
    QFile file(path);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return Kind::Ansi;
    return detect(file.read(3));
}

QByteArray toWorking(Kind kind, QByteArrayView file, bool &exact)
{
    exact = true;
    const QByteArrayView body = file.sliced(mark(kind).size());
    if (kind == Kind::Ansi || kind == Kind::Utf8)
        return body.toByteArray();
    QStringDecoder decoder(utf16(kind), QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    const QByteArray working = text.toUtf8();
    exact = !decoder.hasError() && toFile(kind, working) == file;
    return working;
}

QByteArray toFile(Kind kind, const QByteArray &working)
{
    QByteArray out = mark(kind).toByteArray();
    if (kind == Kind::Ansi || kind == Kind::Utf8)
        return out + working;
    QStringEncoder encoder(utf16(kind), QStringEncoder::Flag::Stateless);
    return out + QByteArray(encoder.encode(QString::fromUtf8(working)));
}

QString decode(Kind kind, QByteArrayView working)
{
    if (kind == Kind::Ansi)
        return codepage::toUnicode(QByteArray::fromRawData(working.data(), working.size()));
    return QString::fromUtf8(working);
}

QByteArray encode(Kind kind, const QString &text)
{
    return kind == Kind::Ansi ? codepage::fromUnicode(text) : text.toUtf8();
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
    case Kind::Ansi:
        break;
    }
    return QString();
}

} // namespace IniEncoding
