#pragma once
// A journal of acknowledged store writes, one line each, appended with a
// single write(2) as soon as the store returns. After the process is killed,
// the journal says what the game was promised and the database must still
// hold it: the kill campaign (tools/kill_campaign) compares the two.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/settings_store.hpp"

namespace engine {

class StoreJournal {
public:
    // Appends to `file` (created when missing) every write `store` acknowledges
    // from now on. Throws StoreError when the file cannot be opened.
    static std::unique_ptr<StoreJournal> attach(SettingsStore& store, const std::filesystem::path& file);
    ~StoreJournal();
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    // A key's last acknowledged value; nullopt when it was deleted.
    using Value = std::optional<std::variant<std::int32_t, float, std::string>>;
    struct Contents {
        std::map<std::string, Value> last;  // by key
        std::size_t lines = 0;
        bool torn_tail = false;  // a last line cut short by the kill
    };
    // Reads a journal. A malformed line (not a torn last one) is an error,
    // returned with its line number.
    static std::optional<Contents> read(const std::filesystem::path& file, std::string& error);
    // The same from a journal's text; `file` names it in errors.
    static std::optional<Contents> parse(const std::string& text, const std::string& file, std::string& error);

    // What of the journal the store does not hold: one text per key whose
    // stored value differs from its last acknowledged one.
    static std::vector<std::string> differences(const Contents& journal, const SettingsStore& store);

private:
    StoreJournal(SettingsStore& store, int fd);
    SettingsStore& store_;
    int fd_;
};

}  // namespace engine
