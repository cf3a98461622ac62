#include "engine/core/component.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

void Behaviour::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!is_destroyed()) world().on_enabled_changed(*this);
}

namespace {
const OpInfo* find_op(const Behaviour& b, std::string_view name) {
    const OpInfo* op = b.type() ? b.type()->op(name) : nullptr;
    if (!op)
        log_error("Cannot invoke \"" + std::string(name) + "\" on " + b.type_name() + " of \"" +
                  b.game_object().name() + "\": no such operation");
    else if (op->arg != Value::Kind::None) {
        log_error("Cannot invoke \"" + std::string(name) + "\" on " + b.type_name() + ": it takes an argument");
        op = nullptr;
    }
    return op;
}
}  // namespace

void Behaviour::invoke(std::string_view op, double delay) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op)) world().scheduler().invoke(*this, *info, intern(op), delay, -1);
}

void Behaviour::invoke_repeating(std::string_view op, double delay, double interval) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op))
        world().scheduler().invoke(*this, *info, intern(op), delay, std::max(0.0, interval));
}

void Behaviour::invoke_real(std::string_view op, double delay) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op))
        world().scheduler().invoke(*this, *info, intern(op), delay, -1, /*real_time=*/true);
}

void Behaviour::invoke_repeating_real(std::string_view op, double delay, double interval) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op))
        world().scheduler().invoke(*this, *info, intern(op), delay, std::max(0.0, interval), /*real_time=*/true);
}

void Behaviour::cancel_invoke(std::string_view op) {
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
    world().scheduler().start(*this, seq.release(), intern(name));
}

void Behaviour::start_sequence(std::string_view name) { start_sequence(name, Value()); }

void Behaviour::start_sequence(std::string_view name, const Value& arg) {
    const SequenceInfo* info = type() ? type()->sequence(name) : nullptr;
    if (!info) {
        log_error("Cannot start sequence \"" + std::string(name) + "\" on " + type_name() + ": no such sequence");
        return;
    }
    start_sequence(info->make(*this, arg), name);
}

void Behaviour::stop_sequence(std::string_view name) {
    if (NameId id = find_name(name)) world().scheduler().stop(*this, id);
}

void Behaviour::stop_all_sequences() { world().scheduler().stop_all(*this); }

}  // namespace engine
