#pragma once

#include <future>

// The desktop session's message bus, opened before the first window asks
// for it (the first label's accessibility check, the menu bar): a named bus
// on a worker while the application object is made, one that must be
// started on the spot, before any other thread of the program runs.
namespace SessionBusAhead {

// True when the session's bus is named, so that opening it starts no
// process.
bool reachableWithoutStart();

// Called first thing in main(), before the application object: this thread
// stays the one Qt takes for the main thread. The future is ready once the
// bus is open or found missing, and not valid when the bus was opened on
// the spot (one that had to be started); keep it until the run ends.
std::future<void> start();

} // namespace SessionBusAhead
