/*
 * Answers how large the primary screen and its work area are, turning pixel rectangles into twips.
 * Both queries go through pixelsOf, which takes the newest living FakeScreen first, then the real
 * primary screen, then a fixed fallback.
 */
#include "platform/controls/screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Screen {

namespace {
FakeScreen *g_fake = nullptr;

// Without a screen (no display at all) the smallest screen the windows are laid out for stands in.
const QRect fallbackScreen(0, 0, 800, 600);

QRect pixelsOf(bool workArea)
{
    if (g_fake)
        return workArea ? g_fake->workArea : g_fake->screen;
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return fallbackScreen;
    return workArea ? s->availableGeometry() : s->geometry();
}
} // namespace

int toPixels(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / TwipsPerPixel));
}

QRect toTwips(const QRect &pixels)
{
    return {toTwips(pixels.x()), toTwips(pixels.y()), toTwips(pixels.width()),
            toTwips(pixels.height())};
}

QRect toPixels(const QRect &twips)
{
    // Position and size are rounded apart, so the far edge can shift: x 8 and width 8 give 1 and
    // 1, an edge at 2, though 16 twips round to 1.
    return {toPixels(twips.x()), toPixels(twips.y()), toPixels(twips.width()),
            toPixels(twips.height())};
}

QRect screenTwips()
{
    return toTwips(pixelsOf(false));
}

QRect workAreaTwips()
{
    return toTwips(pixelsOf(true));
}

FakeScreen::FakeScreen(const QRect &screenPixels, const QRect &workAreaPixels)
    : screen(screenPixels), workArea(workAreaPixels), m_previous(g_fake)
{
    g_fake = this;
}

FakeScreen::~FakeScreen()
{
    // Fakes nest like a stack, so they must be destroyed in reverse order of their making.
    g_fake = m_previous;
}

} // namespace Screen
