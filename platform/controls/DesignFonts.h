#pragma once

#include <QFont>
#include <QString>

// The Windows fonts the windows were designed in, drawn through substitutes
// whose widths match the design's, so that captions and numbers keep the
// room the design gave them. Chosen here and nowhere else.
//
//   "MS Sans Serif" and "Tahoma": Wine's metric-compatible faces (fonts-wine),
//       which fontconfig does not list: without them both fall to DejaVu
//       Sans, some 17% wider.
//   "Arial": Liberation Sans (fonts-liberation2), Arial's metrics.
//   "Times New Roman": Liberation Serif, its metrics.
namespace DesignFonts {

// Registers the substitutes and makes "MS Sans Serif" 8.25 the default font
// of every window, the design's default. Runs once when the application
// object is made; calling it again does nothing.
void install();

// The face that draws text asked for in the design font `family`.
QString substituteOf(const QString &family);

// The design's default window font.
QFont defaultFont();

} // namespace DesignFonts
