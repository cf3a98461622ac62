#include "game/menus/loading_scene.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"

namespace game {

void loadingScene::on_enable() {
    if (name.empty()) return;
    start_sequence(LoadScene(), "LoadScene");
}

void loadingScene::on_disable() { stop_sequence("LoadScene"); }

engine::Sequence loadingScene::LoadScene() {
    auto load = world().load_scene_async(name);
    show(load->progress());
    while (!load->is_done()) {
        co_await engine::next_frame();
        show(load->progress());
    }
    // Only a failed load gets here: a good one has replaced this scene. The
    // world has logged why; the panel goes so the menu can be used again.
    if (!load->error().empty()) game_object().set_active(false);
}

void loadingScene::show(float progress) {
    if (auto* b = bar.get()) b->set_normalized_value(progress);
}

void loadingScene::reflect(engine::TypeBuilder<loadingScene>& t) {
    t.field("name", &loadingScene::name);
    t.field("bar", &loadingScene::bar);
    t.sequence("LoadScene", &loadingScene::LoadScene);
}

}  // namespace game
