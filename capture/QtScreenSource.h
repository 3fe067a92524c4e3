#pragma once

#include "capture/ScreenSource.h"

// The real screen, read through Qt. Under X11 (and XWayland) this sees the
// whole desktop; windows of other programs are known only by what they show.
class QtScreenSource : public ScreenSource {
public:
    QSize screenSize() const override;
    QImage grab(const QRect &area) override;
    QRect foregroundWindowRect() override;
    QRect windowRect(qint64 handle) override;
    void processEvents() override;
};
