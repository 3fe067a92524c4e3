#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

// The flex grid's data without a widget: texts, formats, sizes, the current
// cell and the selection, Clip and RemoveItem. Sizes are in twips, colours are
// red + 256 * green + 65536 * blue. Nothing here raises an event: events
// belong to user actions on the widget.
class FlexGridModel {
public:
    // Alignment codes shared by text and pictures.
    enum Alignment {
        LeftTop, LeftCenter, LeftBottom, CenterTop, CenterCenter, CenterBottom,
        RightTop, RightCenter, RightBottom, General
    };
    static constexpr int DefaultColor = -1;
    static constexpr int DefaultColWidth = 960;
    static constexpr int WhiteColor = 0xFFFFFF;
    static constexpr int ButtonFaceColor = 0xF0F0F0;

    FlexGridModel();
    virtual ~FlexGridModel() = default;

    int Rows() const { return int(m_cells.size()); }
    void setRows(int rows);
    int Cols() const { return int(m_colWidth.size()); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QString Text() const;
    void setText(const QString &text);
    QString Clip() const;
    // Rows may end in CR (as Clip writes them), LF or CR LF alike.
    void setClip(const QString &text);
    // The rows of a clip text, split at each CR, LF or CR LF.
    static QStringList ClipRows(const QString &text);

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // One line of the grid's font plus padding; 240 for the 8.25-point fonts.
    int defaultRowHeight() const;

    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int CellAlignment() const;
    void setCellAlignment(int alignment);
    int CellBackColor() const;
    void setCellBackColor(int color);
    int CellForeColor() const;
    void setCellForeColor(int color);
    bool CellFontBold() const;
    void setCellFontBold(bool bold);
    QImage CellPicture() const;
    void setCellPicture(const QImage &picture);
    int CellPictureAlignment() const;
    void setCellPictureAlignment(int alignment);

    QString FontName() const { return m_font.family(); }
    void setFontName(const QString &name);
    double FontSize() const { return m_font.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return m_font.bold(); }
    void setFontBold(bool bold);
    QFont Font() const { return m_font; }
    void setFont(const QFont &font);

    // 0 none, 1 horizontal, 2 vertical, 3 both (each only while needed).
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int mode);

    void RemoveItem(int row);
    // Tab-separated texts into a new row, at the end or before row index.
    void AddItem(const QString &item, int index = -1);

    // A key a row keeps while it is the same row: every new row gets one no
    // row had before, and RemoveItem and AddItem move rows with theirs.
    quint64 RowKey(int row) const;
    // For code that moves a row's texts to another row: the key goes with
    // them, and the row left behind gets a new one.
    void carryRowKey(int from, int to);
    // For code that ends a row's line in place (clears or replaces it): the
    // row gets a key no row had before.
    void renewRowKey(int row);
    // The row holding key, or -1 when no row does.
    int rowOfKey(quint64 key) const;

    // For drawing: the formats of any cell, defaults resolved.
    int alignmentAt(int row, int col) const;
    int backColorAt(int row, int col) const;
    int foreColorAt(int row, int col) const;
    bool boldAt(int row, int col) const;
    QImage pictureAt(int row, int col) const;
    int pictureAlignmentAt(int row, int col) const;
    bool isFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

protected:
    // Called after every change; layout is true when counts or sizes changed.
    virtual void modelChanged(bool layout) { (void)layout; }
    // Moves the current cell and collapses the selection; used by the widget.
    void moveCurrent(int row, int col);

private:
    struct Cell {
        QString text;
        int backColor = DefaultColor;
        int foreColor = DefaultColor;
        bool bold = false;
        int alignment = -1;
        QImage picture;
        int pictureAlignment = LeftTop;
    };

    std::vector<std::vector<Cell>> m_cells;
    std::vector<int> m_colWidth;      // -1: the default width
    std::vector<int> m_colAlignment;
    std::vector<int> m_rowHeight;     // -1: the default height
    std::vector<quint64> m_rowKey;
    int m_fixedRows = 1;
    int m_fixedCols = 1;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    int m_scrollBars = 3;
    QFont m_font;

    void checkRow(int row) const;
    void checkCol(int col) const;
    const Cell &cell(int row, int col) const;
    Cell &current();
    const Cell &current() const;
    void clampCurrent();
};
