#pragma once

// A text as an editor would save it: in a Unicode encoding (a
// QStringConverter::Encoding), with or without its byte-order mark, or in
// the code page where encoding is negative (the tests' texts are Latin-1).

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

inline QByteArray encodedIn(int encoding, const QString &text, bool marked)
{
    if (encoding < 0)
        return text.toLatin1();
    QStringEncoder encoder(QStringConverter::Encoding(encoding),
                           marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}
