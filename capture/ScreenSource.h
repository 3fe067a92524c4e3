#pragma once

#include "capture/pixgrab_export.h"

#include <QImage>
#include <QRect>
#include <QSize>

// Everything Grabpane asks of the screen, behind one interface so that a
// test can stand in a screen of its own.
class PIXGRAB_EXPORT ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // The primary screen, in pixels.
    virtual QSize screenSize() const = 0;
    // What the screen shows in the rectangle; parts beyond the screen are black.
    virtual QImage grab(const QRect &area) = 0;
    // The frame rectangle of the window that has the focus; empty when none.
    virtual QRect foregroundWindowRect() = 0;
    // The frame rectangle of the window with that handle; empty when none.
    virtual QRect windowRect(qint64 handle) = 0;
    // Lets pending window messages run once before the screen is read.
    virtual void processEvents() = 0;

    // The source in use: the real screen unless a test has set another.
    static ScreenSource *current();
    // Not owned; nullptr goes back to the real screen.
    static void setCurrent(ScreenSource *source);
};
