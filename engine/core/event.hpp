#pragma once
// Static events: lists of handlers that behaviours add on enable and remove
// on disable. Raised in subscription order; a handler removed during a raise
// is not called afterwards, one added during a raise waits for the next one.
// Handlers of destroyed owners are skipped.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {

template <class... Args>
class StaticEvent {
public:
    // Adds `fn` of `owner`; the same (owner, fn) pair can be added more than
    // once and is then called as often, like a delegate list.
    template <class T>
    void add(T* owner, void (T::*fn)(Args...)) {
        Entry e;
        e.owner = owner->handle();
        e.key = key_of(fn);
        e.call = [owner, fn](Args... a) { (owner->*fn)(a...); };
        entries_.push_back(std::move(e));
    }
    // Removes the last added matching (owner, fn) pair.
    template <class T>
    void remove(T* owner, void (T::*fn)(Args...)) {
        auto key = key_of(fn);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->live && it->owner && it->owner->id == owner->instance_id() && it->key == key) {
                it->live = false;
                dirty_ = true;
                break;
            }
        }
        if (!raising_) compact();
    }
    // Adds any callable owned by `owner` (or by nobody when owner is null).
    std::uint64_t add(Object* owner, std::function<void(Args...)> fn) {
        Entry e;
        e.owner = owner ? owner->handle() : nullptr;
        e.token = ++next_token_;
        e.call = std::move(fn);
        entries_.push_back(std::move(e));
        return next_token_;
    }
    void remove(std::uint64_t token) {
        for (auto& e : entries_)
            if (e.live && e.token == token) {
                e.live = false;
                dirty_ = true;
            }
        if (!raising_) compact();
    }
    void remove_all(const Object* owner) {
        for (auto& e : entries_)
            if (e.live && e.owner && e.owner->id == owner->instance_id()) {
                e.live = false;
                dirty_ = true;
            }
        if (!raising_) compact();
    }

    void raise(Args... args) {
        ++raising_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Index, not reference: a handler may add entries and grow the list.
            if (!entries_[i].live) continue;
            if (entries_[i].owner && !entries_[i].owner->target) continue;
            auto call = entries_[i].call;
            call(args...);
        }
        --raising_;
        if (!raising_) compact();
    }

    [[nodiscard]] std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.live && (!e.owner || e.owner->target);
        return n;
    }
    [[nodiscard]] bool empty() const { return size() == 0; }
    void clear() {
        for (auto& e : entries_) e.live = false;
        dirty_ = true;
        if (!raising_) compact();
    }

private:
    using Key = std::vector<unsigned char>;
    struct Entry {
        std::shared_ptr<Handle> owner;
        Key key;
        std::uint64_t token = 0;
        std::function<void(Args...)> call;
        bool live = true;
    };
    template <class F>
    static Key key_of(F fn) {
        Key k(sizeof(fn));
        std::memcpy(k.data(), &fn, sizeof(fn));
        return k;
    }
    void compact() {
        if (!dirty_) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        dirty_ = false;
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
    bool dirty_ = false;
    std::uint64_t next_token_ = 0;
};

}  // namespace engine
