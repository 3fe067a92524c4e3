#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

// The frame an X window manager says it has put round a top-level window
// (_NET_FRAME_EXTENTS), read from the X server itself. Qt's own idea of the
// frame may be worked out while the manager is still framing the window and
// is refreshed only when the window moves or resizes.
namespace FrameExtents {

// Whether the windows are on an X server.
bool onX();

// The frame round the window, in the window's own (device independent)
// pixels; nothing while the window manager has not said, as for a window
// not shown or not framed yet.
std::optional<QMargins> of(const QWidget *window);

// Calls changed, from the event loop, each time the window manager sets or
// changes the frame round the window, for as long as both live.
class Listener : public QObject, public QAbstractNativeEventFilter {
public:
    Listener(QWidget *window, std::function<void()> changed);
    ~Listener() override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_changed;
    bool m_queued = false;
};

} // namespace FrameExtents
