#pragma once

// Whether a removable drive is present, asked after each save of a data file.
namespace basFlashPluggedIn {

// True when a mounted removable drive is ready.
bool CheckIfFlashPluggedIn();

} // namespace basFlashPluggedIn

using basFlashPluggedIn::CheckIfFlashPluggedIn;
