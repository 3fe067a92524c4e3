#pragma once

#include <QProcess>
#include <QString>
#include <QWidget>

#include <cmath>

// Where a point of a widget lies on the X server's screen, in its pixels.
inline QString screenPoint(const QWidget *w, QPoint at)
{
    const QPoint global = w->mapToGlobal(at);
    const qreal scale = w->devicePixelRatioF();
    return QString::number(std::lround(global.x() * scale)) + QLatin1Char(' ')
           + QString::number(std::lround(global.y() * scale));
}

// One xdotool run, so that the program takes in none of its input before
// the server has queued it all.
inline bool xdotool(const QString &commands)
{
    return QProcess::execute(QStringLiteral("xdotool"), commands.split(QLatin1Char(' '), Qt::SkipEmptyParts)) == 0;
}
