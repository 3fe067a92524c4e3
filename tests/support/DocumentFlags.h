#pragma once

#include "app/globals.h"

// The job's documents as a fresh run finds them: none made, saved, printed
// or open, no print dates, no kind chosen.
inline void clearDocumentFlags()
{
    for (bool *flag : {&gProposalSaved, &gChangeOrderSaved, &gInvoiceSaved, &gLetterSaved, &gCertificationSaved,
                       &gProposalPrinted, &gChangeOrderPrinted, &gInvoicePrinted, &gLetterPrinted,
                       &gCertificationPrinted, &gLastSaveSucceeded, &gProposalMade, &gChangeOrderMade,
                       &gInvoiceMade, &gLetterMade, &gCertificationMade, &gDocNeedsSaving, &gDocChanged,
                       &gDocTextChanged, &gDocumentOpen, &gParagraphsChanged})
        *flag = false;
    for (QString *date : {&gProposalPrintedDate, &gChangeOrderPrintedDate, &gInvoicePrintedDate, &gLetterPrintedDate,
                          &gCertificationPrintedDate})
        date->clear();
    gDocumentType.clear();
}
