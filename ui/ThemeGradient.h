#pragma once

#include "app/globals.h"

#include <QLinearGradient>
#include <QPalette>
#include <QWidget>

// Stands in for the shared theme gradient (GradObj) until it lands: every
// call of this module goes through here, so replacing this body with
// GradObj(window, flipped) is the only change needed.
inline void paintThemeGradient(QWidget *window, bool flipped)
{
    const QColor base = gFormBackColor.isValid() ? gFormBackColor
                                                 : window->palette().color(QPalette::Window);
    QLinearGradient g(0, 0, 0, window->height());
    g.setColorAt(flipped ? 1 : 0, Qt::white);
    g.setColorAt(flipped ? 0 : 1, base);
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, g);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
}
