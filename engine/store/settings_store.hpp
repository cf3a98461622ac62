#pragma once
// The settings store: integer, float and string keys that survive the process.
// Reads are served from memory; a write is durable (committed to SQLite in WAL
// mode) when the call returns, so killing the process never loses an
// acknowledged write.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Raised for problems the store cannot recover from by itself (an unwritable
// data folder, a database that cannot be opened even after starting fresh).
// The message names the file and what went wrong.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when another running copy of the game holds the same database: two
// processes on one store would each keep their own view and overwrite each
// other's progress, so the second one is refused instead.
class StoreInUse : public StoreError {
public:
    using StoreError::StoreError;
};

class SettingsStore {
public:
    enum class Kind : std::uint8_t { Int = 0, Float = 1, String = 2 };

    // Opens (creating if needed) the database at `file`. The folder is created
    // when missing. A corrupt or unreadable database is moved aside to
    // "<file>.corrupt-<timestamp>" and a fresh one is started; the move is
    // reported through `notices()`. Throws StoreError when the folder cannot be
    // created or written, StoreInUse while another process has the file open
    // (the store holds an exclusive lock on "<file>.lock" for its lifetime).
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    // A store that lives only in memory (nothing touches the disk).
    static std::unique_ptr<SettingsStore> open_in_memory();

    // The player's database: $XDG_DATA_HOME/mechcity/settings.db, falling back
    // to ~/.local/share/mechcity/settings.db.
    static std::filesystem::path default_path();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key holds one value of one kind; writing another kind replaces it.
    // Reading a key of another kind (or an unwritten key) gives the default.
    [[nodiscard]] bool has_key(std::string_view key) const;
    [[nodiscard]] std::int32_t get_int(std::string_view key, std::int32_t def = 0) const;
    [[nodiscard]] float get_float(std::string_view key, float def = 0.0f) const;
    [[nodiscard]] std::string get_string(std::string_view key, std::string_view def = {}) const;
    [[nodiscard]] std::optional<Kind> kind_of(std::string_view key) const;

    // Durable when they return. Throws StoreError when the write fails (disk
    // full, file removed, read-only); the in-memory value is left unchanged
    // then. Under stop_saving_on_failure they do not throw (see there).
    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);
    void delete_key(std::string_view key);
    void delete_all();

    // For the programs that play: a game must keep playing when its store
    // stops taking writes, and must not rewrite a file it can no longer trust
    // to take them. From the call on, the first write that fails is handed
    // to `on_stop` (its text names the file, the key and the reason) instead
    // of being thrown, and the store stops saving: it never touches the file
    // again in this run, so the file holds exactly the writes acknowledged
    // before (as after a kill), and this write and every later one are kept
    // in memory only, so play reads back what it wrote. `on_stop` runs once.
    void stop_saving_on_failure(std::function<void(const StoreError&)> on_stop);
    // False once a write failed under stop_saving_on_failure.
    [[nodiscard]] bool saving() const;
    // Why saving stopped (the failed write's text); empty while saving.
    [[nodiscard]] const std::string& stop_reason() const;
    // Makes the database refuse every later write as a read-only file does;
    // for tests and the console, which show what the game does then.
    void refuse_writes();
    // The same after the next `writes` write statements are taken: a disk
    // that fills in the middle of a run of writes.
    void refuse_writes_after(int writes);

    // Runs `writes` (this store's set_* and delete_* calls) as one
    // transaction, for facts that only make sense together (a price paid and
    // the item it bought): the file takes all of them or none. When it
    // cannot, every value is put back as it was and StoreError is thrown;
    // under stop_saving_on_failure saving stops instead, the file keeps none
    // of them and this run keeps all of them, as for a single write. The
    // observer hears of the keys once they are committed. A call made inside
    // another joins it.
    void write_together(const std::function<void()>& writes);

    // Called after each acknowledged write or delete, with its key ("" after
    // delete_all): a write is durable by the time the observer hears of it.
    // For tools that must know what was acknowledged (the kill campaign's
    // journal); at most one observer.
    void set_write_observer(std::function<void(std::string_view key)> observer);

    // Every key currently held, sorted.
    [[nodiscard]] std::vector<std::string> keys() const;
    // Messages about recoveries made while opening (a corrupt file moved aside).
    [[nodiscard]] const std::vector<std::string>& notices() const;
    [[nodiscard]] const std::filesystem::path& path() const;

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
