#pragma once

#include "platform/runtime/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// One cell of the measurement table: never written, the empty text, an entry
// text (lineal kinds) or a number (roof-area pairs).
struct MeasureCell {
    enum Kind { Empty, Blank, Text, Number };
    Kind kind = Empty;
    QString text;
    double number = 0;

    bool isEmpty() const { return kind == Empty; }
    // Empty or the empty text: where a stored list ends.
    bool endsList() const { return kind == Empty || kind == Blank; }
    // The cell as the saved texts write it: a number in shortest form.
    QString savedText() const;
};

// A roof-area pair as stored: length, width and their area.
struct MeasurePair {
    double length = 0;
    double width = 0;
    double area = 0;
    int row = -1;   // -1: the pair's place in its list
};

// The measurements of every kind while another kind is selected: 51 rows by
// 8 columns (0 hip, 1 top ridge, 2 rakes, 3 eave, 4 valley; 5 lengths,
// 6 widths, 7 areas). Nothing is ever read or written outside those bounds.
class MeasurementTable {
public:
    static constexpr int Rows = 51;
    static constexpr int Cols = 8;
    static constexpr int LengthCol = 5;
    static constexpr int WidthCol = 6;
    static constexpr int AreaCol = 7;
    // What a job file keeps of each text.
    static constexpr int SavedTextLimit = 75;

    // A cell outside the table reads as Empty.
    MeasureCell cell(int row, int col) const;
    // Error 9 outside the table.
    void setCell(int row, int col, const MeasureCell &cell);
    void setText(int row, int col, const QString &text);
    void setNumber(int row, int col, double value);
    void clear();

    // Stores a lineal list in its column: rows 0..n-1, the empty text in
    // row n, nothing above. Entries past the table's room are refused with
    // error 9 before anything is written.
    void storeLineal(int col, const QStringList &items);
    // Stores roof-area pairs in rows 0..n-1 (or each in its own row), nothing
    // in the other rows.
    void storePairs(const QList<MeasurePair> &pairs);
    // The stored pairs, up to the first length that ends the list.
    QList<MeasurePair> pairs() const;
    // The stored lineal entries up to the first Empty cell: the sum of those
    // that are numbers and the shortest text of those that are not 0.
    Currency recallLineal(int col, QStringList *listed) const;
    // Column sums as the pitch and divisor changes use them: areas up to the
    // first 0, lineal entries up to the list end, texts that are no number
    // skipped.
    Currency columnSum(int col) const;

    // The saved texts: a lineal column or a length or width column, and the
    // pairs with their areas.
    QString columnText(int col) const;
    QString pairsText() const;

    // The saved text a lineal list, or a length or width list, would have.
    static QString linealText(const QStringList &items);
    static QString numbersText(const QList<double> &values);

    // Reading saved texts back: entries fill rows from 0 in order; an
    // element whose value is 0 is skipped and leaves no empty row.
    // Values too large for a currency fail with error 6.
    struct Entry {
        QString text;
        Currency value;
        int row = 0;
    };
    // Stores reopened entries in their rows, the empty text after the last,
    // nothing elsewhere.
    void storeEntries(int col, const QList<Entry> &entries);
    static QList<Entry> parseLineal(const QString &saved);
    static QList<MeasurePair> parsePairs(const QString &lengths, const QString &widths);

    // The value of a cell or element: its leading number, "." the point.
    static Currency valueOf(const QString &text);

private:
    std::array<std::array<MeasureCell, Cols>, Rows> m_cells{};
};
