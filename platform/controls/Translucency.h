#pragma once

// Whether the screen shows a translucent window as such. An X server without
// a compositing manager shows the transparent parts black, so drawn shapes
// and shadows need an opaque look there.
namespace Translucency {

bool available();

// Answers available() with a fixed answer for as long as it lives.
class FakeTranslucency {
public:
    explicit FakeTranslucency(bool available);
    ~FakeTranslucency();
    FakeTranslucency(const FakeTranslucency &) = delete;
    FakeTranslucency &operator=(const FakeTranslucency &) = delete;

private:
    bool m_available;
    FakeTranslucency *m_previous;
    friend bool available();
};

} // namespace Translucency
