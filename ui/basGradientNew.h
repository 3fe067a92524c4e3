#pragma once

class QImage;
class QWidget;
class clsGradient;

// The soft two-colour backgrounds of the program's windows, in the colours
// of the colour scheme decided at start-up.
namespace basGradientNew {

// Paints the target and then sets flip to False. With flip True the two
// colours of the scheme change places.
void GradObj(QWidget *target, bool &flip);
void GradObj(QImage &target, bool &flip);

// The two colours GradObj paints with, first (top) and last.
void GradientColors(bool flip, int &color1, int &color2);

// The one gradient object kept for the whole run.
clsGradient &moduleGradient();

} // namespace basGradientNew

using basGradientNew::GradObj;
