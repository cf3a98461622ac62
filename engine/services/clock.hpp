#pragma once
// The wall clock in universal time, in seconds since 1970-01-01T00:00:00Z,
// and beside it a clock of elapsed time that only moves forward. The wall
// clock is what the device says and the player may set it back or forward;
// how long something has been held (an ad's freshness) is measured on the
// elapsed one, so setting the clock neither ages nor rejuvenates it.
// The desktop reads the system clocks; tests and the console a simulated
// pair that starts at a fixed moment and moves only when told, so a run that
// spans hours is reproducible and instant.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double utc_now() const = 0;
    // Seconds from an arbitrary start; never goes back.
    [[nodiscard]] virtual double elapsed_now() const = 0;
};

class SystemClock : public Clock {
public:
    [[nodiscard]] double utc_now() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    [[nodiscard]] double elapsed_now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class SimulatedClock : public Clock {
public:
    [[nodiscard]] double utc_now() const override { return now; }
    [[nodiscard]] double elapsed_now() const override { return elapsed; }
    // Time passes: both clocks move on.
    void advance(double seconds) {
        now += seconds;
        elapsed += seconds;
    }
    // The wall clock is set forward (or back, for a negative shift); no time
    // passes.
    void shift(double seconds) { now += seconds; }
    double now = 1798761600.0;  // 2027-01-01T00:00:00Z
    double elapsed = 0;
};

}  // namespace engine
