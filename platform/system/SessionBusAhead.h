#pragma once

#include <future>

// The desktop session's message bus, opened on a worker while the
// application object is made. The first label's accessibility check and
// the menu bar ask for it before the estimate window shows, and opening it
// can take a bus start-up by the desktop (a process started and waited
// for); asked early, they find it open or being opened.
namespace SessionBusAhead {

// Called first thing in main(), before the application object: this thread
// stays the one Qt takes for the main thread. The future is ready once the
// bus is open or found missing; keep it until the run ends.
std::future<void> start();

} // namespace SessionBusAhead
