#pragma once

// Sanitized builds keep freed memory in quarantine and run some code several
// times slower than the rest, so a few ratios need room there.

#if defined(__SANITIZE_ADDRESS__)
#define TEGWELL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TEGWELL_SANITIZED 1
#endif
#endif

// A ratio's bound, stretched in a sanitized build: only a change of order
// still fails there.
constexpr double sanitizedRoom(double bound)
{
#ifdef TEGWELL_SANITIZED
    return bound * 4;
#else
    return bound;
#endif
}
