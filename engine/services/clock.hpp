#pragma once
// The wall clock in universal time, in seconds since 1970-01-01T00:00:00Z.
// The desktop reads the system clock; tests and the console a simulated one
// that starts at a fixed moment and moves only when told, so a run that
// spans hours (an ad's freshness) is reproducible and instant.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double utc_now() const = 0;
};

class SystemClock : public Clock {
public:
    [[nodiscard]] double utc_now() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

class SimulatedClock : public Clock {
public:
    [[nodiscard]] double utc_now() const override { return now; }
    void advance(double seconds) { now += seconds; }
    double now = 1798761600.0;  // 2027-01-01T00:00:00Z
};

}  // namespace engine
