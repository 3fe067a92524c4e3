// Printing a document in the copies set for its kind.
#include "editor/frmRichText.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/forms.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"

#include <QScopedValueRollback>

void frmRichText::pPrint()
{
    // The questions and the save's notice let windows answer meanwhile; a
    // second Print then would send the document again.
    if (mPrinting)
        return;
    const QScopedValueRollback<bool> printing(mPrinting, true);
    noteEditAfterRefusedSave();
    if (myrtf1->Text().isEmpty()) {
        MsgBox(QStringLiteral("Nothing to print"), MsgBoxStyle::vbExclamation);
        return;
    }
    if (Printers::Count() == 0) {
        MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
               MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
        return;
    }
    int line = 0;
    try {
        line = 10;
        const int copies = modPrinter::PrintsToFile() ? 1 : std::max<int>(1, GetDocumentPrintCopies(gDocumentType));
        line = 20;
        for (int copy = 1; copy <= copies; ++copy) {
            // A copy that did not go out was reported; nothing may be
            // counted, stored or marked as printed after it.
            if (!modPrinter::PrintRTF(*myrtf1, gLeftMargin, gTopMargin, gRightMargin, gBottomMargin))
                return;
            if (!gDocumentOpen)
                return;
        }
        line = 30;
        if (gDocNeedsSaving || gDocChanged) {
            const MsgBoxResult answer =
                MsgBox(QString::number(copies) + QStringLiteral(" Copy sent to your printer     \r\n\r\nSave this Printed ")
                           + DocumentKindName(gDocumentType) + QStringLiteral(" ?"),
                       MsgBoxStyle::vbYesNo + MsgBoxStyle::vbExclamation,
                       QStringLiteral("Print Information               "));
            if (answer != MsgBoxResult::Yes) {
                // The No covers the text as printed; what is typed after it is new.
                if (gDocNeedsSaving && !gDocTextChanged)
                    mRefusedPrintedText = myrtf1->TextModel();
                gDocChanged = false;
                gDocNeedsSaving = false;
                return;
            }
            line = 40;
            if (!storeAndSaveJob(true)) {
                // Printed, but on no disk: the writer keeps it, unsaved.
                show();
                return;
            }
            gDocChanged = false;
        }
        line = 50;
        if (gDocTextChanged || gDocChanged) {
            FillPrintedDocuments();
            Forms::get<TEGDESK>()->mnuSave();
        }
        line = 60;
        show();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Public Sub pPrint(Error Handler)"), line, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Public Sub pPrint(Error Handler)"), line);
    }
}
