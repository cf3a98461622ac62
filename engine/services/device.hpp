#pragma once
// What the game asks of the device: memory, the operating system, network
// reachability, the screen and keeping it awake.
#include <optional>
#include <string>

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };
enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown, AutoRotation };

class Device {
public:
    virtual ~Device() = default;
    [[nodiscard]] virtual int memory_mb() const = 0;
    [[nodiscard]] virtual std::string os_description() const = 0;
    [[nodiscard]] virtual Reachability reachability() const = 0;
    [[nodiscard]] int screen_width() const { return screen_w_; }
    [[nodiscard]] int screen_height() const { return screen_h_; }
    void set_screen_size(int w, int h) {
        screen_w_ = w;
        screen_h_ = h;
    }
    [[nodiscard]] ScreenOrientation orientation() const { return orientation_; }
    void set_orientation(ScreenOrientation o) { orientation_ = o; }
    [[nodiscard]] bool keep_awake() const { return keep_awake_; }
    virtual void set_keep_awake(bool on) { keep_awake_ = on; }

private:
    int screen_w_ = 1920;
    int screen_h_ = 1080;
    ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    bool keep_awake_ = false;
};

// The machine the game runs on; each reading can be overridden (a developer
// trying the low-memory path on a big desktop).
class DesktopDevice : public Device {
public:
    [[nodiscard]] int memory_mb() const override;
    [[nodiscard]] std::string os_description() const override;
    [[nodiscard]] Reachability reachability() const override;

    std::optional<int> memory_override;
    std::optional<std::string> os_override;
    std::optional<Reachability> reachability_override;
};

// Fixed readings for tests and the console (a 4 GB phone on Wi-Fi by default).
class SimulatedDevice : public Device {
public:
    [[nodiscard]] int memory_mb() const override { return memory; }
    [[nodiscard]] std::string os_description() const override { return os; }
    [[nodiscard]] Reachability reachability() const override { return network; }

    int memory = 4096;
    std::string os = "Android OS 13 / API-33";
    Reachability network = Reachability::ViaLocalArea;
};

}  // namespace engine
