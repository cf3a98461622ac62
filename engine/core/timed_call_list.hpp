#pragma once
// A behaviour's pending timed calls: the name and the scheduler's slot of
// each. The newest few are kept in the behaviour itself, so asking for a
// call and firing it touch only the behaviour, which its own checks have
// fetched anyway; older ones spill to the heap a few at a time, which a
// behaviour with a handful of calls never does.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class TimedCallList {
public:
    struct Ref {
        std::uint32_t name;  // a NameId
        std::uint32_t slot;
    };

    [[nodiscard]] bool empty() const { return count_ == 0 && spill_.empty(); }

    void add(Ref r) {
        if (count_ == kInline) {
            spill_.insert(spill_.end(), inline_, inline_ + kInline);
            count_ = 0;
        }
        inline_[count_++] = r;
    }

    // Takes out the entry of `slot` (the newest are looked at first).
    void remove_slot(std::uint32_t slot) {
        for (std::uint32_t i = count_; i-- > 0;) {
            if (inline_[i].slot != slot) continue;
            inline_[i] = inline_[--count_];
            return;
        }
        for (std::size_t i = spill_.size(); i-- > 0;) {
            if (spill_[i].slot != slot) continue;
            spill_[i] = spill_.back();
            spill_.pop_back();
            return;
        }
    }

    [[nodiscard]] bool has_name(std::uint32_t name) const {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (inline_[i].name == name) return true;
        for (const Ref& r : spill_)
            if (r.name == name) return true;
        return false;
    }

    // Takes out every entry of `name`, handing each slot to `f`.
    template <class F>
    void take_name(std::uint32_t name, F&& f) {
        for (std::uint32_t i = count_; i-- > 0;) {
            if (inline_[i].name != name) continue;
            const std::uint32_t slot = inline_[i].slot;
            inline_[i] = inline_[--count_];
            f(slot);
        }
        for (std::size_t i = spill_.size(); i-- > 0;) {
            if (spill_[i].name != name) continue;
            const std::uint32_t slot = spill_[i].slot;
            spill_[i] = spill_.back();
            spill_.pop_back();
            f(slot);
        }
    }

    // Empties the list, returning what it held.
    std::vector<Ref> take_all() {
        std::vector<Ref> all = std::move(spill_);
        spill_.clear();
        all.insert(all.end(), inline_, inline_ + count_);
        count_ = 0;
        return all;
    }

private:
    static constexpr std::uint32_t kInline = 4;
    std::uint32_t count_ = 0;
    Ref inline_[kInline];
    std::vector<Ref> spill_;
};

}  // namespace engine
