#pragma once

#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/RtfWriter.h"

#include <QFile>
#include <QTextCursor>

// Reads RTF into a document the way a box loads it, and writes it back.
namespace rtftest {

inline rtf::CharFormat boxDefault()
{
    rtf::CharFormat f;
    f.font = QStringLiteral("Arial");
    f.halfPoints = 20;
    return f;
}

inline void load(QTextDocument &doc, const QByteArray &bytes)
{
    doc.clear();
    QTextCursor c(&doc);
    c.beginEditBlock(); // one layout pass, as the box has
    rtf::RtfTextDocument::insert(c, rtf::RtfReader::read(bytes), true);
    c.endEditBlock();
}

inline QByteArray save(const QTextDocument &doc)
{
    const auto model = rtf::RtfTextDocument::extract(&doc, 0, doc.characterCount() - 1, boxDefault());
    return rtf::RtfWriter::write(model, boxDefault());
}

inline QByteArray roundTrip(const QByteArray &bytes)
{
    RichTextDocument doc;
    load(doc, bytes);
    return save(doc);
}

inline QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(TEGWELL_FIXTURES "/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace rtftest
