#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

// Behaviour's timed calls and sequences by operation name need the registry,
// so they are defined with it (engine/reflect/behaviour_calls.cpp).

namespace engine {

Behaviour::~Behaviour() {
    // Destruction cancels them; this is for one freed without it.
    if (!timed_calls_.empty()) world().scheduler().cancel_all(*this);
}

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag changes before the world is told, so the world sees the new value. Setting the same
    // value again sends nothing.
    if (!is_destroyed()) world().on_enabled_changed(*this);
}

void Behaviour::cancel_invoke(std::string_view op) {
    // Scheduling interns the name, so a name that was not found has nothing to cancel.
    if (NameId id = find_name(op)) world().scheduler().cancel(*this, id);
}

void Behaviour::cancel_invoke() { world().scheduler().cancel_all(*this); }

bool Behaviour::is_invoking(std::string_view op) const {
    NameId id = find_name(op);
    return id != kNoName && world().scheduler().is_invoking(*this, id);
}

void Behaviour::start_sequence(Sequence seq, std::string_view name) {
    if (!seq.valid() || is_destroyed()) return;
    if (!game_object().active_in_hierarchy()) {
        log_warning("Sequence " + (name.empty() ? std::string() : "\"" + std::string(name) + "\" ") +
                    "could not be started because \"" + game_object().name() + "\" is inactive");
        return;  // `seq` is destroyed unrun
    }
    // release() hands the sequence over to the scheduler, so `seq` no longer owns it.
    world().scheduler().start(*this, seq.release(), intern(name));
}

void Behaviour::stop_sequence(std::string_view name) {
    if (NameId id = find_name(name)) world().scheduler().stop(*this, id);
}

void Behaviour::stop_all_sequences() { world().scheduler().stop_all(*this); }

}  // namespace engine
