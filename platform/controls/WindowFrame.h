#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <functional>

class QWidget;

// The frame a window manager puts round a top-level window. Qt learns it only
// once the window is shown and framed, so placing code asks here first and
// places the window again once the real frame is known.
namespace WindowFrame {

// The frame's width on each side of the client area: the real one once the
// window is framed, else that of another framed window, else a usual frame.
// A frameless window, and a platform without frames, have none.
QMargins margins(const QWidget *window);

// Runs place at once, and again each time the window manager's frame turns out
// to differ from the one place last worked with. A window keeps one such rule:
// a later one replaces it, and one called while the rule runs only runs.
void placeNowAndWhenFramed(QWidget *window, std::function<void()> place);

// Where the frame's top left corner is, or will be once the window manager
// frames a window not framed yet.
QPoint topLeft(const QWidget *window);

// Moves the window so that its frame's top left corner lies at the point,
// whether or not the window manager has framed it yet.
void moveFrameTo(QWidget *window, QPoint at);

// Shrinks a window whose frame would not fit the area until it does.
void shrinkInto(QWidget *window, const QRect &area);

// Shrinks the window to fit the area and puts its frame's top left corner at
// the point, or as near it as keeps the whole frame inside the area.
void placeInside(QWidget *window, QPoint at, const QRect &area);

// Shrinks the window to fit the area and centres its frame on it.
void centreIn(QWidget *window, const QRect &area);

// For a window that grew where it stands: a frame that no longer fits the
// area is capped at what the area holds and moved up (or left) just enough
// to lie inside it. A window whose frame fits stays where it is.
void keepInside(QWidget *window, const QRect &area);

// Answers margins() for every window that has a frame, for as long as it lives.
class FakeFrame {
public:
    explicit FakeFrame(const QMargins &margins);
    ~FakeFrame();
    FakeFrame(const FakeFrame &) = delete;
    FakeFrame &operator=(const FakeFrame &) = delete;

private:
    QMargins m_margins;
    FakeFrame *m_previous;
    friend QMargins margins(const QWidget *window);
};

} // namespace WindowFrame
