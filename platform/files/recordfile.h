#pragma once

#include "platform/runtime/Currency.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// Fields of the fixed-length records of binary and random files, as the
// runtime lays them out: little-endian, packed, no padding between fields.
// Texts are in the 8-bit code page (Windows-1252).

// Builds a record in memory.
class RecordWriter {
public:
    // Left-aligned, padded with blanks to width, cut when longer.
    void writeText(const QString &text, int width);
    void writeZeros(int count);
    void writeInt16(qint16 value);
    void writeInt32(qint32 value);
    void writeSingle(float value);
    void writeDouble(double value);
    void writeCurrency(Currency value);
    // 16 bits: True is -1, False 0.
    void writeBoolean(bool value);
    // A variable-length text: its length in 16 bits, then its bytes.
    // Longer than 65,535 characters is error 6.
    void writeString(const QString &text);
    // UTF-16 little-endian code units, no mark, prefix or terminator.
    void writeUtf16(const QString &text);
    void writeBytes(const QByteArray &bytes);

    const QByteArray &bytes() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    QByteArray m_bytes;
};

// Reads fields from bytes or from a device's current position. Every read
// is bounded: reading past the end is error 62, and a length taken from the
// data is checked against what remains and against the caller's limit
// (error 59) before anything is read or allocated.
class RecordReader {
public:
    static constexpr int BadRecordLength = 59; // the runtime's number

    explicit RecordReader(QByteArray bytes);
    explicit RecordReader(QIODevice *device);

    qint64 pos() const;
    qint64 remaining() const;
    void skip(qint64 count);

    // The text as stored, padding and zero bytes included.
    QString readText(int width);
    qint16 readInt16();
    qint32 readInt32();
    float readSingle();
    double readDouble();
    Currency readCurrency();
    // Any value but 0 is True.
    bool readBoolean();
    // A 16-bit length, then that many bytes; at most maxChars.
    QString readString(int maxChars);
    // chars UTF-16 code units, chars coming from the file itself.
    QString readUtf16(qint64 chars, qint64 maxChars);
    QByteArray readBytes(qint64 count);

private:
    template <typename T> T readLittle();

    QByteArray m_bytes;
    qint64 m_pos = 0;
    QIODevice *m_device = nullptr;
};
