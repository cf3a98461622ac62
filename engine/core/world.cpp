/*
 * Runs the game frame by frame and manages the life of the objects in it, from creation through
 * awake, enable, start and ticking to destruction. step() sets the clocks, then passes control
 * through starts, physics, updates, scheduled work, late updates, scene loads and freeing, in that
 * fixed order. Changes to an object's active state, parent or enabled flag funnel into
 * refresh_subtree and refresh_behaviour, which decide who is live and so who is ticked.
 * Destruction has two halves: marking stops a thing at once, while its final callbacks and its
 * memory wait for free_destroyed. Raw pointers in the queues and tick lists rely on that delay.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
World* g_current = nullptr;
}

World* World::current() { return g_current; }

// A new world becomes the current one and remembers which was current before it, so a world made
// inside another's lifetime gives the place back when it goes.
World::World() : scheduler_(time_) {
    previous_current_ = g_current;
    g_current = this;
}

World::~World() {
    // Run the destroyed moments of everything still alive, then free.
    for (auto* r : std::vector<GameObject*>(roots_)) destroy(*r);
    // The systems must still be listed here, because free_destroyed reports each component it ends
    // to them.
    free_destroyed();
    // Systems go after the objects that used them.
    systems_.clear();
    systems_by_type_.clear();
    owned_systems_.clear();
    if (g_current == this) g_current = previous_current_;
}

// ------------------------------------------------------------------ objects

GameObject& World::new_object(std::string name) {
    auto g = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& ref = *g;
    // The object's position in objects_, kept up to date by free_tree, so an object can be removed
    // without searching for it.
    ref.storage_index_ = objects_.size();
    objects_.push_back(std::move(g));
    return ref;
}

GameObject& World::create_object(std::string name, Transform* parent) {
    GameObject& g = new_object(std::move(name));
    if (parent) {
        g.transform_->parent_ = parent;
        g.transform_->touch();
        parent->children_.push_back(g.transform_);
    } else {
        roots_.push_back(&g);
    }
    // While a scene is being built the flag is left alone; activate_built settles it for the whole
    // tree once the old scene is gone.
    if (!building()) {
        g.active_in_hierarchy_ = g.active_self_ && (!parent || parent->game_object().active_in_hierarchy_);
    }
    return g;
}

// Wakes a component at once when its object is active. Otherwise it stays asleep until
// refresh_subtree first finds the object active. The awakened_ flag is set before awake() so that
// a nested refresh, caused by awake() itself, does not wake it a second time.
void World::on_component_added(Component& c) {
    if (building()) return;
    GameObject& g = c.game_object();
    if (!g.active_in_hierarchy_ || g.pending_destroy_) return;
    c.awakened_ = true;
    c.awake();
    if (auto* b = component_cast<Behaviour>(&c)) refresh_behaviour(*b);
}

void World::on_active_changed(GameObject& g) {
    if (building()) return;
    refresh_subtree(g);
}

void World::on_enabled_changed(Behaviour& b) {
    if (building()) return;
    refresh_behaviour(b);
}

// Runs after parent_ has changed and keeps roots_ equal to the objects without a parent. Erasing
// before adding avoids a duplicate when both the old and the new parent are null; the object then
// just moves to the end of the roots.
void World::on_parent_changed(GameObject& g, Transform* old_parent) {
    if (!old_parent) roots_.erase(std::remove(roots_.begin(), roots_.end(), &g), roots_.end());
    if (!g.transform_->parent_) roots_.push_back(&g);
    if (!building()) refresh_subtree(g);
}

// Compares what the behaviour's state should be with live_ and runs on_enable or on_disable only
// on a change, so it can be called again freely. live_ is written before the callback, so a nested
// call made from inside it sees the new state and does not repeat the callback.
void World::refresh_behaviour(Behaviour& b) {
    const GameObject& g = b.game_object();
    bool should = b.enabled_ && b.awakened_ && g.active_in_hierarchy_ && !b.pending_destroy_;
    if (should == b.live_) return;
    b.live_ = should;
    if (should) {
        b.on_enable();
        if (!b.live_) return;  // disabled itself while being enabled
        // A behaviour that has started goes straight back to ticking. One that has not is queued
        // for run_starts, and start_pending_ keeps it from being queued twice if it is switched
        // off and on again before its start.
        if (b.started_)
            tick_add(b);
        else if (!b.start_pending_) {
            b.start_pending_ = true;
            pending_start_.push_back(&b);
        }
    } else {
        tick_remove(b);
        b.on_disable();
    }
}

void World::refresh_subtree(GameObject& root) {
    // Update every flag first, then run moments in pre-order for the objects
    // whose state changed, re-checking as callbacks may change things again.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // A parent is popped before its children are pushed, so its flag is already the new one
        // when a child reads it.
        const Transform* p = g->transform_->parent_;
        bool parent_active = !p || p->game_object().active_in_hierarchy_;
        bool now = g->active_self_ && parent_active && !g->pending_destroy_;
        // Example: a parent is switched on and its child has active_self_ false. The child stays
        // inactive, so the walk stops there and the grandchildren are not visited.
        if (now == g->active_in_hierarchy_) continue;  // unchanged: so is its subtree
        g->active_in_hierarchy_ = now;
        changed.push_back(g);
        const auto& ch = g->transform_->children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
    // Held as Refs because a callback for one object may destroy another further down the list;
    // those then read as null and are skipped.
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        if (g->active_in_hierarchy_) {
            // Goes by index, not iterator, because awake() may add components and make the vector
            // reallocate. The active flag is read again for each component, since an earlier one
            // may have switched the object off.
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                Component* c = g->components_[i].get();
                if (c->pending_destroy_ || !g->active_in_hierarchy_) continue;
                if (!c->awakened_) {
                    c->awakened_ = true;
                    c->awake();
                }
                if (auto* b = component_cast<Behaviour>(c)) refresh_behaviour(*b);
            }
        } else {
            for (std::size_t i = 0; i < g->components_.size(); ++i) {
                if (auto* b = component_cast<Behaviour>(g->components_[i].get())) {
                    refresh_behaviour(*b);
                    // Deactivating the object ends its behaviours' sequences, whereas disabling a
                    // single behaviour through refresh_behaviour leaves them running. Timed calls
                    // are kept in both cases and are cancelled on destruction.
                    scheduler_.stop_all(*b);
                }
            }
        }
        for_each_system([&](System& s) { s.object_activation_changed(*g); });
    }
}

// Brings a freshly built scene to life one root at a time: the awake and on_enable calls of the
// first root's tree finish before the second root's begin. Start is only queued here, so after a
// load in finish_frame it runs early in the next frame. Null and already destroyed roots are
// skipped.
void World::activate_built(const std::vector<GameObject*>& roots) {
    for (auto* g : roots) {
        if (!g || g->is_destroyed()) continue;
        g->active_in_hierarchy_ = false;
        // Children were built with the flag unset; clear them so the refresh
        // sees every active one as changed.
        g->visit(true, [](const GameObject& o) {
            const_cast<GameObject&>(o).active_in_hierarchy_ = false;
            return true;
        });
        refresh_subtree(*g);
    }
}

// Expects objects that were built but not activated, so no on_disable or on_destroy is run for
// them and the destroy queues are not used. Every root is marked before the first is freed, which
// lets the pending starts be cleaned in one pass while the pointers are still valid.
void World::discard_built(const std::vector<GameObject*>& roots) {
    // These never ran a moment: free them now, leaving the frame's other
    // pending destruction alone.
    for (auto* g : roots) {
        if (!g) continue;
        mark_destroyed(*g);
    }
    if (pending_start_dirty_) {
        std::erase_if(pending_start_, [](Behaviour* b) { return b && b->pending_destroy_; });
        pending_start_dirty_ = false;
    }
    for (auto* g : roots)
        if (g) free_tree(*g);
}

// Unlinks the object from its parent, or from the roots, and then frees it with everything below
// it. No callbacks run here; free_destroyed runs them beforehand.
void World::free_tree(GameObject& g) {
    if (Transform* p = g.transform_->parent_) {
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), g.transform_), ch.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &g), roots_.end());
    }
    std::vector<GameObject*> nodes;
    collect(g, true, nodes);
    // Children first so no freed parent is read while freeing.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* n = *it;
        // Removes by swapping with the last entry. With 5 objects and index 2, entry 4 moves to
        // position 2, its storage_index_ becomes 2, and popping the end frees the object. The
        // order of objects_ therefore means nothing.
        std::size_t idx = n->storage_index_;
        std::size_t last = objects_.size() - 1;
        if (idx != last) {
            std::swap(objects_[idx], objects_[last]);
            objects_[idx]->storage_index_ = idx;
        }
        objects_.pop_back();
    }
}

// --------------------------------------------------------------- tick lists

void World::tick_add(Behaviour& b) {
    // Adds the behaviour to the lists its moments_ bits ask for. A slot of 0 or more means it is
    // already listed, so a second call does not make it tick twice.
    for (int l = 0; l < 3; ++l) {
        std::uint8_t bit = l == kUpdate ? kMomentUpdate : l == kLate ? kMomentLateUpdate : kMomentFixedUpdate;
        if (!(b.moments_ & bit) || b.tick_slot_[l] >= 0) continue;
        b.tick_slot_[l] = static_cast<int>(ticks_[l].size());
        ticks_[l].push_back(&b);
    }
}

void World::tick_remove(Behaviour& b) {
    for (int l = 0; l < 3; ++l) {
        int s = b.tick_slot_[l];
        if (s < 0) continue;
        // The entry is blanked rather than erased because run_tick may be walking this list right
        // now, and erasing would shift a later behaviour past its index. compact() closes the gaps
        // outside the loop.
        ticks_[l][static_cast<std::size_t>(s)] = nullptr;
        b.tick_slot_[l] = -1;
        tick_dirty_[l] = true;
    }
}

// Closes the gaps while keeping the order, and renumbers the slots. Example: A, null, B, C becomes
// A, B, C, with B's slot going from 2 to 1 and C's from 3 to 2.
void World::compact(TickList list) {
    auto& v = ticks_[list];
    std::size_t keep = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        v[i]->tick_slot_[list] = static_cast<int>(keep);
        v[keep++] = v[i];
    }
    v.resize(keep);
    tick_dirty_[list] = false;
}

std::size_t World::tick_count(TickList list) const {
    std::size_t n = 0;
    for (auto* b : ticks_[list]) n += b != nullptr;
    return n;
}

void World::run_tick(TickList list) {
    if (tick_dirty_[list]) compact(list);
    auto& v = ticks_[list];
    ticking_[list] = true;
    // Behaviours added during the loop wait for the next frame.
    const std::size_t n = v.size();
    // Indexing survives tick_add growing the vector, and a behaviour removed during the pass reads
    // as null. In the kFixed list a newcomer joins the next physics step, which can still be in
    // this frame.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = v[i];
        if (!b) continue;
        switch (list) {
            case kUpdate: b->update(); break;
            case kLate: b->late_update(); break;
            case kFixed: b->fixed_update(); break;
        }
    }
    ticking_[list] = false;
    if (tick_dirty_[list]) compact(list);
}

// --------------------------------------------------------------- the frame

void World::post(std::function<void()> fn) { handover_->post(std::move(fn)); }

void World::add_system(System* s) {
    if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
    systems_.push_back(s);
    systems_by_type_.clear();
}

void World::remove_system(System* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
    systems_by_type_.clear();
    system_sections_.clear();
}

std::size_t World::next_system_type_index() {
    // One counter is shared by all worlds, so an index handed out is not given out again during
    // the run; atomic, so that two threads asking at once get different numbers.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::run_starts() {
    // Starts can enable more behaviours; those start in this frame too.
    while (!pending_start_.empty()) {
        // The queue is swapped out so that a start() which enables other behaviours adds to a
        // fresh list rather than to the one being walked. The outer loop repeats until no new ones
        // appear.
        std::vector<Behaviour*> batch;
        batch.swap(pending_start_);
        for (auto* b : batch) {
            // Entries of behaviours destroyed since are dropped (see mark_component_destroyed).
            if (!b || b->pending_destroy_) continue;
            // Cleared before the checks below, so a behaviour disabled before its start can be
            // queued again when it is next enabled.
            b->start_pending_ = false;
            if (!b->live_ || b->started_) continue;
            b->started_ = true;
            b->start();
            // start() may have disabled its own behaviour. It then counts as started, and enabling
            // it later lists it for ticking without a second start.
            if (b->live_) tick_add(*b);
        }
    }
}

// Turns scaled frame time into whole steps of fixed_delta and carries the rest over. With
// fixed_delta 0.02, a frame of 0.05 s runs two steps and leaves 0.01 for the next frame. At a time
// scale of 0 nothing runs, so sequences waiting for physics stay waiting as well.
void World::run_physics() {
    if (time_.scale <= 0) return;
    physics_accumulator_ += time_.delta;
    // A long frame catches up a bounded number of steps, as a real frame
    // loop must, rather than spiralling.
    int steps = 0;
    const double saved_delta = time_.delta;
    // The tolerance lets a step run when the sum falls a rounding error short of fixed_delta. The
    // accumulator can then go very slightly negative, which the next frame's time makes up.
    while (physics_accumulator_ + kTimeEpsilon >= time_.fixed_delta && steps < 16) {
        physics_accumulator_ -= time_.fixed_delta;
        ++steps;
        time_.in_fixed_step = true;
        // Code that reads delta during the step gets the step's length. The frame's own value is
        // put back after each step, because update and late update still need it.
        time_.delta = time_.fixed_delta;
        timed(prof_.fixed, [&] { run_tick(kFixed); });
        timed(prof_.scheduler, [&] { scheduler_.run_physics_waiters(); });
        for_each_system([&](System& s) { s.physics_step(time_.fixed_delta); });
        time_.in_fixed_step = false;
        time_.delta = saved_delta;
    }
    // At the limit the backlog is dropped. With fixed_delta 0.02, a frame of 1 s runs 16 steps,
    // 0.32 s in all, and the remaining 0.68 s is not simulated.
    if (steps == 16) physics_accumulator_ = 0;
}

// The clocks move before anything else runs, so the whole frame sees one time and one frame
// number. With a scale of 0.5, a frame of 0.016 s adds 0.008 to now and 0.016 to real_now.
void World::step(double frame_seconds) {
    time_.real_delta = frame_seconds;
    time_.delta = frame_seconds * time_.scale;
    time_.now += time_.delta;
    time_.real_now += frame_seconds;
    ++time_.frame;

    profile_.begin_step(time_.frame);
    // 1. platform events
    timed(prof_.events, [&] {
        handover_->drain(time_.real_now);
        input_.begin_frame();
    });
    for_each_system([&](System& s) { s.frame_begin(); });
    // 2. start
    timed(prof_.start, [&] { run_starts(); });
    // 3. physics
    run_physics();
    // 4. update
    timed(prof_.update, [&] { run_tick(kUpdate); });
    // 5. timed calls, then sequences
    timed(prof_.scheduler, [&] {
        scheduler_.run_due_calls();
        scheduler_.run_due_sequences();
    });
    for_each_system([&](System& s) { s.after_update(); });
    // 6. late update
    timed(prof_.late, [&] { run_tick(kLate); });
    // 7. loads and destruction
    finish_frame();
    profile_.end_step();
}

void World::set_profiling(bool on) {
    profile_.set_enabled(on);
    if (!on) return;
    // The sections are fetched once here, so the frame loop does not look them up by name.
    prof_.events = profile_.section("platform events");
    prof_.start = profile_.section("behaviours: start");
    prof_.fixed = profile_.section("behaviours: fixed_update");
    prof_.update = profile_.section("behaviours: update");
    prof_.late = profile_.section("behaviours: late_update");
    prof_.scheduler = profile_.section("scheduler");
    prof_.loads = profile_.section("scene loads");
    prof_.destruction = profile_.section("destruction");
}

// The order matters: loads come first, so sequences waiting on a load can see it finished in the
// same frame, and freeing comes last, so it also takes what those sequences destroy. A plain scene
// change follows the async ones and so replaces a scene they have just swapped in.
void World::finish_frame() {
    for_each_system([&](System& s) { s.frame_end(); });
    timed(prof_.loads, [&] {
        advance_async_loads();
        if (scene_change_pending_) {
            scene_change_pending_ = false;
            std::string err = load_scene_now(pending_scene_);
            if (!err.empty()) log_error("Scene \"" + pending_scene_ + "\" could not be loaded: " + err);
        }
    });
    timed(prof_.scheduler, [&] { scheduler_.run_load_waiters(); });
    timed(prof_.destruction, [&] { free_destroyed(); });
}

// ---------------------------------------------------------------- destroying

void World::mark_component_destroyed(Component& c) {
    if (c.pending_destroy_) return;
    c.pending_destroy_ = true;
    if (auto* b = component_cast<Behaviour>(&c)) {
        tick_remove(*b);
        // Its pending start is dropped when the memory goes (free_destroyed),
        // in one pass for the whole frame rather than one scan per behaviour.
        if (b->start_pending_) pending_start_dirty_ = true;
        scheduler_.stop_all(*b);
        // Its timed calls end with it (they hold no handle to check later).
        scheduler_.cancel_all(*b);
    }
    c.mark_destroyed();
}

void World::mark_destroyed(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->pending_destroy_) {
            g->pending_destroy_ = true;
            for (auto& c : g->components_) mark_component_destroyed(*c);
            g->mark_destroyed();
        }
        // The children are visited even when the object was already marked, so a child attached to
        // it after its own destruction was asked for is marked too.
        for (auto* ch : g->transform_->children_) stack.push_back(&ch->game_object());
    }
}

void World::destroy(GameObject& obj) {
    // A marked object is either queued itself or lies under one that is, so there is nothing to
    // add.
    if (obj.pending_destroy_) return;
    mark_destroyed(obj);
    destroy_queue_.push_back(&obj);
}

void World::destroy(GameObject& obj, double delay) {
    if (delay <= 0) {
        destroy(obj);
        return;
    }
    // A Ref rather than a raw pointer, as the object may be destroyed by other means before the
    // delay is over; the call then does nothing.
    Ref<GameObject> target(&obj);
    scheduler_.invoke_callback(obj.handle(), delay, [this, target] {
        if (GameObject* g = target.get()) destroy(*g);
    });
}

void World::destroy(Component& c) {
    // The rest of the world reads an object's transform_ without a null check, so it has to last
    // as long as the object.
    if (&c == &c.game_object().transform()) {
        log_error("A Transform cannot be destroyed; destroy its object instead");
        return;
    }
    if (c.pending_destroy_) return;
    mark_component_destroyed(c);
    destroy_component_queue_.push_back(&c);
}

void World::free_destroyed() {
    // Moments first (they may destroy more), then memory.
    auto end_moments = [this](Component& c) {
        if (auto* b = component_cast<Behaviour>(&c)) {
            // The flags are cleared before the callbacks, so on_disable and on_destroy run at most
            // once even when a component is reached twice, for instance queued alone and again
            // through its object. The notice to the systems has no such flag and may repeat.
            if (b->live_) {
                b->live_ = false;
                b->on_disable();
            }
        }
        if (c.awakened_) {
            c.awakened_ = false;
            c.on_destroy();
        }
        for_each_system([&](System& s) { s.component_destroyed(c); });
    };
    // Counters instead of iterators, since callbacks can append to both queues while they are
    // worked through. The loop ends only when neither has anything new.
    std::size_t done_objects = 0, done_components = 0;
    while (done_objects < destroy_queue_.size() || done_components < destroy_component_queue_.size()) {
        while (done_components < destroy_component_queue_.size()) end_moments(*destroy_component_queue_[done_components++]);
        while (done_objects < destroy_queue_.size()) {
            GameObject* root = destroy_queue_[done_objects++];
            std::vector<GameObject*> nodes;
            collect(*root, true, nodes);
            for (auto* g : nodes) {
                for (std::size_t i = 0; i < g->components_.size(); ++i) end_moments(*g->components_[i]);
            }
        }
    }
    if (destroy_queue_.empty() && destroy_component_queue_.empty()) return;
    // Has to come before any memory is freed, because run_starts reads through the pointers in
    // this list.
    if (pending_start_dirty_) {
        std::erase_if(pending_start_, [](Behaviour* b) { return b && b->pending_destroy_; });
        pending_start_dirty_ = false;
    }

    // Components destroyed alone (their object may be going too).
    for (Component* c : destroy_component_queue_) {
        GameObject& g = c->game_object();
        // A component whose object is going too is freed along with it. This pass comes before the
        // objects are freed, as it still asks each component for its object.
        if (g.pending_destroy_) continue;
        auto& list = g.components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    destroy_component_queue_.clear();

    // Free only the topmost destroyed objects; their subtrees go with them.
    std::vector<GameObject*> tops;
    for (GameObject* g : destroy_queue_) {
        bool under_destroyed = false;
        // Example: a child is destroyed, then its parent. Both are queued, but the child finds a
        // destroyed ancestor and is left out, so only the parent's tree is freed. The search
        // finishes before the first free because it reads up through the parents.
        for (Transform* p = g->transform_->parent_; p; p = p->parent_)
            if (p->game_object().pending_destroy_) under_destroyed = true;
        if (!under_destroyed && std::find(tops.begin(), tops.end(), g) == tops.end()) tops.push_back(g);
    }
    destroy_queue_.clear();
    for (GameObject* g : tops) free_tree(*g);
}

// Lists the object and its descendants with each parent ahead of its children, which free_tree
// relies on when it walks the result backwards. Without include_inactive, an inactive object hides
// its whole subtree.
void World::collect(const GameObject& g, bool include_inactive, std::vector<GameObject*>& out) const {
    std::vector<const GameObject*> stack{&g};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        if (!include_inactive && !o->active_in_hierarchy_) continue;
        out.push_back(const_cast<GameObject*>(o));
        const auto& ch = o->transform_->children_;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->game_object());
    }
}

// ---------------------------------------------------------------- spawning

// Spawning copies of templates and of objects is defined with what knows
// them: engine/data/template_spawn.cpp and engine/reflect/clone.cpp.

// ---------------------------------------------------------------- finding

namespace {
// Empty parts are dropped, so "/a//b/" gives "a" and "b", and "/" gives nothing. The parts are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        auto s = path.find('/');
        auto part = path.substr(0, s);
        if (!part.empty()) parts.push_back(part);
        if (s == std::string_view::npos) break;
        path = path.substr(s + 1);
    }
    return parts;
}
}  // namespace

// Follows the path down from the roots, inactive objects included. At each level the first child
// with the right name is taken and its siblings of the same name are not tried, though another
// root with the same name is.
GameObject* World::find_path(std::string_view path) const {
    auto parts = split_path(path);
    if (parts.empty()) return nullptr;
    for (auto* r : roots_) {
        if (r->is_destroyed() || r->name() != parts[0]) continue;
        const Transform* t = &r->transform();
        bool ok = true;
        for (std::size_t i = 1; i < parts.size() && ok; ++i) {
            const Transform* next = nullptr;
            for (auto* c : t->children())
                if (!c->game_object().is_destroyed() && c->game_object().name() == parts[i]) {
                    next = c;
                    break;
                }
            ok = next != nullptr;
            t = next;
        }
        if (ok && t) return &const_cast<Transform*>(t)->game_object();
    }
    return nullptr;
}

GameObject* World::find(std::string_view name_or_path) const {
    if (name_or_path.find('/') != std::string_view::npos) {
        auto parts = split_path(name_or_path);
        if (parts.empty()) return nullptr;
        // A leading slash ties the first part to a root; without it the path may begin at any
        // depth. For an object c under b under a, "b/c" finds it and "/b/c" does not.
        bool rooted = name_or_path.front() == '/';
        GameObject* found = nullptr;
        visit_all(false, [&](const GameObject& g) {
            // Returning true goes on to the next object; false ends the visit.
            if (rooted && g.transform().parent()) return true;
            if (g.name() != parts[0]) return true;
            const Transform* t = &g.transform();
            for (std::size_t i = 1; i < parts.size() && t; ++i) {
                const Transform* next = nullptr;
                for (auto* c : t->children())
                    if (c->game_object().active_in_hierarchy() && c->game_object().name() == parts[i]) {
                        next = c;
                        break;
                    }
                t = next;
            }
            if (t) found = &const_cast<Transform*>(t)->game_object();
            return found == nullptr;
        });
        return found;
    }
    GameObject* found = nullptr;
    visit_all(false, [&](const GameObject& g) {
        if (g.name() == name_or_path) found = const_cast<GameObject*>(&g);
        return found == nullptr;
    });
    return found;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    GameObject* found = nullptr;
    visit_all(false, [&](const GameObject& g) {
        if (g.tag() == tag) found = const_cast<GameObject*>(&g);
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    visit_all(false, [&](const GameObject& g) {
        if (g.tag() == tag) out.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    return out;
}

// ------------------------------------------------------------------ scenes

void World::load_scene(std::string name) {
    // Only notes the request, and finish_frame carries it out, so the calling code's scene is not
    // pulled away underneath it. Of several requests in one frame the last wins.
    pending_scene_ = std::move(name);
    scene_change_pending_ = true;
}

void World::load_scene(int build_index) {
    std::string name = source_ ? source_->scene_at(build_index) : std::string();
    // An index without a scene is reported right away and leaves an earlier pending request in
    // place.
    if (name.empty()) {
        last_load_error_ = "no scene at build index " + std::to_string(build_index);
        log_error("Scene " + std::to_string(build_index) + " could not be loaded: " + last_load_error_);
        return;
    }
    load_scene(std::move(name));
}

std::shared_ptr<AsyncLoad> World::load_scene_async(std::string name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = std::move(name);
    async_loads_.push_back(op);
    return op;
}

std::shared_ptr<AsyncLoad> World::load_scene_async(int build_index) {
    std::string name = source_ ? source_->scene_at(build_index) : std::string();
    auto op = load_scene_async(name);
    // The caller still gets an operation for a bad index. The error set here makes
    // advance_async_loads mark it done on its next pass, so code waiting for it is not left
    // waiting.
    if (name.empty()) op->error_ = "no scene at build index " + std::to_string(build_index);
    return op;
}

void World::advance_async_loads() {
    std::vector<std::shared_ptr<AsyncLoad>> loads;
    // The list is taken out first, so a load asked for by a callback during a swap is handled next
    // frame rather than in this loop.
    loads.swap(async_loads_);
    for (auto& op : loads) {
        if (op->done_) continue;
        if (!op->error_.empty() || !source_) {
            if (op->error_.empty()) op->error_ = "no content to load scenes from";
            // Failure also sets done_ and a progress of 1, so a caller tells the outcomes apart by
            // the error, not by these.
            op->done_ = true;
            op->progress_ = 1;
            last_load_error_ = op->error_;
            log_error("Scene \"" + op->scene_ + "\" could not be loaded: " + op->error_);
            continue;
        }
        if (op->stage_ == 0) {
            // First frame: read and check the file.
            op->error_ = source_->prepare_scene(op->scene_, op->prepared_);
            op->stage_ = 1;
            op->progress_ = 0.9f;
            // Queued again even when preparing failed; the done_ check at the top drops it on the
            // next pass.
            async_loads_.push_back(op);
            if (!op->error_.empty()) {
                op->done_ = true;
                op->progress_ = 1;
                last_load_error_ = op->error_;
                log_error("Scene \"" + op->scene_ + "\" could not be loaded: " + op->error_);
            }
            continue;
        }
        // Second frame: swap the scenes.
        std::string err = swap_scene(op->scene_, op->prepared_);
        op->prepared_.reset();
        op->error_ = err;
        if (!err.empty()) {
            last_load_error_ = err;
            log_error("Scene \"" + op->scene_ + "\" could not be loaded: " + err);
        }
        op->progress_ = 1;
        op->done_ = true;
    }
}

// An empty string means success here and in swap_scene; a failure is both returned and kept in
// last_load_error_.
std::string World::load_scene_now(const std::string& name) {
    if (!source_) return last_load_error_ = "no content to load scenes from";
    std::shared_ptr<void> prepared;
    std::string err = source_->prepare_scene(name, prepared);
    if (!err.empty()) return last_load_error_ = err;
    return swap_scene(name, prepared);
}

std::string World::swap_scene(const std::string& name, const std::shared_ptr<void>& prepared) {
    // The new scene is built completely before the old one goes, without a
    // moment run, so a scene that fails to build leaves the old one as it
    // was, still playing. Then the old scene goes (its destroyed moments run,
    // so its registrations clear), and only then are the new objects created
    // and enabled: a first-wins registration of the new scene finds the old
    // scene's place empty and a survivor's still taken.
    const std::vector<GameObject*> old_roots = roots_;
    std::vector<GameObject*> built;
    std::string err;
    {
        // While this scope lasts, building() makes the hooks for added components and changed
        // flags return early. It has to close before the callbacks below, which may create and
        // enable objects in the normal way.
        BuildScope scope(*this);
        err = source_->build_scene(*this, prepared, built);
    }
    if (!err.empty()) return last_load_error_ = err;
    for (auto* r : old_roots)
        if (!r->survives_) destroy(*r);
    // Frees everything queued so far, including objects destroyed earlier in the frame for other
    // reasons, so raw pointers to those end here as well.
    free_destroyed();
    // Set before the new objects are activated, so their awake and on_enable already see the new
    // scene's name.
    active_scene_ = name;
    last_load_error_.clear();
    activate_built(built);
    return {};
}

}  // namespace engine
