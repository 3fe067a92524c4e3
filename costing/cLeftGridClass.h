#pragma once

#include "app/cInifile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class FlexGridModel;

// What a costing window lends the price-list store that reads into its grid.
struct PriceListGridState {
    int MAX_DATA_ROWS = 0;   // keys of the section being read; rows of the grid being written
    bool RetainGrid = false; // "All Materials": lists are read one below the other
    int ExistingRows = 0;    // rows already filled while "All Materials" is read
};

// The price-list store over PriceList.ini: the settings store with two
// differences. A value that begins with "~%~%" removes its key, and listing a
// section's keys sizes the price-list grid of the window that owns the store.
// Reads are not cut at the settings store's buffer sizes; nothing is cached.
class cLeftGridClass : public cInifile {
public:
    // A list holds at most this many lines; a longer section is outside input.
    static constexpr int kMaxLines = 5000;

    cLeftGridClass() = default;
    // Bound to the window that creates it, whichever costing window is loaded.
    cLeftGridClass(PriceListGridState *owner, FlexGridModel *grid) : m_owner(owner), m_grid(grid) {}

    QString value() const;
    void setValue(const QString &text);
    QString IniSection() const;
    QString Sections() const;

    void EnumerateCurrentSection(QStringList &names, int &count) const;
    void EnumerateAllSections(QStringList &names, int &count) const;
    // The enumeration with each key line's own value, read in one pass of
    // the file: a name that comes twice gives both lines' values.
    using KeyValues = QList<std::pair<QString, QString>>;
    void EnumerateCurrentSectionValues(KeyValues &keys, int &count) const;
    // Every section with its keys and values, in one pass of the file.
    QList<std::pair<QString, KeyValues>> AllSectionValues() const;
    // Removes keys of several sections in one write of the file.
    bool DeleteKeys(const QList<std::pair<QString, QStringList>> &keys);

private:
    PriceListGridState *m_owner = nullptr;
    FlexGridModel *m_grid = nullptr;

    void sizeGrid(int count) const;
};
