#pragma once

#include "platform/runtime/AppError.h"

// Steps of the costing windows that run on their own: a step that fails is
// passed over and the next one runs.
namespace CostingSteps {

template<typename F>
void step(F &&f)
{
    try {
        f();
    } catch (const AppError &) {
    }
}

} // namespace CostingSteps
