#pragma once

#include <QPoint>
#include <QSize>

class QColorDialog;

// What the windows that open the colour dialog themselves give it as its
// hook: centred on the screen, caption and buttons renamed.
namespace basColorDialog {

// The dialog's top-left corner, halves dropped.
QPoint ColorDialogPosition(const QSize &screenPixels, const QSize &dialog);
void ColorDialogHookProc(QColorDialog &dialog);

// The procedure itself, as the dialog record's hook field takes it.
template<typename Hook>
Hook FnPtr(Hook hook)
{
    return hook;
}

} // namespace basColorDialog

using basColorDialog::ColorDialogHookProc;
using basColorDialog::FnPtr;
