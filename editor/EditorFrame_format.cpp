// The format dialogs both editors share: table, paragraph, tab stops.
#include "editor/EditorFrame.h"

#include "app/globals.h"
#include "editor/clsRTFtable.h"
#include "editor/frmParagraph.h"
#include "editor/frmTables.h"
#include "editor/frmTabs.h"
#include "platform/controls/controls.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"

#include <QFrame>
#include <QLabel>
#include <cmath>

// Runs the modal table, paragraph and tab-stop dialogs over the editor and then brings the
// document or the ruler into line with what they left behind. The table dialog hands its result
// back through globals, which are read once it has closed. The paragraph and tabs commands instead
// store this editor's object name in gEditorFormName before the dialog is built, and refresh the
// ruler from the selection afterwards.
void EditorFrame::xxxmnuTable_Click()
{
    if (!documentBox || !MenuAllowed())
        return;
    {
        frmTables dialog(this);
        dialog.exec();
    }
    if (gTableCancelled)
        return;
    try {
        // The old start is kept because the insertion may move the selection: the caret goes two
        // places past this point.
        const int p = documentBox->SelStart();
        // Without a table of its own the editor uses a temporary one, which lives for this call
        // only.
        const std::shared_ptr<clsRTFtable> table = mRTFtable ? mRTFtable : std::make_shared<clsRTFtable>();
        // Widths after the counts: setting the columns makes new ones.
        table->setColumns(gTableColumns);
        table->setRows(gTableRows);
        table->setIsCentered(gTableCentered);
        // Columns count from 1 and at most 22 widths are read: with 25 columns, 23 to 25 keep the
        // widths they were created with.
        for (qint16 c = 1; c <= table->Columns() && c <= 22; ++c)
            table->Column(c)->setXWidth(static_cast<qint32>(std::nearbyint(gTableColumnWidths[c])));
        RichTextBox::PaintLock lock(documentBox);
        table->InsertTable(*documentBox);
        documentBox->setSelStart(p + 2);
        documentBox->setFocus();
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Error!"));
    }
}

void EditorFrame::xxxmnuParagraph_Click()
{
    if (!documentBox || !MenuAllowed())
        return;
    gEditorFormName = objectName();
    {
        frmParagraph dialog(this);
        dialog.exec();
    }
    UpdateRulerMarkers();
    if (gShowFormatBar)
        UpdateFormatBar();
    for (QWidget *w : {static_cast<QWidget *>(picToolbar), static_cast<QWidget *>(RulerBar),
                       static_cast<QWidget *>(picRuler), static_cast<QWidget *>(picFormatbar)})
        w->update();
}

void EditorFrame::xxxmnuTabs_Click()
{
    if (!documentBox || !MenuAllowed())
        return;
    OpenTabsDialog();
}

// Reached from the menu command and from a right click on a tab marker, so the MenuAllowed test
// stays with the menu command.
void EditorFrame::OpenTabsDialog()
{
    // The dialog acts on the editor that opens it, whichever named itself last.
    gEditorFormName = objectName();
    {
        frmTabs dialog(this);
        dialog.exec();
    }
    ShowTabMarkers();
}
