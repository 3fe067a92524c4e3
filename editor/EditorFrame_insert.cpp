// The insert dialogs both editors share: calendar, date and time, symbols.
#include "editor/EditorFrame.h"

void EditorFrame::ShowCalendar() {}

void EditorFrame::xxxmnuTimeDate_Click() {}

void EditorFrame::xxxmnuCharMap_Click() {}

void EditorFrame::InsertDateKey() {}
