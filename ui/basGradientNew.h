#pragma once

#include <QImage>

#include <future>

class QColor;
class QSize;
class QWidget;
class clsGradient;

// The soft two-colour backgrounds of the program's windows, in the colours
// of the colour scheme decided at start-up.
namespace basGradientNew {

// Paints the target and then sets flip to False. With flip True the two
// colours of the scheme change places.
void GradObj(QWidget *target, bool &flip);
void GradObj(QImage &target, bool &flip);
// What GradObj paints on a picture of the given size over the ground colour,
// painted on a worker thread so that the caller builds the rest meanwhile;
// a null picture when the size is too small to paint. Sets flip to False.
std::future<QImage> paintAhead(QSize size, const QColor &ground, bool &flip);

// The two colours GradObj paints with, first (top) and last.
void GradientColors(bool flip, int &color1, int &color2);

// The one gradient object kept for the whole run.
clsGradient &moduleGradient();

} // namespace basGradientNew

using basGradientNew::GradObj;
