// Printing a document in the copies set for its kind.
#include "editor/frmRichText.h"

void frmRichText::pPrint() {}
