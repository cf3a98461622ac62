#pragma once
// An AnimatorController flattened for the per-frame evaluation: every state
// of every layer in one array, each with the span of transitions it checks
// in order (its layer's any-state ones first, then its own), and every
// condition as one comparison of a parameter slot with a threshold. Built
// once with the controller; an Animator evaluates it with index arithmetic
// only (no string compare, map lookup or allocation per frame).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
struct AnimatorParam;
struct AnimatorLayer;
enum class ParamType;

class AnimatorTable {
public:
    // Outcomes of comparing a parameter with a threshold, as bits of `pass`.
    static constexpr std::uint8_t kLess = 1, kGreater = 2, kEqual = 4, kUnordered = 8;

    // A condition: holds when the outcome of comparing the parameter's
    // value with `threshold` is one of `pass`. A float parameter's value is
    // always a float, so comparing it with the float-rounded threshold gives
    // the float comparison ("greater 0.1" fails for 0.1f).
    struct Test {
        double threshold = 0;
        std::uint32_t param = 0;
        std::uint8_t pass = 0;
        bool trigger = false;  // used up when its transition starts
        bool last = false;     // the last condition of its transition

        [[nodiscard]] bool holds(double v) const {
            // The four outcomes as flags, combined without a branch each.
            const unsigned lt = v < threshold;
            const unsigned gt = v > threshold;
            const unsigned un = v != v;  // thresholds are never NaN
            const unsigned eq = (lt | gt | un) ^ 1u;
            return ((lt | gt << 1 | eq << 2 | un << 3) & pass) != 0;
        }
    };

    struct Move {
        std::uint32_t first_test = 0;
        std::uint32_t tests = 0;
        int to = 0;  // state index within the layer
        bool has_exit_time = false;
        bool has_trigger = false;
        double exit_time = 0;
        double duration = 0;
        double offset = 0;
    };

    struct State {
        const AnimationClip* clip = nullptr;  // owned by the controller's state
        double length = 1;
        double speed = 1;
        std::uint32_t first_move = 0;
        std::uint32_t moves = 0;
        // The conditions of all its transitions, in order, one span.
        std::uint32_t first_test = 0;
        std::uint32_t tests = 0;
        bool loop = false;
        bool has_events = false;
        bool has_curves = false;
        // No curves, and every transition is conditions only: whether one
        // may start is any_move_holds over its span.
        bool plain = false;
    };

    struct Layer {
        std::uint32_t first_state = 0;
        int default_state = 0;
        float weight = 1;
        bool ik_pass = false;
    };

    AnimatorTable() = default;
    AnimatorTable(const std::vector<AnimatorParam>& params, const std::vector<AnimatorLayer>& layers);

    [[nodiscard]] const std::vector<Layer>& layers() const { return layers_; }
    [[nodiscard]] const State& state(const Layer& layer, int s) const {
        return states_[layer.first_state + static_cast<std::uint32_t>(s)];
    }
    [[nodiscard]] const Move& move(std::uint32_t m) const { return moves_[m]; }
    [[nodiscard]] const Test& test(std::uint32_t t) const { return tests_[t]; }
    [[nodiscard]] const State* states() const { return states_.data(); }
    [[nodiscard]] const Test* tests() const { return tests_.data(); }

    // Whether some transition of a plain state holds: every test of one
    // transition passes. Without a branch per test, as the outcomes differ
    // from animator to animator.
    static bool any_move_holds(const Test* t, std::uint32_t n, const double* params) {
        unsigned all = 1, any = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            all &= static_cast<unsigned>(t[k].holds(params[t[k].param]));
            const unsigned last = t[k].last;
            any |= all & last;
            all |= last;
        }
        return any != 0;
    }
    [[nodiscard]] bool any_ik_pass() const { return any_ik_pass_; }

    // Parameters: the values a fresh Animator starts with (triggers unset,
    // floats rounded to float), their types, and the slot of a name (-1).
    [[nodiscard]] const std::vector<double>& defaults() const { return defaults_; }
    [[nodiscard]] ParamType type(int param) const { return types_[static_cast<std::size_t>(param)]; }
    [[nodiscard]] int find_param(std::string_view name) const {
        // Inline: a game sets parameters by name every frame.
        const std::uint64_t head = head_of(name);
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].size == name.size() && keys_[i].head == head && (name.size() <= 8 || same_tail(i, name)))
                return static_cast<int>(i);
        return -1;
    }

private:
    // A name's length and its first eight bytes: most names are told apart
    // by these alone, and the rest is compared only when they match.
    struct Key {
        std::uint64_t head = 0;
        std::size_t size = 0;
    };
    static std::uint64_t head_of(std::string_view name) {
        // Built in registers: a short copy into a stack word and an
        // eight-byte read of it would stall on the store.
        const char* p = name.data();
        std::uint64_t h = 0;
        if (name.size() >= 8) {
            std::memcpy(&h, p, 8);
            return h;
        }
        unsigned shift = 0;
        if (name.size() & 4) {
            std::uint32_t x;
            std::memcpy(&x, p, 4);
            h = x;
            p += 4;
            shift = 32;
        }
        if (name.size() & 2) {
            std::uint16_t x;
            std::memcpy(&x, p, 2);
            h |= std::uint64_t{x} << shift;
            p += 2;
            shift += 16;
        }
        if (name.size() & 1) h |= std::uint64_t{static_cast<unsigned char>(*p)} << shift;
        return h;
    }
    // Past the first eight bytes, for a name longer than that.
    [[nodiscard]] bool same_tail(std::size_t i, std::string_view name) const;

    std::vector<Layer> layers_;
    std::vector<State> states_;
    std::vector<Move> moves_;
    std::vector<Test> tests_;
    std::vector<double> defaults_;
    std::vector<ParamType> types_;
    std::vector<Key> keys_;
    std::vector<std::string> names_;
    bool any_ik_pass_ = false;
};

}  // namespace engine
