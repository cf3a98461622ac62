#pragma once
// One entry per loader a player or designer can feed a file to. Each takes
// any bytes and must return normally: a bad input is refused by the loader's
// own error path. A crash, a sanitizer report or an exception the loader does
// not document is a finding. Shared by the libFuzzer mains (tests/fuzz/*_fuzzer.cpp)
// and the corpus replay in the unit tests.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Registers every type the fixture content names; call once before a harness.
void init();

void fuzz_scene(std::string_view data);            // scene and template files
void fuzz_prefab_instance(std::string_view data);  // scenes placing prefab instances
void fuzz_material(std::string_view data);
void fuzz_mesh(std::string_view data);
void fuzz_sprite_meta(std::string_view data);
void fuzz_animation(std::string_view data);
void fuzz_generated_sound(std::string_view data);
void fuzz_build_config(std::string_view data);
void fuzz_csv(std::string_view data);
void fuzz_texts(std::string_view data);  // the designer's texts (briefings, HUD)
void fuzz_console_script(std::string_view data);
void fuzz_store_journal(std::string_view data);

struct Harness {
    const char* name;  // also its corpus folder under tests/fixtures/fuzz_corpus/
    void (*run)(std::string_view);
};
const std::vector<Harness>& harnesses();

}  // namespace fuzz
