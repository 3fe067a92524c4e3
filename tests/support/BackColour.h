#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

// The colour of most of a control's pixels as it paints itself: the back
// colour the user sees behind its caption.
inline QColor mostCommonColour(QWidget *w)
{
    const QImage shot = w->grab().toImage();
    QHash<QRgb, int> count;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++count[shot.pixel(x, y)];
    QRgb most = 0;
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        if (it.value() > count.value(most))
            most = it.key();
    return QColor::fromRgb(most);
}

// A pixel inside a text box as it paints itself, near its right edge: the
// colour around a left or centred text, not its frame.
inline QColor insideColour(QWidget *box)
{
    const QImage shot = box->grab().toImage();
    return shot.pixelColor(shot.width() - 5, shot.height() / 2);
}
