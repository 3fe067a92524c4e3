#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FlexGridModel;
class cLeftGridClass;
struct PriceListGridState;

// Reading and writing one price list of PriceList.ini: a section whose keys
// Row1, Row2, ... hold material, price and description joined by "~%". Both
// costing windows run this code on their own grid, store and flags.
namespace PriceListSections {

struct View {
    FlexGridModel &grid;
    cLeftGridClass &store;
    PriceListGridState &state;
    bool &changed;                                // the list has unsaved changes
    std::function<void(const QString &)> notice; // the window's bottom notice
};

// The list that "All Materials" shows; nothing is written to it.
inline const QString kAllMaterials = QStringLiteral("All Materials");
bool IsAllMaterials(const QString &name);

// The digits of s in order; "" when there are none.
QString ReturnNonAlpha(const QString &s);
// Empties columns 1 to 3 of every line; the row count stays.
void BlankLeftGrid(FlexGridModel &grid);
// The grid's lines (rows 1 on), each material, price, description.
QList<QStringList> GridLines(const FlexGridModel &grid);

// Loads a section into the grid: below ExistingRows when RetainGrid is set,
// otherwise over a blanked grid. Keys outside the scheme are removed.
void ReadPriceListSection(View &view, const QString &name);
// Stores the lines with a material as Row1 to RowK of the section and removes
// the other row keys. False, with the changed flag kept and no notice, when
// a write failed.
bool WritePriceListSection(View &view, const QString &name, const QList<QStringList> &lines);
bool DeletePriceListSection(View &view, const QString &name);

} // namespace PriceListSections
