// Assertions and small helpers shared by the whole engine layer.
// STAGE_ASSERT marks broken invariants (bugs): fatal in debug and test builds,
// compiled away in release builds. Bad data is logged, never asserted.
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(NDEBUG) && !defined(STAGE_KEEP_ASSERTS)
#define STAGE_ASSERT(cond, why) ((void)0)
#else
#define STAGE_ASSERT(cond, why)                                                                         \
    do {                                                                                                \
        if (!(cond)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", __FILE__, __LINE__, #cond, why); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (0)
#endif

#define STAGE_SAFE_RELEASE(p) \
    do {                      \
        if (p) {              \
            (p)->release();   \
        }                     \
    } while (0)

#define STAGE_SAFE_RELEASE_NULL(p) \
    do {                           \
        if (p) {                   \
            (p)->release();        \
            (p) = nullptr;         \
        }                          \
    } while (0)

#define STAGE_SAFE_RETAIN(p) \
    do {                     \
        if (p) {             \
            (p)->retain();   \
        }                    \
    } while (0)
