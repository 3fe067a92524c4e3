#pragma once

#include <future>

// The desktop session's message bus, opened on a worker while the
// application object is made. The first label's accessibility check and
// the menu bar ask for it before the estimate window shows; asked early,
// they find it open or being opened.
namespace SessionBusAhead {

// True when the session's bus is named, so that opening it starts no
// process.
bool reachableWithoutStart();

// Called first thing in main(), before the application object: this thread
// stays the one Qt takes for the main thread. The future is ready once the
// bus is open or found missing, and not valid when nothing was done ahead
// (a bus that would have to be started); keep it until the run ends.
std::future<void> start();

} // namespace SessionBusAhead
