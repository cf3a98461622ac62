#pragma once
// The world: every live object, the frame loop and its fixed order, time,
// the random source, the log, timed calls and sequences, and scene loading.
//
// One frame, with dt = frame time x time scale:
//  1. platform events (queued tasks from any thread, in arrival order; input)
//  2. start for behaviours that need it
//  3. physics ticks for the scaled time accumulated (fixed step; none at time
//     scale 0): fixed_update, sequences waiting for a physics step, the
//     physics step with its trigger and contact callbacks
//  4. update
//  5. timed calls that are due, then timed sequences that are due
//  6. late_update
//  7. scene loads that take effect; end-of-frame destruction
//  8. drawing (window only)
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/frame_profile.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handover_queue.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {

class SettingsStore;
class Template;

// A system of the platform (physics, navigation, animation, ...) hooked into
// the frame at fixed points.
class System {
public:
    virtual ~System() = default;
    // Step 1, after queued tasks.
    virtual void frame_begin() {}
    // Step 3, once per physics tick, after fixed_update and physics waiters.
    virtual void physics_step(double /*dt*/) {}
    // Between steps 5 and 6 (animation evaluation).
    virtual void after_update() {}
    // Step 7, before destruction.
    virtual void frame_end() {}
    // Called as a component is destroyed, so systems drop what they hold of it.
    virtual void component_destroyed(Component&) {}
    // Called when an object's active-in-hierarchy state changes.
    virtual void object_activation_changed(GameObject&) {}
    // The frame profile's name for this system's share of the frame.
    [[nodiscard]] virtual std::string_view profile_name() const { return "other systems"; }
};

// An asynchronous scene load in progress.
class AsyncLoad {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool is_done() const { return done_; }
    [[nodiscard]] const std::string& scene() const { return scene_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    friend class World;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    int stage_ = 0;
    std::string error_;
    std::shared_ptr<void> prepared_;
};

// Where scenes and templates come from (the content library implements it).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Scene name at a build index; empty when there is none.
    [[nodiscard]] virtual std::string scene_at(int index) const = 0;
    // Reads and checks a scene; returns an error text or empty. The parsed
    // form is kept in `prepared` for build_scene.
    virtual std::string prepare_scene(const std::string& name, std::shared_ptr<void>& prepared) = 0;
    // Builds a prepared scene's objects (not yet created/enabled); returns an
    // error text or empty. Objects built before an error are destroyed.
    virtual std::string build_scene(World& world, const std::shared_ptr<void>& prepared,
                                    std::vector<GameObject*>& roots) = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world behaviours run in (the most recently created one still alive).
    static World* current();

    // --- objects
    // Creates an active root object (or child of `parent`); its components
    // are created and enabled as they are added when it is active.
    GameObject& create_object(std::string name, Transform* parent = nullptr);
    // Marks the object (and its children) destroyed at once; frees it at the
    // end of the frame. With a delay, after that many scaled seconds.
    void destroy(GameObject& obj);
    void destroy(GameObject& obj, double delay);
    void destroy(Component& c);
    // Spawns a copy of a template; created and enabled run before it returns.
    GameObject* instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* instantiate(const Template& tmpl, Transform* parent = nullptr);
    // Copies an object already in the scene (its subtree, components and
    // field values; references inside the subtree point into the copy).
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

    [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
    // Active objects only, by name or by "/A/B/C" path (like the game expects).
    [[nodiscard]] GameObject* find(std::string_view name_or_path) const;
    // By path, inactive objects included.
    [[nodiscard]] GameObject* find_path(std::string_view path) const;
    [[nodiscard]] GameObject* find_with_tag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    [[nodiscard]] T* find_object_of_type(bool include_inactive = false) const {
        T* found = nullptr;
        visit_all(include_inactive, [&](const GameObject& g) {
            found = g.get_component<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        visit_all(include_inactive, [&](const GameObject& g) {
            for (auto* c : g.get_components<T>()) out.push_back(c);
            return true;
        });
        return out;
    }
    [[nodiscard]] std::vector<Component*> find_objects_of_type(const TypeInfo& type, bool include_inactive = false) const;
    // Every object in hierarchy order; the visitor (any callable taking a
    // const GameObject&) returns false to stop.
    template <class F>
    void visit_all(bool include_inactive, F&& fn) const {
        bool go_on = true;
        for (auto* r : roots_) {
            if (!go_on) return;
            r->visit(include_inactive, [&](const GameObject& g) {
                go_on = fn(g);
                return go_on;
            });
        }
    }
    [[nodiscard]] std::size_t object_count() const { return objects_.size(); }

    // --- the frame
    // Runs one frame of `frame_seconds` real time.
    void step(double frame_seconds);
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    void set_time_scale(double s) { time_.scale = s < 0 ? 0 : s; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] Log& log() { return log_; }
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    // Time per frame step, while enabled (see FrameProfile).
    void set_profiling(bool on);
    [[nodiscard]] const FrameProfile& profile() const { return profile_; }
    [[nodiscard]] FrameProfile& profile() { return profile_; }
    // Runs `fn` on the game thread at the start of the next frame; safe to
    // call from any thread.
    void post(std::function<void()> fn);
    // The hand-over queue drained at step 1. Services that call back from
    // their own threads keep the shared pointer (weakly), so a late callback
    // after the world is gone is dropped instead of reaching freed memory.
    [[nodiscard]] HandOverQueue& handover() { return *handover_; }
    [[nodiscard]] std::shared_ptr<HandOverQueue> handover_ptr() const { return handover_; }
    void add_system(System* s);
    void remove_system(System* s);
    [[nodiscard]] const std::vector<System*>& systems() const { return systems_; }
    // The world's system of type T, created (and owned by the world) on first
    // use; components reach physics, navigation, audio and the like this way.
    template <class T>
    T& system() {
        if (T* t = find_system<T>()) return *t;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        owned_systems_.push_back(std::move(owned));
        add_system(&ref);
        return ref;
    }
    // The system of type T if there is one.
    template <class T>
    T* find_system() const {
        // Asked many times a frame (a component's every call into its
        // system), so the answer is kept per type until the list changes.
        const std::size_t k = system_type_index<T>();
        if (k < systems_by_type_.size() && systems_by_type_[k].known) return static_cast<T*>(systems_by_type_[k].system);
        T* found = nullptr;
        for (auto* s : systems_)
            if ((found = dynamic_cast<T*>(s))) break;
        if (k >= systems_by_type_.size()) systems_by_type_.resize(k + 1);
        // Kept as System*: static_cast back is exact since found is a T.
        systems_by_type_[k] = {found, true};
        return found;
    }

    // --- scenes
    // Every load builds the new scene in full before the old one goes: a
    // scene that fails to read or build leaves the current scene running as
    // it was and the error (file, object path, field) in last_load_error().
    // On success the old scene's destroyed moments run before the new
    // scene's created and enabled ones; survivors stay.
    void set_scene_source(SceneSource* source) { source_ = source; }
    [[nodiscard]] SceneSource* scene_source() const { return source_; }
    // A plain load takes effect at the end of the current frame.
    void load_scene(std::string name);
    void load_scene(int build_index);
    // Completes over the next frames, reporting progress.
    std::shared_ptr<AsyncLoad> load_scene_async(std::string name);
    std::shared_ptr<AsyncLoad> load_scene_async(int build_index);
    [[nodiscard]] const std::string& active_scene() const { return active_scene_; }
    // Builds a scene right away, outside the frame (tests, the console's
    // first load). Returns an error text or empty.
    std::string load_scene_now(const std::string& name);
    // The last scene load error (empty when the last load succeeded).
    [[nodiscard]] const std::string& last_load_error() const { return last_load_error_; }

    // --- settings store the game writes to (owned elsewhere)
    void set_store(SettingsStore* store) { store_ = store; }
    [[nodiscard]] SettingsStore* store() const { return store_; }

    // --- building (used by the scene loader)
    // Objects built inside a construction scope are not created or enabled
    // until activate_built() runs for their roots.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : w_(w) { ++w_.building_; }
        ~BuildScope() { --w_.building_; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& w_;
    };
    // Runs created and enabled, depth first in order, for built roots.
    void activate_built(const std::vector<GameObject*>& roots);
    // Frees objects at once (only for objects that never ran a moment).
    void discard_built(const std::vector<GameObject*>& roots);

    // Internal hooks used by GameObject, Transform and Behaviour.
    void on_component_added(Component& c);
    void on_active_changed(GameObject& g);
    void on_enabled_changed(Behaviour& b);
    void on_parent_changed(GameObject& g, Transform* old_parent);
    [[nodiscard]] bool building() const { return building_ > 0; }

    // Dispatch lists, in order (exposed for tests of their upkeep).
    enum TickList { kUpdate = 0, kLate = 1, kFixed = 2 };
    [[nodiscard]] std::size_t tick_count(TickList list) const;

    // Used by Behaviour.
    [[nodiscard]] double now() const { return time_.now; }

private:
    // By index: a hook may create a system (world.system<T>()) and grow the list.
    // While profiling, each system's hook counts under the system's name; one
    // clock read ends a hook and starts the next, as nothing runs between them.
    template <class F>
    void for_each_system(F&& f) {
        if (!profile_.enabled()) {
            for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
            return;
        }
        auto t0 = FrameProfile::Clock::now();
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            f(*systems_[i]);
            const auto t1 = FrameProfile::Clock::now();
            profile_.add(system_section(i), t1 - t0);
            t0 = t1;
        }
    }
    // The profile section of systems_[i], named once per profile rather
    // than looked up by name at every hook.
    int system_section(std::size_t i) {
        if (system_sections_epoch_ != profile_.epoch()) {
            system_sections_.clear();
            system_sections_epoch_ = profile_.epoch();
        }
        if (i >= system_sections_.size()) system_sections_.resize(systems_.size(), -1);
        int& s = system_sections_[i];
        if (s < 0) s = profile_.section(systems_[i]->profile_name());
        return s;
    }
    // Runs `f`, counting its time under `section` while profiling.
    template <class F>
    void timed(int section, F&& f) {
        if (!profile_.enabled()) {
            f();
            return;
        }
        const auto t0 = FrameProfile::Clock::now();
        f();
        profile_.add(section, FrameProfile::Clock::now() - t0);
    }
    void run_tick(TickList list);
    void tick_add(Behaviour& b);
    void tick_remove(Behaviour& b);
    void compact(TickList list);
    void refresh_behaviour(Behaviour& b);
    void refresh_subtree(GameObject& g);
    void mark_destroyed(GameObject& g);
    void mark_component_destroyed(Component& c);
    void run_starts();
    void run_physics();
    void finish_frame();
    void free_destroyed();
    void free_tree(GameObject& g);
    std::string swap_scene(const std::string& name, const std::shared_ptr<void>& prepared);
    void advance_async_loads();
    void collect(const GameObject& g, bool include_inactive, std::vector<GameObject*>& out) const;
    GameObject& new_object(std::string name);

    Time time_;
    Random random_;
    Input input_;
    Log log_;
    Scheduler scheduler_;
    World* previous_current_ = nullptr;
    FrameProfile profile_;
    // By index in systems_; emptied when the list or the profile's sections change.
    std::vector<int> system_sections_;
    std::uint64_t system_sections_epoch_ = 0;
    // The world's own sections, named when profiling is enabled.
    struct ProfileSections {
        int events = -1, start = -1, fixed = -1, update = -1, late = -1, scheduler = -1, loads = -1, destruction = -1;
    } prof_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> destroy_queue_;
    std::vector<Component*> destroy_component_queue_;
    std::vector<Behaviour*> pending_start_;
    bool pending_start_dirty_ = false;

    std::vector<Behaviour*> ticks_[3];
    bool ticking_[3] = {false, false, false};
    bool tick_dirty_[3] = {false, false, false};

    double physics_accumulator_ = 0;
    std::vector<System*> systems_;
    std::vector<std::unique_ptr<System>> owned_systems_;
    // find_system's answers by system type (see system_type_index), emptied
    // when a system is added or removed.
    struct KnownSystem {
        System* system = nullptr;
        bool known = false;
    };
    mutable std::vector<KnownSystem> systems_by_type_;
    static std::size_t next_system_type_index();
    template <class T>
    static std::size_t system_type_index() {
        static const std::size_t index = next_system_type_index();
        return index;
    }

    std::shared_ptr<HandOverQueue> handover_ = std::make_shared<HandOverQueue>();

    SceneSource* source_ = nullptr;
    std::string active_scene_;
    std::string pending_scene_;
    bool scene_change_pending_ = false;
    std::vector<std::shared_ptr<AsyncLoad>> async_loads_;
    std::string last_load_error_;
    SettingsStore* store_ = nullptr;
    int building_ = 0;
};

// The current world's time and helpers, for behaviour code.
inline World& world() { return *World::current(); }
inline const Time& time() { return World::current()->time(); }
inline Random& random() { return World::current()->random(); }
inline Input& input() { return World::current()->input(); }
inline void destroy(GameObject& obj) { World::current()->destroy(obj); }
inline void destroy(GameObject& obj, double delay) { World::current()->destroy(obj, delay); }

}  // namespace engine
