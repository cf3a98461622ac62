#include "tests/fuzz/harnesses.hpp"

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/sim/compare.hpp"
#include "app/sim/console.hpp"
#include "engine/anim/animation_asset_loader.hpp"
#include "engine/audio/audio_clip_loader.hpp"
#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/data/sprite_file.hpp"
#include "engine/engine_types.hpp"
#include "engine/fx/material_file.hpp"
#include "engine/fx/mesh_file.hpp"
#include "engine/kits/kits.hpp"
#include "engine/services/build_config.hpp"
#include "engine/store/store_journal.hpp"
#include "tests/fixtures/types/fixture_types.hpp"
#include "tools/gen_gameplay/csv.hpp"
#include "tools/gen_gameplay/texts.hpp"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

fs::path fixture_content() { return fs::path(MECHCITY_FIXTURE_DIR) / "content"; }

// Parsed once: the library caches the prefabs and templates the inputs name.
engine::ContentLibrary& library() {
    static engine::ContentLibrary lib(fixture_content());
    return lib;
}

// A loader's failure must say which file it was reading: an error that names
// nothing is a finding too.
void expect_named(const std::string& error, const std::string& file) {
    if (!error.empty() && error.find(file) == std::string::npos) std::abort();
}

void build_scene(std::string_view data) {
    // A fresh world per input: a failed load must leave it empty, a good one
    // runs a frame, so a scene the loader took half-built shows here.
    engine::World world;
    std::vector<engine::GameObject*> roots;
    const std::string err = library().build_scene_text(world, "fuzz.json", std::string(data), roots);
    if (err.empty()) {
        world.activate_built(roots);
        world.step(1.0 / 60);
    } else {
        expect_named(err, "fuzz.json");
        if (world.object_count() != 0) std::abort();
    }
}

}  // namespace

void init() {
    engine::register_engine_types();
    engine::register_kit_types();
    fixture::register_fixture_types();
}

void fuzz_scene(std::string_view data) { build_scene(data); }

void fuzz_prefab_instance(std::string_view data) { build_scene(data); }

void fuzz_material(std::string_view data) {
    engine::MaterialDesc m;
    std::string err;
    if (!engine::parse_material("fuzz.json", std::string(data), m, err)) expect_named(err, "fuzz.json");
}

void fuzz_mesh(std::string_view data) {
    engine::Mesh m;
    std::string err;
    if (!engine::parse_mesh("fuzz.json", std::string(data), m, err)) expect_named(err, "fuzz.json");
}

void fuzz_sprite_meta(std::string_view data) {
    engine::SpriteBorder b;
    std::string err;
    if (!engine::parse_sprite_meta("fuzz.json", std::string(data), b, err)) expect_named(err, "fuzz.json");
}

void fuzz_animation(std::string_view data) {
    // A controller's states name clips: they come from the fixture's own.
    const fs::path dir = fixture_content() / "assets" / "animations";
    engine::AnimationAssetLookup lookup = [&](const std::string& name, std::string& error) {
        const fs::path file = dir / (name + ".json");
        if (name.find('/') != std::string::npos || !fs::is_regular_file(file)) {
            error = "no animation " + name;
            return std::shared_ptr<const engine::Asset>();
        }
        return engine::load_animation_asset(name, file, nullptr, error);
    };
    std::string err;
    if (!engine::parse_animation_asset("Fuzz", "fuzz.json", std::string(data), lookup, err))
        expect_named(err, "fuzz.json");
}

void fuzz_generated_sound(std::string_view data) {
    std::string err;
    if (!engine::parse_generated_clip("fuzz", "fuzz.json", std::string(data), err)) expect_named(err, "fuzz.json");
}

void fuzz_build_config(std::string_view data) {
    try {
        (void)engine::parse_build_config(std::string(data), "build_config.json");
    } catch (const engine::ConfigError& e) {
        expect_named(e.what(), "build_config.json");
    }
}

// Typed reads: one a cell, the kind turning with the row, so each column of
// the first seven rows meets every kind once. A refused read throws, which
// under the sanitizers costs more than parsing the whole input: every kind
// on every cell of every row held the fuzzer to about 700 inputs a second on
// the content's tables. Later rows run the same reads on other text, which
// the fuzzer reaches by mutating the first ones.
constexpr std::size_t kCsvReadKinds = 7;

