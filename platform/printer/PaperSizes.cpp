/*
 * Translates between numeric paper codes, Qt page sizes and exact sizes in twips. The table of
 * offered papers is asked first in each direction, and Qt's own Windows ids and definitions serve
 * for the rest. A size with no code becomes Custom, and a code with no size becomes an invalid
 * QPageSize.
 */
#include "platform/printer/PaperSizes.h"

namespace PaperSizes {

namespace {

// 1440 twips to the inch and 25.4 mm to the inch give about 56.69, so A4's 210 mm is about 11906
// twips.
constexpr double TwipsPerMm = 1440.0 / 25.4;

QSizeF mm(double w, double h) { return QSizeF(w * TwipsPerMm, h * TwipsPerMm); }
QSizeF in(double w, double h) { return QSizeF(w * 1440.0, h * 1440.0); }

} // namespace

// The two plain numbers are not the exact size: A4 has 8.2 x 11.7, while 210 mm is nearer 8.27 in.
// Use the twips for layout.
const QList<Paper> &offered()
{
    // Qt's own Executive is 7.5 x 10 in; code 7 is the 7.25 x 10.5 in sheet.
    static const QList<Paper> papers = {
        {9, "A4", 8.2, 11.7, QPageSize::A4, mm(210, 297)},
        {20, "Envelope #10", 4.18, 9.5, QPageSize::Comm10E, in(4.125, 9.5)},
        {34, "Envelope B5", 6.9, 9.8, QPageSize::EnvelopeB5, mm(176, 250)},
        {28, "Envelope C5", 6.4, 9.02, QPageSize::C5E, mm(162, 229)},
        {27, "Envelope DL", 4.3, 8.7, QPageSize::DLE, mm(110, 220)},
        {37, "Envelope Monarch", 3.78, 7.5, QPageSize::EnvelopeMonarch, in(3.875, 7.5)},
        {7, "Executive", 7.5, 10.5, QPageSize::ExecutiveStandard, in(7.25, 10.5)},
        {5, "Legal", 8.5, 14, QPageSize::Legal, in(8.5, 14)},
        {1, "Letter", 8.5, 11, QPageSize::Letter, in(8.5, 11)},
    };
    return papers;
}

QPageSize pageSize(int code)
{
    // The table must win over Qt's mapping, so that code 7 gives ExecutiveStandard.
    for (const Paper &p : offered())
        if (p.code == code)
            return QPageSize(p.id);
    if (code <= 0 || code == Custom)
        return QPageSize();
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return QPageSize();
    return QPageSize(id);
}

int code(const QPageSize &size)
{
    if (!size.isValid())
        return Custom;
    for (const Paper &p : offered())
        if (p.id == size.id())
            return p.code;
    // Sizes Qt has no Windows id for give 0 or less here and end as Custom.
    const int windowsId = size.windowsId();
    return windowsId > 0 ? windowsId : Custom;
}

QSizeF trueSizeTwips(const QPageSize &size)
{
    for (const Paper &p : offered())
        if (p.id == size.id())
            return p.trueTwips;
    // Computed from the unit the size is defined in, because sizePoints is rounded to whole
    // points.
    const QSizeF d = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter: return mm(d.width(), d.height());
    case QPageSize::Inch: return in(d.width(), d.height());
    // A point is 20 twips, so 612 points become 12240.
    default: return QSizeF(size.sizePoints()) * 20.0;
    }
}

} // namespace PaperSizes
