// The sentence library: Sentences.dat and its placement rules.
#include "editor/frmRichText.h"

void frmRichText::RefreshCombo1() {}

void frmRichText::ReloadCombo1() {}

void frmRichText::Option1_Click(int Index)
{
    Q_UNUSED(Index);
}

void frmRichText::getParagraphInfo() {}
