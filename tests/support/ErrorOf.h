#pragma once

#include "platform/runtime/AppError.h"

#include <functional>

// The error number a call raises, or 0 when it raises none.
inline int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}
