/*
 * Packs field values into a byte array and takes them out again in the same order, with no tags
 * between them. The writer's numbers go through appendLittle and the reader's through readLittle,
 * so both sides have to agree on type and sequence. Each field read ends in readBytes, which
 * checks the count against remaining() before it moves on. The reader works either on its own
 * bytes with m_pos or on a device, whose own position then counts while m_pos stays unused.
 */
#include "platform/files/recordfile.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/codepage.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

// ---- RecordWriter --------------------------------------------------------

namespace {

template <typename T> void appendLittle(QByteArray &bytes, T value)
{
    // The value is turned to little-endian in a local buffer, so the result is the same on any
    // host: quint16 0x0102 is stored as 02 01.
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

} // namespace

void RecordWriter::writeText(const QString &text, int width)
{
    // Cutting comes first, so the count of blanks cannot go below zero: with width 5, "abc" gets
    // two blanks and "abcdefg" becomes "abcde".
    QByteArray b = codepage::fromUnicode(text).left(width);
    b.append(QByteArray(width - b.size(), ' '));
    m_bytes.append(b);
}

void RecordWriter::writeZeros(int count)
{
    m_bytes.append(QByteArray(count, '\0'));
}

void RecordWriter::writeInt16(qint16 value)
{
    appendLittle(m_bytes, value);
}

void RecordWriter::writeInt32(qint32 value)
{
    appendLittle(m_bytes, value);
}

void RecordWriter::writeSingle(float value)
{
    appendLittle(m_bytes, value);
}

void RecordWriter::writeDouble(double value)
{
    appendLittle(m_bytes, value);
}

void RecordWriter::writeCurrency(Currency value)
{
    appendLittle(m_bytes, value.raw());
}

void RecordWriter::writeBoolean(bool value)
{
    appendLittle(m_bytes, qint16(value ? -1 : 0));
}

void RecordWriter::writeString(const QString &text)
{
    const QByteArray b = codepage::fromUnicode(text);
    // The limit is on encoded bytes, since that is what the 16-bit prefix counts. The check
    // precedes both appends, so a refused text leaves the record as it was.
    if (b.size() > 0xFFFF)
        Raise(ErrNo::Overflow);
    appendLittle(m_bytes, quint16(b.size()));
    m_bytes.append(b);
}

void RecordWriter::writeUtf16(const QString &text)
{
    for (QChar c : text)
        appendLittle(m_bytes, quint16(c.unicode()));
}

void RecordWriter::writeBytes(const QByteArray &bytes)
{
    m_bytes.append(bytes);
}

// ---- RecordReader --------------------------------------------------------

RecordReader::RecordReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

RecordReader::RecordReader(QIODevice *device) : m_device(device) {}

qint64 RecordReader::pos() const
{
    return m_device ? m_device->pos() : m_pos;
}

qint64 RecordReader::remaining() const
{
    if (!m_device)
        return m_bytes.size() - m_pos;
    // A sequential device has no size to subtract from, so the bytes it has ready now are what
    // counts. Elsewhere a position beyond the end gives 0, not a negative number.
    return m_device->isSequential() ? m_device->bytesAvailable()
                                    : std::max<qint64>(0, m_device->size() - m_device->pos());
}

QByteArray RecordReader::readBytes(qint64 count)
{
    if (count < 0)
        Raise(BadRecordLength, QStringLiteral("Bad record length"));
    if (count > remaining())
        Raise(ErrNo::InputPastEnd);
    if (!m_device) {
        const QByteArray b = m_bytes.mid(m_pos, count);
        m_pos += count;
        return b;
    }
    const QByteArray b = m_device->read(count);
    // A device can still deliver less than it announced, and a short field must not reach the
    // decoders.
    if (b.size() != count)
        Raise(ErrNo::InputPastEnd);
    return b;
}

void RecordReader::skip(qint64 count)
{
    if (count < 0)
        Raise(BadRecordLength, QStringLiteral("Bad record length"));
    if (count > remaining())
        Raise(ErrNo::InputPastEnd);
    // A sequential device cannot seek, so the bytes are read and dropped.
    if (m_device && m_device->isSequential())
        m_device->read(count);
    else if (m_device)
        m_device->seek(m_device->pos() + count);
    else
        m_pos += count;
}

template <typename T> T RecordReader::readLittle()
{
    const QByteArray b = readBytes(sizeof(T));
    return qFromLittleEndian<T>(b.constData());
}

QString RecordReader::readText(int width)
{
    return codepage::toUnicode(readBytes(width));
}

qint16 RecordReader::readInt16()
{
    return readLittle<qint16>();
}

qint32 RecordReader::readInt32()
{
    return readLittle<qint32>();
}

float RecordReader::readSingle()
{
    return readLittle<float>();
}

double RecordReader::readDouble()
{
    return readLittle<double>();
}

Currency RecordReader::readCurrency()
{
    return Currency::fromRaw(readLittle<qint64>());
}

bool RecordReader::readBoolean()
{
    return readInt16() != 0;
}

QString RecordReader::readString(int maxChars)
{
    const qint64 length = readLittle<quint16>();
    if (length > maxChars)
        Raise(BadRecordLength, QStringLiteral("Bad record length: a text of %1 characters where at most %2 fit")
                                   .arg(length).arg(maxChars));
    return codepage::toUnicode(readBytes(length));
}

QString RecordReader::readUtf16(qint64 chars, qint64 maxChars)
{
    if (chars < 0 || chars > maxChars)
        Raise(BadRecordLength, QStringLiteral("Bad record length: a text block of %1 characters where at most %2 fit")
                                   .arg(chars).arg(maxChars));
    // Comparing with half of what remains keeps chars * 2 from overflowing and refuses odd
    // leftovers: 7 bytes hold 3 units, so 4 fail.
    if (chars > remaining() / 2)
        Raise(ErrNo::InputPastEnd);
    const QByteArray b = readBytes(chars * 2);
    QString text(qsizetype(chars), Qt::Uninitialized);
    for (qsizetype i = 0; i < chars; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(b.constData() + 2 * i));
    return text;
}
