#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// Maps positions as the box counts them (a paragraph break is CR LF, two
// positions; a cell boundary is one TAB; a row end is CR LF) onto the
// document's own positions, where every break is one.
class RichTextPositions {
public:
    explicit RichTextPositions(const QTextDocument *doc);

    int length() const { return m_length; }
    QString text() const;
    QString text(int from, int to) const;

    // The document position of box position p (clamped to 0..length). A
    // position between the CR and the LF of a break designates the first
    // character of the next paragraph.
    int toDocument(int p) const;
    int fromDocument(int docPos) const;
    // p moved on by one when it falls between a CR and its LF.
    int normalize(int p) const;

private:
    struct Entry {
        int boxStart;
        int docStart;
        int length;
        int separator; // 0 at the end, 1 a TAB, 2 CR LF
    };
    const QTextDocument *m_doc;
    QList<Entry> m_entries;
    QList<QString> m_texts;
    int m_length = 0;
    int entryAtBox(int p) const;
};
