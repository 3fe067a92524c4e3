// Documents panel of the estimate window.
#include "estimate/TEGDESK.h"

#include "app/globals.h"
#include "platform/controls/FlexGrid.h"

void TEGDESK::orderDocGrid()
{
    DocGrid->setRows(6);
    DocGrid->setCols(5);
    const char *headings[] = {"Description", "Amount", "Date", "Printed", "Create/See"};
    for (int c = 0; c < 5; ++c)
        DocGrid->setTextMatrix(0, c, QLatin1String(headings[c]));
    const char *rows[] = {"Proposal", "Change Order", "Invoice", "Letter", "Certification"};
    for (int r = 1; r <= 5; ++r)
        DocGrid->setTextMatrix(r, 0, QLatin1String(rows[r - 1]));
}

void TEGDESK::ClearDocGrid()
{
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            DocGrid->setTextMatrix(r, c, QString());
    DocGrid->setTextMatrix(4, 1, QStringLiteral("na"));
    DocGrid->setTextMatrix(5, 1, QStringLiteral("na"));
    gDocTextChanged = false;
    gDocChanged = false;
    gDocumentOpen = false;
}

// The document amounts are formatted when documents are made; nothing to do
// until then.
void TEGDESK::FormatToCurrency() {}
