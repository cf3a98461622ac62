/*
 * Turns a scene text into a running world and gives tests direct references to its objects and
 * components. Construction registers the types, builds the objects and activates them only if
 * building reported no error. A test should therefore assert that error() is empty before it looks
 * anything up.
 */
#pragma once
// Shared by the UI tests: a world built from a scene text with the UI and
// fixture types registered, and lookups by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/content.hpp"
#include "engine/ui/ui_types.hpp"
#include "tests/fixtures/types/fixture_types.hpp"

namespace uitest {

using namespace engine;

struct Registered {
    Registered() {
        register_ui_types();
        fixture::register_fixture_types();
    }
};

class UiScene {
public:
    explicit UiScene(const std::string& scene,
                     const std::filesystem::path& content = "/nonexistent/mechcity-ui-content")
        : lib_(content) {
        std::vector<GameObject*> roots;
        error_ = lib_.build_scene_text(world, "ui.json", scene, roots);
        if (error_.empty()) world.activate_built(roots);
    }

    [[nodiscard]] const std::string& error() const { return error_; }

    GameObject& at(const std::string& path) {
        GameObject* g = world.find_path(path);
        if (!g) ADD_FAILURE() << "no object " << path;
        return *g;
    }
    template <class T>
    T& get(const std::string& path) {
        T* c = at(path).get_component<T>();
        if (!c) ADD_FAILURE() << "no such component on " << path;
        return *c;
    }

private:
    // Members are initialised in declaration order, so keep this one first: the types are
    // registered before the library and the world are made. The world comes last and so is
    // destroyed before the library.
    Registered registered_;
    ContentLibrary lib_;
    std::string error_;

public:
    World world;
};

}  // namespace uitest
