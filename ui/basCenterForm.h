#pragma once

class QWidget;

// Places a window in the screen's work area (the desktop without its panels).
namespace basCenterForm {

// Centres the window at its current size; its top never lies above the work area.
void CenterForm(QWidget *frm);
// Makes the window as high as the work area, at its top, centred across.
void CenterFormFullHeight(QWidget *frm);

} // namespace basCenterForm

using basCenterForm::CenterForm;
using basCenterForm::CenterFormFullHeight;
