#pragma once

#include "platform/runtime/Currency.h"

#include <optional>

// Helpers shared by the grids that pass material units to each other.
namespace basGridToGrid {

// The value rounded up to a whole number; no value below 0.01.
std::optional<Currency> RoundNumberUp(Currency value);

} // namespace basGridToGrid

using basGridToGrid::RoundNumberUp;
