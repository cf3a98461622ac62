#pragma once
// The on-screen pedals, kept free of UI: whatever presents a pedal (a touch
// button, a UI image's press handler, game code such as the nitrous button)
// sets `pressed`, or the pedal follows a named input button. While a pedal
// is down, every player-driven car in its world reads full throttle (gas) or
// full brake, then reverse (brake).
//
// A pedal counts only while it is enabled and active, so hiding the car's
// control set lets go of it.
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class World;

class CarPedal : public Behaviour {
public:
    bool pressed = false;
    // Also down while this input button is held; empty for none.
    std::string button_name;

    [[nodiscard]] bool is_down() const;

    static void reflect(TypeBuilder<CarPedal>& t);

protected:
    CarPedal() = default;
    // Whether any live pedal of the list, in `world`, is down.
    static bool any_down(const std::vector<CarPedal*>& pedals, const World& world);
    static void add(std::vector<CarPedal*>& pedals, CarPedal* p);
    static void remove(std::vector<CarPedal*>& pedals, CarPedal* p);
};

class GasPedal : public CarPedal {
public:
    GasPedal() { button_name = "Gas"; }
    void on_enable() override;
    void on_disable() override;
    static bool any_down(const World& world);

private:
    static std::vector<CarPedal*> live_;
};

class BrakePedal : public CarPedal {
public:
    BrakePedal() { button_name = "Brake"; }
    void on_enable() override;
    void on_disable() override;
    static bool any_down(const World& world);

private:
    static std::vector<CarPedal*> live_;
};

}  // namespace engine
