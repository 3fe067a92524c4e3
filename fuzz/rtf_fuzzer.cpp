// libFuzzer target for the RTF reader: any input must be read in bounded
// time and memory, placed into a document, written and read back.
#include "platform/richtext/RichTextDocument.h"
#include "platform/richtext/RichTextPositions.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfTextDocument.h"
#include "platform/richtext/RtfWriter.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    rtf::ReadLimits limits;
    limits.maxPictureBytes = 1 << 20;
    limits.maxTotalPictureBytes = 4 << 20;
    const rtf::Document model = rtf::RtfReader::read(in, limits);

    RichTextDocument doc;
    QTextCursor c(&doc);
    rtf::RtfTextDocument::insert(c, model, true);
    const RichTextPositions positions(&doc);
    const QString text = positions.text();
    for (int p = 0; p <= positions.length(); p += std::max(1, positions.length() / 16))
        (void)positions.fromDocument(positions.toDocument(p));

    rtf::CharFormat box;
    box.font = QStringLiteral("Arial");
    box.halfPoints = 20;
    const rtf::Document extracted = rtf::RtfTextDocument::extract(&doc, 0, doc.characterCount() - 1, box);
    // what we write must read back to the same text, pictures as hex or as bytes
    for (const auto data : {rtf::RtfWriter::PictureData::Hex, rtf::RtfWriter::PictureData::Binary}) {
        const QByteArray out = rtf::RtfWriter::write(extracted, box, data);
        RichTextDocument again;
        QTextCursor c2(&again);
        rtf::RtfTextDocument::insert(c2, rtf::RtfReader::read(out), true);
        if (RichTextPositions(&again).text() != text)
            std::abort();
    }
    return 0;
}
