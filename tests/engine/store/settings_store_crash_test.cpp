// Kills a writer process at random moments and checks that every write it had
// acknowledged is still there, intact, when the store is opened again.
#include "engine/store/settings_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/engine/store/store_test_support.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Kind = SettingsStore::Kind;

constexpr int kRounds = 30;
// Rounds share a database in groups, so kills also land on files holding
// earlier rounds' data, while opening (which reads everything) stays quick.
constexpr int kRoundsPerFile = 10;
constexpr int kKeysPerRound = 2000;
// Far enough to span several WAL checkpoints in one round.
constexpr int kLatestKill = 1200;

std::string key_for(int round, int i) { return store_test::numbered("r", round) + store_test::numbered("/k", i); }

// What the writer means to store under key (round, i): every kind, strings
// of many lengths, now and then one long enough to need overflow pages.
Kind kind_for(int round, int i) { return static_cast<Kind>((round + i) % 3); }
std::int32_t int_for(int round, int i) { return (i % 2 ? -1 : 1) * (round * 100'000 + i); }
float float_for(int round, int i) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(round * 2'654'435'761u + i * 40'503u));
}
std::string string_for(int round, int i) {
    const std::size_t length = i % 97 == 0 ? 6000 : static_cast<std::size_t>(i % 150);
    return key_for(round, i) + ":" + std::string(length, static_cast<char>('a' + i % 26));
}

void write_intended(SettingsStore& store, int round, int i) {
    const std::string key = key_for(round, i);
    switch (kind_for(round, i)) {
        case Kind::Int: store.set_int(key, int_for(round, i)); break;
        case Kind::Float: store.set_float(key, float_for(round, i)); break;
        case Kind::String: store.set_string(key, string_for(round, i)); break;
    }
}

bool holds_intended(const SettingsStore& store, int round, int i) {
    const std::string key = key_for(round, i);
    if (store.kind_of(key) != kind_for(round, i)) return false;
    switch (kind_for(round, i)) {
        case Kind::Int: return store.get_int(key) == int_for(round, i);
        case Kind::Float:
            return std::bit_cast<std::uint32_t>(store.get_float(key)) ==
                   std::bit_cast<std::uint32_t>(float_for(round, i));
        case Kind::String: return store.get_string(key) == string_for(round, i);
    }
    return false;
}

// Runs in the forked child; never returns into the test framework.
[[noreturn]] void run_writer(const fs::path& file, int round, int ack_fd) {
    int code = 0;
    try {
        auto store = SettingsStore::open(file);
        for (int i = 0; i < kKeysPerRound && code == 0; ++i) {
            write_intended(*store, round, i);
            // Only now is the write acknowledged.
            if (::write(ack_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) code = 3;
        }
    } catch (...) {
        code = 2;
    }
    ::_exit(code);
}

// Reads acknowledgements until `wanted` have arrived or the writer is gone.
void read_acks(int fd, int& acked, int wanted) {
    int index = 0;
    while (acked < wanted) {
        const ssize_t got = ::read(fd, &index, sizeof index);
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof index)) return;
        ASSERT_EQ(index, acked) << "acknowledgements out of order";
        ++acked;
    }
}

// Every acknowledged key holds its value; any other key of the round is
// absent or holds its value too (written, killed before the acknowledgement).
// Returns how many of the round's keys are present.
std::size_t check_round(const SettingsStore& store, int round, int acked) {
    std::size_t present = 0;
    for (int i = 0; i < kKeysPerRound; ++i) {
        const bool has = store.has_key(key_for(round, i));
        present += has ? 1 : 0;
        if (i < acked) {
            EXPECT_TRUE(holds_intended(store, round, i)) << "acknowledged " << key_for(round, i) << " lost";
        } else if (has) {
            EXPECT_TRUE(holds_intended(store, round, i)) << "unacknowledged " << key_for(round, i)
                                                         << " holds garbage";
        }
        if (::testing::Test::HasFailure()) break;
    }
    return present;
}

TEST(SettingsStoreCrash, KillingTheWriterNeverLosesOrCorruptsAnAcknowledgedWrite) {
    store_test::TempDir dir;
    std::mt19937 rng(0x5eed);
    std::vector<int> acked_in_round;
    const auto file_of = [&](int round) {
        return dir / ("settings-" + std::to_string(round / kRoundsPerFile) + ".db");
    };

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path file = file_of(round);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            run_writer(file, round, fds[1]);
        }
        ::close(fds[1]);

        // Some kills land while the writer is still opening (and recovering
        // from the last kill); the rest part-way through its writes.
        const bool early = rng() % 6 == 0;
        const int wait_for = early ? 0 : static_cast<int>(rng() % kLatestKill);
        const auto extra = std::chrono::microseconds(rng() % (early ? 5000 : 1000));
        int acked = 0;
        read_acks(fds[0], acked, wait_for);
        std::this_thread::sleep_for(extra);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        read_acks(fds[0], acked, kKeysPerRound);
        ::close(fds[0]);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the writer failed on its own";
        }
        acked_in_round.push_back(acked);

        // Earlier rounds are checked again at the end: a later kill must not
        // have damaged them either.
        const auto store = SettingsStore::open(file);
        ASSERT_TRUE(store->notices().empty()) << store->notices().front();
        check_round(*store, round, acked);
        if (HasFailure()) return;
    }
    for (int first = 0; first < kRounds; first += kRoundsPerFile) {
        const auto store = SettingsStore::open(file_of(first));
        ASSERT_TRUE(store->notices().empty()) << store->notices().front();
        std::size_t present = 0;
        for (int r = first; r < std::min(kRounds, first + kRoundsPerFile); ++r) {
            SCOPED_TRACE("round " + std::to_string(r) + ", checked again at the end");
            present += check_round(*store, r, acked_in_round[r]);
        }
        EXPECT_EQ(store->keys().size(), present) << "keys nobody wrote";
    }

    std::size_t mid_write_kills = 0;
    for (int a : acked_in_round) mid_write_kills += (a > 0 && a < kKeysPerRound) ? 1 : 0;
    EXPECT_GE(mid_write_kills, static_cast<std::size_t>(kRounds / 2)) << "the kills missed the writes";
}

}  // namespace
}  // namespace engine
