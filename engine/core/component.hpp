#pragma once
// Components and behaviours: what is attached to a GameObject. A Behaviour has
// an enabled flag and receives the platform's moments (see World for order).
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/core/timed_call_list.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct TypeInfo;
struct SequenceRecord;
class Sequence;
class Value;

// Where a type's registration is kept, found without a name lookup.
template <class T>
inline const TypeInfo*& type_slot() {
    static const TypeInfo* info = nullptr;
    return info;
}

class Component : public Object {
public:
    ~Component() override;

    [[nodiscard]] GameObject& game_object() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] World& world() const { return *world_; }
    // The registered type, or nullptr for a type that never registered.
    [[nodiscard]] const TypeInfo* type() const { return type_; }
    [[nodiscard]] std::string type_name() const;
    [[nodiscard]] bool compare_tag(std::string_view tag) const;

    // Convenience lookups on the owning object.
    template <class T>
    T* get_component() const;

    // Called once when the object is first active in the hierarchy.
    virtual void awake() {}
    // Called when the component is destroyed (with its object or alone).
    virtual void on_destroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    World* world_ = nullptr;  // its object's, kept here to save a fetch
    const TypeInfo* type_ = nullptr;
    bool awakened_ = false;
    bool pending_destroy_ = false;
};

// Which per-frame moments a behaviour type overrides; only those are dispatched.
enum MomentBits : std::uint8_t {
    kMomentUpdate = 1,
    kMomentLateUpdate = 2,
    kMomentFixedUpdate = 4,
};

class Behaviour : public Component {
public:
    ~Behaviour() override;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled, awake and on an object active in the hierarchy.
    [[nodiscard]] bool is_active_and_enabled() const { return live_; }

    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_particle_collision(GameObject&) {}

    // Timed calls of registered operations, on scaled time. They keep running
    // while the object is inactive and end with the behaviour.
    void invoke(std::string_view op, double delay);
    void invoke_repeating(std::string_view op, double delay, double interval);
    // The same on real time: they fire while the time scale is 0, as pause
    // and reward screens need. Cancelled and queried by name like the others.
    void invoke_real(std::string_view op, double delay);
    void invoke_repeating_real(std::string_view op, double delay, double interval);
    void cancel_invoke(std::string_view op);
    void cancel_invoke();
    [[nodiscard]] bool is_invoking(std::string_view op) const;

    // Timed sequences. The sequence runs at once up to its first wait, and
    // belongs to this behaviour (stopped when its object is deactivated).
    void start_sequence(Sequence seq, std::string_view name = {});
    // Starts the registered sequence `name`, with at most one argument.
    void start_sequence(std::string_view name);
    void start_sequence(std::string_view name, const Value& arg);
    void stop_sequence(std::string_view name);
    void stop_all_sequences();
    [[nodiscard]] int running_sequences() const { return static_cast<int>(sequences_.size()); }

    [[nodiscard]] std::uint8_t moment_mask() const { return moments_; }

private:
    friend class World;
    friend class Scheduler;
    friend class GameObject;
    bool enabled_ = true;
    bool live_ = false;
    bool started_ = false;
    bool start_pending_ = false;
    std::uint8_t moments_ = 0;
    // Its pending timed calls; next to the fields every call checks.
    TimedCallList timed_calls_;
    int tick_slot_[3] = {-1, -1, -1};
    std::vector<SequenceRecord*> sequences_;
};

// Computes the moment mask of a behaviour type from the virtuals it overrides.
template <class T>
constexpr std::uint8_t moment_mask_of() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t m = 0;
        if (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= kMomentUpdate;
        if (!std::is_same_v<decltype(&T::late_update), void (Behaviour::*)()>) m |= kMomentLateUpdate;
        if (!std::is_same_v<decltype(&T::fixed_update), void (Behaviour::*)()>) m |= kMomentFixedUpdate;
        return m;
    }
}

}  // namespace engine
