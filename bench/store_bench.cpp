// Settings store speed, next to baselines measured in the same run: a plain
// hash-map lookup for reads and a bare SQLite UPSERT for durable writes.
// Targets: a read of an existing key within 1 us, a durable write within
// 100 us at the median (see the p50_us counter).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/store/settings_store.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 200;

std::string key_name(int i) { return "setting_" + std::to_string(i); }

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (fs::temp_directory_path() / "mechcity-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    [[nodiscard]] fs::path file() const { return path_ / "settings.db"; }

private:
    fs::path path_;
};

// Times each call on its own, so the median and the tail are reported and not
// just the mean (a WAL checkpoint now and then costs far more than a commit).
class Latencies {
public:
    template <class F>
    void time(F&& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        samples_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        const auto at = [&](double q) { return samples_[static_cast<std::size_t>(q * (samples_.size() - 1))]; };
        state.counters["p50_us"] = at(0.50);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = samples_.back();
    }

private:
    std::vector<double> samples_;
};

void BM_StoreRead_Ours(benchmark::State& state) {
    ScratchDir dir;
    auto store = engine::SettingsStore::open(dir.file());
    for (int i = 0; i < kKeys; ++i) store->set_int(key_name(i), i);
    const std::string key = key_name(kKeys / 2);
    for (auto _ : state) benchmark::DoNotOptimize(store->get_int(key));
}
BENCHMARK(BM_StoreRead_Ours);

void BM_StoreRead_Baseline(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kKeys; ++i) map.emplace(key_name(i), i);
    const std::string key = key_name(kKeys / 2);
    for (auto _ : state) {
        const auto it = map.find(key);
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
    }
}
BENCHMARK(BM_StoreRead_Baseline);

void BM_StoreWrite_Ours(benchmark::State& state) {
    ScratchDir dir;
    auto store = engine::SettingsStore::open(dir.file());
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(key_name(i));
    Latencies latencies;
    std::int32_t n = 0;
    for (auto _ : state) {
        latencies.time([&] { store->set_int(keys[static_cast<std::size_t>(n) % keys.size()], n); });
        ++n;
    }
    latencies.report(state);
}
BENCHMARK(BM_StoreWrite_Ours)->UseRealTime();

// The least any durable SQLite write can cost here: WAL, synchronous=NORMAL,
// one prepared UPSERT per commit, nothing else.
void BM_StoreWrite_Baseline(benchmark::State& state) {
    ScratchDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open(dir.file().c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv (key, value) VALUES (?1, ?2)"
                       " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(key_name(i));
    Latencies latencies;
    int n = 0;
    bool failed = false;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(n) % keys.size()];
        latencies.time([&] {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, n);
            failed = sqlite3_step(upsert) != SQLITE_DONE;
            sqlite3_reset(upsert);
        });
        if (failed) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        ++n;
    }
    latencies.report(state);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_StoreWrite_Baseline)->UseRealTime();

}  // namespace
