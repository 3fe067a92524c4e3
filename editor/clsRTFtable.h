#pragma once

#include "editor/clsCell.h"
#include "editor/clsColumn.h"
#include "editor/clsRow.h"

#include <QList>
#include <QString>
#include <memory>

class RichTextBox;

// Builds a simple grid table as RTF and splices it into a rich-text box at
// the caret. Setting a count discards the rows or columns and, once both
// counts are set, the cells, even when the count does not change.
class clsRTFtable {
public:
    clsRTFtable();
    ~clsRTFtable();
    clsRTFtable(const clsRTFtable &) = delete;
    clsRTFtable &operator=(const clsRTFtable &) = delete;

    // Left edge of the rows and of the first cell, in twips.
    qint32 xLeft() const { return m_xLeft; }
    void setXLeft(qint32 twips) { m_xLeft = twips; }
    bool isCentered() const { return m_isCentered; }
    void setIsCentered(bool centered) { m_isCentered = centered; }

    // Indices start at 1; an index outside the counts is error 9.
    std::shared_ptr<clsCell> Cell(qint16 row, qint16 column) const;
    void setCell(qint16 row, qint16 column, std::shared_ptr<clsCell> cell);
    std::shared_ptr<clsRow> Row(qint16 index) const;
    void setRow(qint16 index, std::shared_ptr<clsRow> row);
    std::shared_ptr<clsColumn> Column(qint16 index) const;
    void setColumn(qint16 index, std::shared_ptr<clsColumn> column);

    qint16 Rows() const { return m_rows; }
    void setRows(qint16 count);
    qint16 Columns() const { return m_columns; }
    void setColumns(qint16 count);

    // The table as an RTF fragment: a paragraph end, the row definition,
    // the rows and an empty paragraph after them. Empty while a count is 0.
    QString TableRTF() const;
    // Puts the table in place of the box's selection; nothing while a count is 0.
    void InsertTable(RichTextBox &box);

    // Cell text as RTF: backslash and braces escaped, characters past ASCII
    // as code-page or Unicode escapes.
    static QString EscapeText(const QString &text);

private:
    qint32 m_xLeft = 36;
    bool m_isCentered = false;
    qint16 m_rows = 0;
    qint16 m_columns = 0;
    QList<std::shared_ptr<clsRow>> m_rowObjects;
    QList<std::shared_ptr<clsColumn>> m_columnObjects;
    // Row first: cell (r, c) is at (r - 1) * columns + (c - 1).
    QList<std::shared_ptr<clsCell>> m_cells;

    void ReleaseColumns();
    void ReleaseRows();
    void ReleaseCells();
    void BuildCells();
    qsizetype cellIndex(qint16 row, qint16 column) const;
};
