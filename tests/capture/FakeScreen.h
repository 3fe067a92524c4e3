#pragma once

#include "capture/ScreenSource.h"

#include <QColor>

// A screen whose every pixel tells where it is: red = x, green = y (mod 256);
// later() changes what it shows so a test can tell a live copy from a frozen one.
class FakeScreen : public ScreenSource {
public:
    explicit FakeScreen(QSize size = QSize(1024, 768)) : m_size(size) { setCurrent(this); }
    ~FakeScreen() override { setCurrent(nullptr); }

    QSize screenSize() const override { return m_size; }
    QImage grab(const QRect &area) override
    {
        ++grabs;
        QImage out(area.size(), QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                out.setPixel(x, y, pixelAt(area.x() + x, area.y() + y));
        return out;
    }
    QRect foregroundWindowRect() override { return foreground; }
    QRect windowRect(qint64 handle) override { return handle == knownHandle ? known : QRect(); }
    void processEvents() override { ++eventRuns; }

    QRgb pixelAt(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
            return qRgb(0, 0, 0);
        return qRgb(x & 255, y & 255, changed ? 200 : 100);
    }

    QRect foreground;
    qint64 knownHandle = 0;
    QRect known;
    bool changed = false;
    int grabs = 0;
    int eventRuns = 0;

private:
    QSize m_size;
};
