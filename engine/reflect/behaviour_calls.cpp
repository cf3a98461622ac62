// Behaviour's timed calls and sequences started by name: the names are the
// registered operations and sequences of the behaviour's type. Declared with
// Behaviour in engine/core/component.hpp; defined here, with the registry, so
// the frame loop knows nothing of reflection.
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace engine {

namespace {
// The operation a timed call last named, with its type. Games ask for the
// same operations by the same names over and over, so one check of the
// text against it mostly replaces the walk over the type's operations and
// its bases'. Types and their operations live as long as the process.
struct LastOp {
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;
};
thread_local LastOp last_op;

const OpInfo* find_op(const Behaviour& b, std::string_view name) {
    const TypeInfo* type = b.type();
    if (type && type == last_op.type && last_op.op->name == name) return last_op.op;
    const OpInfo* op = type ? type->op(name) : nullptr;
    if (!op)
        log_error("Cannot invoke \"" + std::string(name) + "\" on " + b.type_name() + " of \"" +
                  b.game_object().name() + "\": no such operation");
    else if (op->arg != Value::Kind::None) {
        log_error("Cannot invoke \"" + std::string(name) + "\" on " + b.type_name() + ": it takes an argument");
        op = nullptr;
    } else {
        last_op = {type, op};
    }
    return op;
}

TimedOp timed(const OpInfo& op) {
    return TimedOp{&op, [](Behaviour& b, const void* p) { static_cast<const OpInfo*>(p)->call(b, Value()); }};
}
}  // namespace

void Behaviour::invoke(std::string_view op, double delay) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op)) world().scheduler().invoke(*this, timed(*info), info->id, delay, -1);
}

void Behaviour::invoke_repeating(std::string_view op, double delay, double interval) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op))
        world().scheduler().invoke(*this, timed(*info), info->id, delay, std::max(0.0, interval));
}

void Behaviour::invoke_real(std::string_view op, double delay) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op))
        world().scheduler().invoke(*this, timed(*info), info->id, delay, -1, /*real_time=*/true);
}

void Behaviour::invoke_repeating_real(std::string_view op, double delay, double interval) {
    if (is_destroyed()) return;
    if (const OpInfo* info = find_op(*this, op))
        world().scheduler().invoke(*this, timed(*info), info->id, delay, std::max(0.0, interval), /*real_time=*/true);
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

}  // namespace engine
