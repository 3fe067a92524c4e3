/*
 * Registers three callbacks that run later, on demand: one gives the PDF start folder, the others
 * open a dialog that takes the editor both as its subject and as its parent.
 */
#include "printing/PrintCommands.h"

#include "app/globals.h"
#include "editor/EditorFrame.h"
#include "platform/printer/PrintModule.h"
#include "printing/frmPageSetup.h"
#include "printing/frmPrintPreview.h"

void InstallPrintCommands()
{
    PrintModule::setPdfStartFolder([] { return gDataRoot; });
    EditorFrame::setPageSetupCommand([](EditorFrame &editor) {
        frmPageSetup window(&editor, &editor);
        window.exec();
    });
    EditorFrame::setPrintPreviewCommand([](EditorFrame &editor) {
        // Made on the heap because show() returns at once and the window must outlive this
        // callback; it deletes itself when closed.
        auto *preview = new frmPrintPreview(&editor, &editor);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        // The writer stays usable beside its preview; the designer waits.
        if (gEditorFormName == QLatin1String("frmRichText"))
            preview->show();
        else
            preview->exec();
    });
}
