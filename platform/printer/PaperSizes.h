#pragma once

#include <QList>
#include <QPageSize>
#include <QSizeF>
#include <QString>

// The Windows paper codes (DMPAPER) the program offers, and the mapping
// between any such code and Qt's page sizes.
namespace PaperSizes {

// The code the runtime reports for a paper that has no code of its own.
constexpr int Custom = 256;

struct Paper {
    int code;              // DMPAPER
    QString shownAs;       // as the page setup lists it
    double widthInches;    // as the page setup computes with them
    double heightInches;
    QPageSize::PageSizeId id;
    QSizeF trueTwips;      // the real sheet, portrait
};

// The papers of the page setup, in its list order.
const QList<Paper> &offered();

// The page size for a code; invalid (isValid() false) when the code is unknown.
QPageSize pageSize(int code);

// The code for a page size; Custom when it has none.
int code(const QPageSize &size);

// The true portrait sheet of a page size, in twips.
QSizeF trueSizeTwips(const QPageSize &size);

} // namespace PaperSizes
