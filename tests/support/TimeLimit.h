#pragma once

// Time limits of the tests that catch work growing with the square of the
// input. Sanitized builds run several times slower; their limits stretch
// with them so that only a change of order still fails there.

#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
#define TEGWELL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TEGWELL_SANITIZED 1
#endif
#endif

constexpr qint64 timeLimitMs(qint64 ms)
{
#ifdef TEGWELL_SANITIZED
    return ms * 10;
#else
    return ms;
#endif
}
