/*
 * Records the writes a settings store has acknowledged in an append-only text log, and later
 * checks a store against that log. While a journal is attached it is the store's write observer:
 * each notification reads the key's current value back from the store and appends one line.
 * Reading the log replays its lines in order into the last value known for each key, and the
 * comparison lists the keys where the store holds something else. The journal refers to the store
 * and uses it again when destroyed, so the store must outlive it.
 */
#include "engine/store/store_journal.hpp"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

std::string hex(std::string_view s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    // Unsigned bytes keep the shift in range: 0xe9 gives indexes 14 and 9, "e9", where a negative
    // char would index before the table.
    for (unsigned char c : s) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Strict inverse of hex(); empty input yields an empty string. On false, `out` may already hold
// the bytes decoded before the bad pair.
bool unhex(std::string_view s, std::string& out) {
    if (s.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        // The end check catches half-valid pairs: "4g" parses as 4 without an error but stops one
        // character short.
        if (ec != std::errc() || p != s.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

// "i KEY VALUE", "f KEY BITS", "s KEY TEXT", "d KEY", "D": tab-separated,
// keys and texts in hex so any byte survives.
std::string line_for(const SettingsStore& store, std::string_view key) {
    if (key.empty()) return "D\n";
    const auto kind = store.kind_of(key);
    // The observer gets only a key, so a delete is recognised by the key no longer having a kind.
    if (!kind) return "d\t" + hex(key) + "\n";
    switch (*kind) {
        case SettingsStore::Kind::Int: return "i\t" + hex(key) + "\t" + std::to_string(store.get_int(key)) + "\n";
        case SettingsStore::Kind::Float:
            // The bit pattern is written as a decimal integer, so 1.0f becomes 1065353216 and no
            // rounding occurs.
            return "f\t" + hex(key) + "\t" + std::to_string(std::bit_cast<std::uint32_t>(store.get_float(key))) + "\n";
        case SettingsStore::Kind::String: return "s\t" + hex(key) + "\t" + hex(store.get_string(key)) + "\n";
    }
    return {};
}

// Empty fields are kept and even an empty line yields one part, so parts[0] always exists. The
// views point into the caller's buffer.
std::vector<std::string_view> split_tabs(std::string_view s) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t tab = s.find('\t', start);
        parts.push_back(s.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

// The whole field must be consumed: "12x", an empty field and an out-of-range value all fail.
template <class T>
bool number(std::string_view s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string describe(const StoreJournal::Value& v) {
    if (!v) return "(deleted)";
    if (const auto* i = std::get_if<std::int32_t>(&*v)) return "int " + std::to_string(*i);
    // Six decimals are for reading only; floats with different bits can print the same text.
    if (const auto* f = std::get_if<float>(&*v)) return "float " + std::to_string(*f);
    return "string \"" + std::get<std::string>(*v) + "\"";
}

StoreJournal::Value stored(const SettingsStore& store, const std::string& key) {
    // The kind is checked first because the getters answer a missing key with a default, which
    // would look like a real value.
    const auto kind = store.kind_of(key);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case SettingsStore::Kind::Int: return store.get_int(key);
        case SettingsStore::Kind::Float: return store.get_float(key);
        case SettingsStore::Kind::String: return store.get_string(key);
    }
    return std::nullopt;
}

bool same(const StoreJournal::Value& a, const StoreJournal::Value& b) {
    if (!a || !b) return !a && !b;
    // Must come before the float comparison, where std::get would throw if `b` held another type.
    if (a->index() != b->index()) return false;
    // Floats by their bits: NaN and -0.0 must come back exactly.
    if (const auto* fa = std::get_if<float>(&*a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(*b));
    return *a == *b;
}

}  // namespace

std::unique_ptr<StoreJournal> StoreJournal::attach(SettingsStore& store, const std::filesystem::path& file) {
    // O_APPEND keeps the lines of an existing journal and adds after them.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw StoreError("store journal '" + file.string() + "': cannot open: " + std::strerror(errno));
    return std::unique_ptr<StoreJournal>(new StoreJournal(store, fd));
}

StoreJournal::StoreJournal(SettingsStore& store, int fd) : store_(store), fd_(fd) {
    store_.set_write_observer([this](std::string_view key) {
        const std::string line = line_for(store_, key);
        // One write per line: a kill leaves whole lines and at most one torn tail.
        [[maybe_unused]] const auto n = ::write(fd_, line.data(), line.size());
    });
}

StoreJournal::~StoreJournal() {
    // Detached before the descriptor closes, since the callback captures `this` and would
    // otherwise run on a destroyed journal.
    store_.set_write_observer(nullptr);
    ::close(fd_);
}

std::optional<StoreJournal::Contents> StoreJournal::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot read";
        return std::nullopt;
    }
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(all, file.string(), error);
}

// A malformed complete line fails the whole parse, while an unterminated last line only sets
// torn_tail and isn't counted.
std::optional<StoreJournal::Contents> StoreJournal::parse(const std::string& all, const std::string& file,
                                                          std::string& error) {
    Contents c;
    std::size_t start = 0;
    while (start < all.size()) {
        const std::size_t nl = all.find('\n', start);
        if (nl == std::string::npos) {
            c.torn_tail = true;  // the kill came mid-line: that write was never acknowledged
            break;
        }
        const std::string_view line(all.data() + start, nl - start);
        start = nl + 1;
        ++c.lines;
        const auto bad = [&](const char* why) {
            error = file + ":" + std::to_string(c.lines) + ": " + why;
            return std::nullopt;
        };
        const auto parts = split_tabs(line);
        if (parts[0] == "D" && parts.size() == 1) {
            // Keys stay in the map marked as deleted instead of being erased, so differences()
            // still checks that the store dropped them.
            for (auto& [k, v] : c.last) v = std::nullopt;
            continue;
        }
        std::string key;
        if (parts.size() < 2 || !unhex(parts[1], key) || key.empty()) return bad("no key");
        if (parts[0] == "d" && parts.size() == 2) {
            c.last[key] = std::nullopt;
        } else if (parts[0] == "i" && parts.size() == 3) {
            std::int32_t v = 0;
            if (!number(parts[2], v)) return bad("not an int");
            c.last[key] = v;
        } else if (parts[0] == "f" && parts.size() == 3) {
            std::uint32_t bits = 0;
            if (!number(parts[2], bits)) return bad("not float bits");
            c.last[key] = std::bit_cast<float>(bits);
        } else if (parts[0] == "s" && parts.size() == 3) {
            std::string text;
            if (!unhex(parts[2], text)) return bad("not a hex string");
            c.last[key] = std::move(text);
        } else {
            return bad("unknown entry");
        }
    }
    return c;
}

// Only keys named in the journal are compared; an extra key in the store isn't reported. An empty
// result means all of them match.
std::vector<std::string> StoreJournal::differences(const Contents& journal, const SettingsStore& store) {
    std::vector<std::string> out;
    for (const auto& [key, want] : journal.last) {
        const Value got = stored(store, key);
        if (!same(got, want)) out.push_back("'" + key + "': acknowledged " + describe(want) + ", stored " + describe(got));
    }
    return out;
}

}  // namespace engine
