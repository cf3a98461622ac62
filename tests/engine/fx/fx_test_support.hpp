#pragma once
// Shared by the effect tests: a content folder of its own per test, written
// from strings, and scene loading from text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/fx/fx_types.hpp"

namespace fxtest {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

class FxContent : public ::testing::Test {
protected:
    void SetUp() override {
        register_fx_types();
        root_ = std::filesystem::temp_directory_path() /
                ("mechcity-fx-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Parameterised names hold '/'.
        std::string s = root_.string();
        std::string base = std::filesystem::temp_directory_path().string();
        for (std::size_t i = base.size() + 1; i < s.size(); ++i)
            if (s[i] == '/') s[i] = '_';
        root_ = s;
        std::filesystem::remove_all(root_);
        for (const char* d : {"scenes", "templates", "assets/sprites", "assets/materials"})
            std::filesystem::create_directories(root_ / d);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel, std::ios::binary) << text; }

    // Builds and activates a scene from text; returns the load error (empty on success).
    std::string load(World& w, ContentLibrary& lib, const std::string& text) {
        std::vector<GameObject*> roots;
        std::string err = lib.build_scene_text(w, "test.json", text, roots);
        if (err.empty()) w.activate_built(roots);
        return err;
    }

    std::filesystem::path root_;
};

inline void run_frames(World& w, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) w.step(dt);
}

}  // namespace fxtest
