// The insert dialogs both editors share: calendar, date and time, symbols.
#include "editor/EditorFrame.h"

#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "editor/frmCalendar.h"
#include "editor/frmDateTime.h"
#include "editor/frmSymbols.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/clock.h"
#include "platform/system/msgbox.h"

namespace {
constexpr int vbHourglass = 11;
} // namespace

QWidget *EditorFrame::editorInUse()
{
    return Forms::find(gEditorFormName == QLatin1String("frmRichText") ? QStringLiteral("frmRichText")
                                                                        : QStringLiteral("frmHeadFoot"));
}

RichTextBox *EditorFrame::boxInUse()
{
    auto *editor = qobject_cast<EditorFrame *>(editorInUse());
    return editor ? editor->box() : nullptr;
}

void EditorFrame::ShowCalendar()
{
    // Opened from an editor, a click on a day types the date.
    gCalendarFromMainWindow = false;
    Forms::get<frmCalendar>()->showOwnedBy(this);
}

void EditorFrame::xxxmnuTimeDate_Click()
{
    // The date goes into the editor whose command opened the dialog.
    gEditorFormName = objectName();
    // A copy left open by the calendar's format link gives way to a fresh one.
    if (QWidget *open = Forms::find(QStringLiteral("frmDateTime")))
        Forms::unload(open);
    frmDateTime *dialog = Forms::get<frmDateTime>();
    // Owned by the editor: in front of it and out of the taskbar.
    dialog->setParent(this, dialog->windowFlags());
    dialog->exec();
}

void EditorFrame::xxxmnuCharMap_Click()
{
    if (!MenuAllowed())
        return;
    try {
        gEditorFormName = objectName();
        setScreenMousePointer(vbHourglass);
        frmSymbols *dialog = Forms::get<frmSymbols>();
        dialog->setParent(this, dialog->windowFlags());
        dialog->exec();
    } catch (const AppError &e) {
        setScreenMousePointer(0);
        if (objectName() == QLatin1String("frmRichText")) {
            MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
                   QStringLiteral("Error!"));
        } else {
            ReportError(gSystemInfoText, objectName(), QStringLiteral("xxxmnuCharMap "), 0, e.number(), e.description());
            LogError(e.number(), e.description(), QStringLiteral("xxxmnuCharMap"), 0);
        }
    }
}

void EditorFrame::InsertDateKey()
{
    // The moment of the key press, in the format chosen last; an index
    // outside the list types nothing.
    const QString text = frmDateTime::DateEntry(gDateFormatIndex, Clock::now());
    if (text.isEmpty() || !documentBox)
        return;
    try {
        documentBox->setSelText(text);
    } catch (const AppError &) {
        // Protected text refuses the date as it refuses typing.
    }
}
