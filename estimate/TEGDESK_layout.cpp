// The estimate window's size and place for the screen.
#include "estimate/TEGDESK.h"

#include <QMenuBar>

void TEGDESK::FormSize()
{
    resize(twipsToPixels(12450), twipsToPixels(9330) + menuBar()->sizeHint().height());
}

void TEGDESK::MakeFormWider() {}
void TEGDESK::MakeFormWider1024_768() {}
