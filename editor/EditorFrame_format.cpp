// The format dialogs both editors share: table, paragraph, tab stops.
#include "editor/EditorFrame.h"

void EditorFrame::xxxmnuTable_Click() {}

void EditorFrame::xxxmnuParagraph_Click() {}

void EditorFrame::xxxmnuTabs_Click() {}
