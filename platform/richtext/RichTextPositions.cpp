/*
 * Takes an entry for each text block, with its box start, document start, length and separator,
 * and answers queries by binary search or block number. The entries are a snapshot in the order of
 * the document's blocks, so the document must outlive the object and keep its text unchanged.
 */
#include "platform/richtext/RichTextPositions.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {
// A break inside a cell is CR LF, like one outside a table; the cell's last block yields the TAB,
// or CR LF when its span reaches the table's last column.
int separatorAfter(const QTextBlock &b)
{
    if (!b.next().isValid())
        return 0;
    QTextTable *t = QTextCursor(b).currentTable();
    if (!t)
        return 2;
    const QTextTableCell cell = t->cellAt(b.position());
    if (!cell.isValid() || cell.lastCursorPosition().block() != b)
        return 2;
    return cell.column() + cell.columnSpan() < t->columns() ? 1 : 2;
}
} // namespace

RichTextPositions::RichTextPositions(const QTextDocument *doc) : m_doc(doc)
{
    int box = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int sep = separatorAfter(b);
        // length() counts the block's own break, hence the - 1. Paragraphs "ab" and "c" get box
        // starts 0 and 4, document starts 0 and 3, and a total of 5.
        m_entries.append({box, b.position(), b.length() - 1, sep});
        m_texts.append(b.text());
        box += b.length() - 1 + sep;
    }
    m_length = box;
}

QString RichTextPositions::text() const
{
    return text(0, m_length);
}

QString RichTextPositions::text(int from, int to) const
{
    from = std::clamp(from, 0, m_length);
    to = std::clamp(to, from, m_length);
    QString out;
    for (int i = entryAtBox(from); i < m_entries.size(); ++i) {
        const Entry &e = m_entries[i];
        if (e.boxStart >= to)
            break;
        QString piece = m_texts[i];
        if (e.separator == 1)
            piece += u'\t';
        else if (e.separator == 2)
            piece += QStringLiteral("\r\n");
        const int s = std::max(from - e.boxStart, 0);
        out += piece.mid(s, to - e.boxStart - s);
    }
    return out;
}

int RichTextPositions::entryAtBox(int p) const
{
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), p,
                               [](int v, const Entry &e) { return v < e.boxStart; });
    return std::max(0, int(it - m_entries.begin()) - 1);
}

int RichTextPositions::toDocument(int p) const
{
    p = std::clamp(p, 0, m_length);
    const int i = entryAtBox(p);
    const Entry &e = m_entries[i];
    const int off = p - e.boxStart;
    if (off <= e.length)
        return e.docStart + off;
    // between the CR and the LF: the next paragraph's first character
    return i + 1 < m_entries.size() ? m_entries[i + 1].docStart : e.docStart + e.length;
}

int RichTextPositions::fromDocument(int docPos) const
{
    const QTextBlock b = m_doc->findBlock(docPos);
    const int i = b.isValid() ? b.blockNumber() : int(m_entries.size()) - 1;
    if (i < 0 || i >= m_entries.size())
        return m_length;
    const Entry &e = m_entries[i];
    return e.boxStart + std::clamp(docPos - e.docStart, 0, e.length);
}

// With "ab" and "c", box position 3 lies between CR and LF, maps to document position 3 and comes
// back as 4.
int RichTextPositions::normalize(int p) const
{
    return fromDocument(toDocument(p));
}
