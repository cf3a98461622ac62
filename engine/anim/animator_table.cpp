/*
 * Flattens a controller's parameters and layers into arrays that refer to each other by index. The
 * constructor walks layers, their states, the transitions and then the conditions, appending as it
 * goes, so a record's index is the size of its array just before it is added and whatever belongs
 * to one state lies in one run. The finished runs are what state(), move() and any_move_holds()
 * index into.
 */
#include "engine/anim/animator_table.hpp"

#include <cstring>

#include "engine/anim/animator_controller.hpp"

namespace engine {

namespace {

// Turns a mode into the mask Test::holds checks. NaN counts as unordered, so it passes IfTrue and
// NotEquals and fails the rest, as the C++ operators do.
std::uint8_t outcomes(ConditionMode mode) {
    using T = AnimatorTable;
    switch (mode) {
        case ConditionMode::IfTrue: return T::kLess | T::kGreater | T::kUnordered;  // != 0
        case ConditionMode::IfFalse: return T::kEqual;                               // == 0
        case ConditionMode::Greater: return T::kGreater;
        case ConditionMode::Less: return T::kLess;
        case ConditionMode::Equals: return T::kEqual;
        case ConditionMode::NotEquals: return T::kLess | T::kGreater | T::kUnordered;
    }
    // An unlisted mode gets an empty mask, which no comparison can satisfy.
    return 0;
}

}  // namespace

AnimatorTable::AnimatorTable(const std::vector<AnimatorParam>& params, const std::vector<AnimatorLayer>& layers) {
    // The four arrays grow together, so one slot number serves for default, type, key and name.
    for (const AnimatorParam& p : params) {
        double v = p.default_value;
        if (p.type == ParamType::Trigger) v = 0;
        if (p.type == ParamType::Float) v = static_cast<float>(v);
        defaults_.push_back(v);
        types_.push_back(p.type);
        keys_.push_back(Key{head_of(p.name), p.name.size()});
        names_.push_back(p.name);
    }
    auto add_move = [&](const Transition& t, bool exit_time) {
        Move m;
        m.first_test = static_cast<std::uint32_t>(tests_.size());
        m.tests = static_cast<std::uint32_t>(t.conditions.size());
        m.to = t.to;
        m.has_exit_time = exit_time && t.has_exit_time;
        m.exit_time = t.exit_time;
        m.duration = t.duration;
        m.offset = t.offset;
        for (const Condition& c : t.conditions) {
            Test x;
            bool is_float = c.type == ParamType::Float;
            bool against_zero = c.mode == ConditionMode::IfTrue || c.mode == ConditionMode::IfFalse;
            // IfTrue and IfFalse ignore the stored threshold. For a float parameter 0.1 is rounded
            // to 0.1f, so Equals can match a value that went through the same rounding.
            x.threshold = against_zero ? 0.0 : is_float ? static_cast<double>(static_cast<float>(c.threshold)) : c.threshold;
            x.param = static_cast<std::uint32_t>(c.param);
            x.pass = outcomes(c.mode);
            x.trigger = c.type == ParamType::Trigger;
            m.has_trigger = m.has_trigger || x.trigger;
            tests_.push_back(x);
        }
        // Without conditions nothing was appended, and back() would mark another transition's test
        // or read an empty array.
        if (m.tests) tests_.back().last = true;
        moves_.push_back(m);
    };
    for (const AnimatorLayer& l : layers) {
        Layer out;
        // Transition targets and default_state count from the layer's own first state. With layers
        // of 3 and 2 states, the second gets 3 here, and its state 1 is found at 4.
        out.first_state = static_cast<std::uint32_t>(states_.size());
        out.default_state = l.default_state;
        out.weight = l.weight;
        out.ik_pass = l.ik_pass;
        any_ik_pass_ = any_ik_pass_ || l.ik_pass;
        layers_.push_back(out);
        for (std::size_t s = 0; s < l.states.size(); ++s) {
            const AnimatorState& st = l.states[s];
            State x;
            // A borrowed pointer: the clip must be non-null here and outlive the table.
            x.clip = st.clip.get();
            x.length = st.clip->length();
            x.speed = st.speed;
            x.loop = st.clip->loop();
            x.has_events = !st.clip->events().empty();
            x.has_curves = !st.clip->curves().empty();
            x.first_move = static_cast<std::uint32_t>(moves_.size());
            x.first_test = static_cast<std::uint32_t>(tests_.size());
            // Any-state transitions come first and take no exit time; one
            // into this very state is left out unless it may restart it.
            for (const Transition& t : l.any_state)
                if (t.to != static_cast<int>(s) || t.to_self) add_move(t, false);
            for (const Transition& t : st.transitions) add_move(t, true);
            x.moves = static_cast<std::uint32_t>(moves_.size()) - x.first_move;
            x.tests = static_cast<std::uint32_t>(tests_.size()) - x.first_test;
            x.plain = !x.has_curves;
            // any_move_holds sees tests alone, so a transition with an exit time or with no tests
            // would be misjudged or missed there.
            for (std::uint32_t k = x.first_move; k < x.first_move + x.moves; ++k)
                if (moves_[k].has_exit_time || moves_[k].tests == 0) x.plain = false;
            states_.push_back(x);
        }
    }
}

bool AnimatorTable::same_tail(std::size_t i, std::string_view name) const {
    // Needs both names to be equally long and at least 8 bytes, or the subtraction wraps;
    // find_param checks this first.
    return std::memcmp(names_[i].data() + 8, name.data() + 8, name.size() - 8) == 0;
}

}  // namespace engine