void read_cell(const gen::csv::Row& row, const std::string& c, std::size_t kind) {
    try {
        switch (kind) {
            case 0: (void)row.whole(c, -1000, 1000); break;
            case 1: (void)row.number(c, -1e6, 1e6); break;
            case 2: (void)row.text(c); break;
            case 3: (void)row.choice(c, {"a", "b"}); break;
            case 4: (void)row.flag(c); break;
            case 5: (void)row.color(c); break;
            default: (void)row.vec3(c, -100, 100); break;
        }
    } catch (const gen::csv::Error& e) {
        expect_named(e.what(), "fuzz.csv");
    }
    (void)row.empty(c);
}

void fuzz_csv(std::string_view data) {
    // The columns a reader expects are its header's own, so the rows get read
    // too; a typed read of a cell either gives a value or fails naming it.
    std::vector<std::string> columns;
    const std::string_view head = data.substr(0, data.find('\n'));
    std::size_t start = 0;
    while (start <= head.size()) {
        std::size_t comma = head.find(',', start);
        if (comma == std::string_view::npos) comma = head.size();
        std::string col(head.substr(start, comma - start));
        if (!col.empty() && col.back() == '\r') col.pop_back();
        columns.push_back(std::move(col));
        start = comma + 1;
    }
    try {
        const auto table = gen::csv::Table::parse(data, "fuzz.csv", columns);
        std::size_t r = 0;
        for (const auto& row : table.rows()) {
            if (r == kCsvReadKinds) break;
            for (std::size_t i = 0; i < columns.size(); ++i) read_cell(row, columns[i], (r + i) % kCsvReadKinds);
            ++r;
        }
        try {
            table.expect_numbered(columns.front());
        } catch (const gen::csv::Error& e) {
            expect_named(e.what(), "fuzz.csv");
        }
    } catch (const gen::csv::Error& e) {
        expect_named(e.what(), "fuzz.csv");
    }
}

void fuzz_texts(std::string_view data) {
    try {
        const auto texts = gen::Texts::parse(std::string(data), "texts.json");
        texts.expect_all_used();  // every key unread here: refused, naming it
    } catch (const gen::csv::Error& e) {
        expect_named(e.what(), "texts.json");
    }
}

void fuzz_console_script(std::string_view data) {
    // One console for every input: each opens a store and loads the content,
    // far slower than what is under test. Only reading is fuzzed (splitting
    // lines into words, literals, expressions), never commands that run the game.
    static std::ostringstream sink;
    static sim::Console console(sim::Options{.content = fixture_content()}, sink);
    std::istringstream in{std::string(data)};
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> words;
        try {
            words = sim::tokenize(line);
        } catch (const sim::Console::Error&) {
            continue;
        }
        for (const auto& w : words) {
            (void)sim::unquote(w);
            (void)sim::parse_op(w);
            engine::Value v;
            if (console.parse_literal(w, v)) {
                (void)sim::shown(v);
                (void)sim::matches(v, v);
            }
            sim::Place p;
            std::string err;
            if (console.eval(w, p, err)) (void)sim::shown(p.value);
        }
        sink.str("");
    }
}

void fuzz_store_journal(std::string_view data) {
    std::string err;
    if (!engine::StoreJournal::parse(std::string(data), "fuzz.journal", err)) expect_named(err, "fuzz.journal");
}

const std::vector<Harness>& harnesses() {
    static const std::vector<Harness> all = {
        {"scene", fuzz_scene},
        {"prefab_instance", fuzz_prefab_instance},
        {"material", fuzz_material},
        {"mesh", fuzz_mesh},
        {"sprite_meta", fuzz_sprite_meta},
        {"animation", fuzz_animation},
        {"generated_sound", fuzz_generated_sound},
        {"build_config", fuzz_build_config},
        {"csv", fuzz_csv},
        {"texts", fuzz_texts},
        {"console_script", fuzz_console_script},
        {"store_journal", fuzz_store_journal},
    };
    return all;
}

}  // namespace fuzz
