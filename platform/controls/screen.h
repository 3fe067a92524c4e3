#pragma once

#include <QRect>

// Twips (1/1440 inch) as the program measures windows and screens: the
// windows are laid out for 96 dots per inch, so one logical pixel is 15 twips.
namespace Screen {

constexpr int TwipsPerPixel = 15;

constexpr int toTwips(int pixels) { return pixels * TwipsPerPixel; }
// Rounded to the nearest pixel, halves away from zero.
int toPixels(int twips);
QRect toTwips(const QRect &pixels);
QRect toPixels(const QRect &twips);

// The primary screen and its work area (without panels and docks), in twips.
QRect screenTwips();
QRect workAreaTwips();

// Answers the two queries with fixed pixel rectangles for as long as it lives.
class FakeScreen {
public:
    FakeScreen(const QRect &screenPixels, const QRect &workAreaPixels);
    ~FakeScreen();
    FakeScreen(const FakeScreen &) = delete;
    FakeScreen &operator=(const FakeScreen &) = delete;

    QRect screen;
    QRect workArea;

private:
    FakeScreen *m_previous;
};

} // namespace Screen
