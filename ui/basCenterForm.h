#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Places a window in the screen's work area (the desktop without its panels).
// A window placed by one of these is placed by it again once the window
// manager's real frame is known; the last one called is the window's rule.
namespace basCenterForm {

// A window whose frame would run off the work area gives up the excess from
// its tallest grid, which scrolls: what lies below the grid moves up.
void FitFormHeight(QWidget *frm, QWidget *tallest);
// Centres the window, with its frame, on its owner's, within the work area.
void CenterOnOwner(QWidget *frm, const QWidget *owner);
// Where, on the screen, a window of size would cover none of owner's
// controls: the highest such place, as far right as it can be.
QPoint FreePlaceIn(const QWidget *owner, QSize size);
// Shrinks a window whose frame would run off the work area until it fits.
void FitInWorkArea(QWidget *frm);
// Centres the window, shrunk to fit the work area with its frame.
void CenterForm(QWidget *frm);
// The same for a window whose tallest grid gives up what its frame needs
// (FitFormHeight), also when the real frame turns out taller than the guess.
void CenterForm(QWidget *frm, QWidget *tallest);
// Makes the window as high as the work area, at its top, centred across.
void CenterFormFullHeight(QWidget *frm);
// Puts the window at the work area's top, centred across, shrunk to fit it.
void CenterFormAtTop(QWidget *frm);
// Puts the window's frame at the point on the screen (in pixels), or as near
// it as keeps the frame on the work area, shrunk to fit it; given its tallest
// grid, the window first gives up the excess from that grid.
void PlaceForm(QWidget *frm, QPoint at, QWidget *tallest = nullptr);

} // namespace basCenterForm

using basCenterForm::CenterForm;
using basCenterForm::CenterOnOwner;
using basCenterForm::FitFormHeight;
using basCenterForm::FreePlaceIn;
using basCenterForm::FitInWorkArea;
using basCenterForm::CenterFormFullHeight;
using basCenterForm::CenterFormAtTop;
using basCenterForm::PlaceForm;
