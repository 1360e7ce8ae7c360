/*
 * Keeps a pointer to the current clock that is never null, as install() replaces null with the
 * wall clock.
 */
#include "stage/base/Clock.h"

#include <sys/time.h>

namespace stage {

namespace {
WallClock s_wallClock;
Clock* s_installed = &s_wallClock;
}  // namespace

Clock* Clock::get() { return s_installed; }

void Clock::install(Clock* clock) { s_installed = clock ? clock : &s_wallClock; }

int64_t WallClock::nowMicros() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    // Widened before multiplying to avoid overflow.
    return static_cast<int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

}  // namespace stage
