/*
 * Builds a live world out of scene text, so that a test can work on real objects and components.
 * The constructor registers the types, builds the scene and activates its roots only if building
 * gave no error. Check error() first, then fetch components by path with get(), which throws when
 * the object or component is not there.
 */
#pragma once
// A world built from a scene written inline, with the engine's and the
// fixture's types registered, for tests that need real UI objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/engine_types.hpp"
#include "engine/reflect/registry.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace frontend_test {

struct Registered {
    Registered() {
        engine::register_engine_types();
        fixture::register_fixture_types();
    }
};

class SceneText {
public:
    explicit SceneText(const std::string& scene) : lib_("/nonexistent/mechcity-frontend-content") {
        std::vector<engine::GameObject*> roots;
        error_ = lib_.build_scene_text(world, "test.json", scene, roots);
        if (error_.empty()) world.activate_built(roots);
    }
    [[nodiscard]] const std::string& error() const { return error_; }
    template <class T>
    T& get(const std::string& path) {
        engine::GameObject* g = world.find_path(path);
        if (!g) throw std::runtime_error("no object " + path);
        T* c = g->get_component<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

private:
    // Members are initialised in the order they are declared, so the types are registered before
    // the library and the world exist.
    Registered registered_;
    engine::ContentLibrary lib_;
    std::string error_;

public:
    engine::World world;
};

}  // namespace frontend_test
