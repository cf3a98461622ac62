// Mutated scene files must fail cleanly (or load), never crash. Runs under the
// sanitizers of the debug build. Inputs that once broke the loader are kept
// in tests/fixtures/fuzz_corpus/ and replayed here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/random.hpp"
#include "engine/data/content.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace {

namespace fs = std::filesystem;
using namespace engine;

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One load in a fresh world: the result must be a success or an error that
// names the file; and the world must run on afterwards. Returns the error.
std::string load_once(ContentLibrary& lib, const std::string& text) {
    World w;
    std::vector<GameObject*> roots;
    std::string err = lib.build_scene_text(w, "fuzz.json", text, roots);
    if (err.empty()) {
        w.activate_built(roots);
        w.step(1.0 / 60);
    } else {
        EXPECT_EQ(err.rfind("fuzz.json", 0), 0u) << err;
        EXPECT_EQ(w.object_count(), 0u) << "a failed load left objects behind: " << err;
    }
    return err;
}

const char* kTokens[] = {"{", "}", "[", "]", ",", ":", "\"", "null", "true", "-1", "1e309", "0.5",
                         "\"#target\"", "\"/\"", "\"..\"", "\"type\"", "\"fields\"", "\"children\"", "\"Probe\"",
                         "\"Button\"", "\"on_click\"", "\"other\"", "\"crew\"", "\"\\u0000\"", "{\"name\":\"X\"}",
                         "[[[[[[[[", "\"#\"", "\".\"", "2147483648", "-2147483649"};

std::string mutate(const std::string& src, Random& rng) {
    std::string s = src;
    int edits = 1 + rng.index(4);
    for (int e = 0; e < edits && !s.empty(); ++e) {
        std::size_t at = static_cast<std::size_t>(rng.index(static_cast<int>(s.size())));
        switch (rng.index(6)) {
            case 0: s[at] = static_cast<char>(rng.index(256)); break;
            case 1: s.erase(at, static_cast<std::size_t>(1 + rng.index(16))); break;
            case 2: s.insert(at, kTokens[rng.index(static_cast<int>(std::size(kTokens)))]); break;
            case 3: s.resize(at); break;
            case 4: {
                std::size_t len = static_cast<std::size_t>(1 + rng.index(40));
                s.insert(at, s.substr(at, len));
                break;
            }
            case 5: {
                // Swap two quoted strings' places: turns names into values.
                std::size_t q = s.find('"', at);
                if (q != std::string::npos) s.insert(q, "\"" + std::to_string(rng.index(100)) + "\",");
                break;
            }
        }
    }
    return s;
}

TEST(SceneFuzz, MutatedFixtureScenesFailCleanly) {
    fixture::register_fixture_types();
    fs::path fixtures = MECHCITY_FIXTURE_DIR;
    ContentLibrary lib(fixtures / "content");
    std::vector<std::string> seeds;
    for (auto& e : fs::directory_iterator(fixtures / "content" / "scenes")) seeds.push_back(read(e.path()));
    ASSERT_FALSE(seeds.empty());
    // MECHCITY_FUZZ_ROUNDS (and MECHCITY_FUZZ_SEED) run a longer hunt by hand.
    int rounds = 1500;
    std::uint64_t seed_value = 20261223;
    if (const char* r = std::getenv("MECHCITY_FUZZ_ROUNDS")) rounds = std::atoi(r);
    if (const char* s = std::getenv("MECHCITY_FUZZ_SEED")) seed_value = std::strtoull(s, nullptr, 10);
    Random rng(seed_value);
    int rejected = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::string& seed = seeds[static_cast<std::size_t>(i) % seeds.size()];
        std::string input = mutate(seed, rng);
        SCOPED_TRACE("mutation " + std::to_string(i) + ":\n" + input);
        if (!load_once(lib, input).empty()) ++rejected;
        if (HasFailure()) return;
    }
    // Both ways out must be taken: a loader that took every mutation, or
    // mutations that never broke a file, would pass the loop above untested.
    EXPECT_GT(rejected, rounds / 10) << "most mutations break a scene file";
    EXPECT_LT(rejected, rounds) << "some mutations (inserted copies, a changed digit) still load";
}

// Every kept input once broke the loader; each must now be refused with an
// error naming the file and what it got wrong: the field, or the number the
// JSON reader itself cannot hold.
TEST(SceneFuzz, KeptCorpusIsRefusedNamingTheField) {
    fixture::register_fixture_types();
    fs::path fixtures = MECHCITY_FIXTURE_DIR;
    ContentLibrary lib(fixtures / "content");
    const std::map<std::string, std::string> named = {
        {"int_out_of_range.json", "total"},
        {"layer_too_large.json", "layer"},
        {"number_overflow.json", "1e309"},
        {"instance_cycle.json", "Loop"},
        {"nested_instance_bad_overrides.json", "overrides"},
        {"override_into_nested_instance.json", "Probe[4]"},
        {"override_malformed.json", "override"},
    };
    std::size_t seen = 0;
    for (auto& e : fs::directory_iterator(fixtures / "fuzz_corpus")) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().filename().string();
        SCOPED_TRACE(name);
        auto wanted = named.find(name);
        ASSERT_NE(wanted, named.end()) << "a kept input needs what its error must name";
        ++seen;
        std::string err = load_once(lib, read(e.path()));
        EXPECT_NE(err, "") << "accepted";
        EXPECT_NE(err.find(wanted->second), std::string::npos) << err;
    }
    EXPECT_EQ(seen, named.size()) << "a kept input is missing";
}

}  // namespace
