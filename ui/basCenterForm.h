#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <functional>

class QWidget;

// Places a window in the screen's work area (the desktop without its panels).
// A window placed by one of these is placed by it again once the window
// manager's real frame is known; the last one called is the window's rule.
namespace basCenterForm {

// Run after each placing of a window that keeps sizes of its own (a starting
// height), so that it can take them from what the rule made of the window.
using Placed = std::function<void()>;

// A window whose frame would run off the work area gives up the excess from
// its tallest grid, which scrolls: what lies below the grid moves up. Gives
// the pixels taken. Grids beside it, over the same rows, give them up too.
int FitFormHeight(QWidget *frm, QWidget *tallest, const QList<QWidget *> &beside = {});
// Centres the window, with its frame, on its owner's, within the work area.
void CenterOnOwner(QWidget *frm, const QWidget *owner);
// Where, on the screen, a window of size would cover none of owner's
// controls: the highest such place, as far right as it can be.
QPoint FreePlaceIn(const QWidget *owner, QSize size);
// Shrinks a window whose frame would run off the work area until it fits.
void FitInWorkArea(QWidget *frm);
// After a shown window grows itself: its frame, capped at what the work area
// holds, moves up (or left) just enough to stay on the work area.
void KeepOnWorkArea(QWidget *frm);
// Centres the window, shrunk to fit the work area with its frame.
void CenterForm(QWidget *frm);
// The same for a window whose tallest grid gives up what its frame needs
// (FitFormHeight), also when the real frame turns out taller than the guess.
void CenterForm(QWidget *frm, QWidget *tallest, Placed placed = {});
// Makes the window as high as the work area, at its top, centred across.
void CenterFormFullHeight(QWidget *frm);
// Puts the window at the work area's top, centred across, shrunk to fit it.
void CenterFormAtTop(QWidget *frm);
// The same for a window whose tallest grid gives up what its frame needs.
void CenterFormAtTop(QWidget *frm, QWidget *tallest, Placed placed = {}, const QList<QWidget *> &beside = {});
// Puts the window's frame at the point on the screen (in pixels), or as near
// it as keeps the frame on the work area, shrunk to fit it; given its tallest
// grid, the window first gives up the excess from that grid.
void PlaceForm(QWidget *frm, QPoint at, QWidget *tallest = nullptr);
// PlaceForm for a place saved as the client area's (a window's geometry):
// the frame goes where that puts it, with the real frame once it is known.
void PlaceClientArea(QWidget *frm, QPoint at);

} // namespace basCenterForm

using basCenterForm::CenterForm;
using basCenterForm::CenterOnOwner;
using basCenterForm::FitFormHeight;
using basCenterForm::FreePlaceIn;
using basCenterForm::FitInWorkArea;
using basCenterForm::KeepOnWorkArea;
using basCenterForm::CenterFormFullHeight;
using basCenterForm::CenterFormAtTop;
using basCenterForm::PlaceForm;
using basCenterForm::PlaceClientArea;
