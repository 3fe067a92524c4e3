/*
 * Reads a section's RTF into a document, replaces each overlong paragraph outside tables with
 * several shorter ones and writes the document out again. The cut places are worked out first on
 * the paragraph's plain text, then carried over to its formatted runs. That relies on the runs'
 * texts, put together, matching the plain text character for character.
 */
#include "documents/LongParagraphs.h"

#include "platform/richtext/RtfModel.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

namespace LongParagraphs {

namespace {

// Where to cut: after the last blank in the bound's last tenth, else at the bound.
QList<qsizetype> cutsOf(const QString &text, int bound)
{
    // With a bound of 100, a blank at 95 gives a cut at 96, so the blank stays with the earlier
    // piece. A blank at 80 is too far back, and the cut falls at 100.
    QList<qsizetype> cuts;
    qsizetype from = 0;
    while (text.size() - from > bound) {
        qsizetype cut = from + bound;
        const qsizetype blank = text.lastIndexOf(u' ', cut - 1);
        if (blank >= from + bound - bound / 10)
            cut = blank + 1;
        cuts << cut;
        from = cut;
    }
    return cuts;
}

QList<rtf::Paragraph> cutParagraph(const rtf::Paragraph &p, int bound)
{
    const QList<qsizetype> cuts = cutsOf(p.plainText(), bound);
    if (cuts.isEmpty())
        return {p};
    QList<rtf::Paragraph> pieces;
    rtf::Paragraph piece;
    piece.format = p.format;
    piece.markFormat = p.markFormat;
    qsizetype at = 0; // characters before the run
    int next = 0;
    auto close = [&] {
        pieces << piece;
        piece.runs.clear();
        // The pieces read as one paragraph: only the first starts it.
        piece.format.fi = 0;
        piece.format.sb = 0;
        piece.format.bullet = false;
        piece.format.pageBreakBefore = false;
    };
    for (const rtf::Run &run : p.runs) {
        const qsizetype runStart = at;
        const qsizetype length = run.text.size();
        qsizetype taken = 0;
        // One run may hold several cuts. With runs of 60 characters each and a cut at 100, the
        // first run goes in whole and the second gives 40 characters to this piece and 20 to the
        // next. A cut right at a run's end closes the piece there, and the empty tail is dropped.
        while (next < cuts.size() && cuts[next] <= runStart + length) {
            const qsizetype part = cuts[next] - runStart - taken;
            rtf::Run head = run;
            head.text = run.text.mid(taken, part);
            if (!head.text.isEmpty())
                piece.runs << head;
            taken += part;
            ++next;
            close();
        }
        rtf::Run tail = run;
        tail.text = run.text.mid(taken);
        if (!tail.text.isEmpty())
            piece.runs << tail;
        at = runStart + length;
    }
    pieces << piece;
    // Space after the paragraph belongs to the last piece alone, or gaps would show at the cuts.
    for (int i = 0; i + 1 < pieces.size(); ++i)
        pieces[i].format.sa = 0;
    return pieces;
}

} // namespace

QByteArray cutForShowing(const QByteArray &rtf, int bound)
{
    rtf::Document doc = rtf::RtfReader::read(rtf);
    bool cut = false;
    QList<rtf::Block> blocks;
    blocks.reserve(doc.blocks.size());
    for (const rtf::Block &b : std::as_const(doc.blocks)) {
        // A table is passed on as it is, however long its text; a paragraph of exactly the bound
        // is not cut.
        if (b.isTable || b.paragraph.plainText().size() <= bound) {
            blocks << b;
            continue;
        }
        cut = true;
        for (const rtf::Paragraph &p : cutParagraph(b.paragraph, bound)) {
            rtf::Block piece;
            piece.paragraph = p;
            blocks << piece;
        }
    }
    if (!cut)
        return {};
    doc.blocks = blocks;
    rtf::CharFormat box;
    box.font = doc.defaultFont;
    return rtf::RtfWriter::write(doc, box);
}

} // namespace LongParagraphs
