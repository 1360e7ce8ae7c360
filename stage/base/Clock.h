// The single time source of the engine and the library: the director's frame
// delta and every millisecond read come from the installed clock. The default
// is the wall clock; tests install a ManualClock and advance it by hand.
// Main thread only.
#pragma once

#include <cstdint>

namespace stage {

class Clock {
public:
    virtual ~Clock() = default;
    /// Microseconds since 1970-01-01 UTC.
    virtual int64_t nowMicros() const = 0;

    /// The installed clock (the wall clock unless one was installed).
    static Clock* get();
    /// Installs a clock (not owned; it must outlive its installation), or the
    /// wall clock again when null.
    static void install(Clock* clock);
};

class WallClock : public Clock {
public:
    int64_t nowMicros() const override;
};

/// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    /// Starts at 2026-01-01 00:00:00 UTC unless given another time.
    explicit ManualClock(int64_t startMicros = 1767225600LL * 1000000LL) : now_(startMicros) {}
    int64_t nowMicros() const override { return now_; }
    void advanceMicros(int64_t micros) { now_ += micros; }
    void advanceMillis(int64_t millis) { now_ += millis * 1000; }
    void setMicros(int64_t micros) { now_ = micros; }

private:
    int64_t now_;
};

}  // namespace stage
