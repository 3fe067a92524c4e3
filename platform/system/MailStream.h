#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

// A piece of a message as sent: bytes as they stand, or bytes that go in
// base64 lines, from memory or from a file read as the piece goes out.
struct MailSegment {
    QByteArray text;       // as it stands, when not base64
    bool base64 = false;
    QByteArray data;       // the bytes to encode, unless path is set
    QString path;          // a file whose first size bytes are encoded
    qint64 size = 0;       // of data or of the file's part
};

// The SMTP data of a message, made a piece at a time: lines that begin with
// "." get one more, and the data ends with the lone-dot line. Nothing but the
// piece being made is held, so a large attachment costs little memory and no
// long pause.
class MailStream {
public:
    explicit MailStream(QList<MailSegment> segments);
    ~MailStream();
    MailStream(const MailStream &) = delete;
    MailStream &operator=(const MailStream &) = delete;

    // Every byte the stream gives, the closing line included.
    qint64 size() const { return m_size; }
    bool atEnd() const { return m_done; }
    // The next bytes, about maxBytes of them at most; empty, with an error,
    // when a file could not be read to the size it had.
    QByteArray next(qint64 maxBytes);
    QString errorText() const { return m_error; }

    // Base64 lines of 76 characters for n bytes, with their line ends.
    static qint64 base64Size(qint64 n);

private:
    QList<MailSegment> m_segments;
    qsizetype m_index = 0;     // the segment being sent
    qint64 m_offset = 0;       // within it: bytes of text or of data
    std::unique_ptr<QFile> m_file;
    bool m_lineStart = true;   // the last byte given ended a line
    QByteArray m_lastTwo;      // the last two bytes given
    bool m_done = false;
    qint64 m_size = 0;
    QString m_error;

    QByteArray stuffed(const QByteArray &text);
    QByteArray nextText(const MailSegment &segment, qint64 maxBytes);
    QByteArray nextBase64(const MailSegment &segment, qint64 maxBytes);
    QByteArray closing();
};
