// The paragraph library: Paragraphs.rtf, its names and its commands.
#include "editor/frmRichText.h"

void frmRichText::LoadcboProposal() {}

void frmRichText::cmdSave_Click() {}

void frmRichText::cboProposal_Click() {}
