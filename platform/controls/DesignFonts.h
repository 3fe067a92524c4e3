#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

// The Windows fonts the windows are laid out in, drawn through substitutes
// whose widths match theirs, so that captions and numbers keep the
// room the layout gives them. Chosen here and nowhere else.
//
//   "MS Sans Serif": Wine's bitmap face (fonts-wine), whose one strike draws
//       the windows' 8 and 8.25 point text on a 96 dpi screen with the
//       Windows fonts' own widths. Everywhere else (paper, other sizes, scaled
//       screens) the bitmap cannot draw whole, and Liberation Sans at 97.2%
//       of the size stands in: measured glyph by glyph against the strike,
//       it is the closest outline face Debian has (0.5 pixel per glyph, the
//       strike's own rounding; Wine's Tahoma is off by 0.9, DejaVu Sans 16%
//       wider). "Microsoft Sans Serif", the same typeface, is drawn by it too.
//   "Tahoma": Wine's metric-compatible outline face (fonts-wine), which
//       fontconfig does not list: without it the name falls to DejaVu Sans,
//       some 17% wider.
//   "Arial": Liberation Sans (fonts-liberation2), Arial's metrics.
//   "Times New Roman": Liberation Serif, its metrics.
namespace DesignFonts {

// Registers the substitutes and makes "MS Sans Serif" 8.25 the default font
// of every window, the windows' default. From then on a window drawn at a
// size or pixel ratio the bitmap face lacks takes its outline stand-in. Runs
// once when the application object is made; calling it again does nothing.
void install();

// Has fontconfig read the machine's fonts and the Wine faces on another
// thread while the application object is made; install() waits for it
// (without it, install() reads them itself). Call before it.
void loadAhead();

// The face that draws text asked for in the Windows font `family`.
QString substituteOf(const QString &family);

// The windows' default font.
QFont defaultFont();

// `font` as an outline face of the same widths: what paper and any size a
// bitmap face lacks draw with. Fonts already outlines come back as they are.
QFont scalable(const QFont &font);

// The font that draws `font` whole on `device`: itself where its face has a
// strike of that size at that pixel ratio, else scalable(font).
QFont drawable(const QFont &font, const QPaintDevice *device);

} // namespace DesignFonts
