#include "game/combat/spawning/enemy_spawner.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/kits/shooter/crosshair.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

engine::Ref<EnemySpawner> EnemySpawner::instance;

void EnemySpawner::awake() {
    if (!instance) instance = this;
    if (const int* total = check_.entry(totalEnemy, steps::level(), "totalEnemy")) {
        totalEnemies = *total;
        has_total_ = true;
    }
    engine::log_info(std::to_string(totalEnemies));
}

void EnemySpawner::on_enable() { Enemy_Controller::enemyDeath.add(this, &EnemySpawner::ReSwaping); }

void EnemySpawner::on_disable() { Enemy_Controller::enemyDeath.remove(this, &EnemySpawner::ReSwaping); }

void EnemySpawner::start() {
    steps::set_active(enemiesObject, false);
    int layout = 0;
    if (!combat::spawning_layout(layout)) return;
    invoke(layout == 1 ? "SpawningTwo" : "Spawning", kOpeningDelay);
}

void EnemySpawner::update() {
    steps::set_text(enemies, "Enemies: " + std::to_string(killedEnemies) + " / " + std::to_string(totalEnemies));
    // At or past the total: two kills in one frame (a blast) must not step
    // over the one count that wins. A request every such frame; completion
    // itself happens once per level.
    if (has_total_ && killedEnemies >= totalEnemies) invoke("MissionCompleted", kCompletionDelay);
    if (CheckPlayerPos()) OnTheEnemiesNow();
}

bool EnemySpawner::CheckPlayerPos() { return combat::player_below(world(), kWakeHeight); }

void EnemySpawner::OnTheEnemiesNow() { combat::activate_all(enemyList); }

void EnemySpawner::Spawning() { opening_wave(); }
// The second layout differs only in where the director puts the player.
void EnemySpawner::SpawningTwo() { opening_wave(); }

void EnemySpawner::opening_wave() {
    const int level = steps::level();
    struct Kind {
        const std::vector<int>* counts;
        const char* counts_name;
    };
    // In the order of enemyTemplates.
    const Kind kinds[] = {{&mainFaceRhino, "mainFaceRhino"}, {&rhinoRobot, "rhinoRobot"}, {&smartRobot, "smartRobot"},
                          {&mech3, "mech3"},                 {&dog, "dog"},               {&crocodile, "crocodile"}};
    for (int t = 0; t < 6; ++t) {
        const Kind& k = kinds[t];
        const int* count = check_.entry(*k.counts, level, k.counts_name);
        if (!count || *count <= 0) continue;
        const TemplateRef* tmpl = check_.entry(enemyTemplates, t, "enemyTemplates");
        if (!tmpl) continue;
        for (int i = 0; i < *count; ++i) spawn_one(*tmpl);
    }
}

void EnemySpawner::spawn_one(const TemplateRef& tmpl) {
    engine::GameObject* e =
        combat::spawn_at_random_point(world(), tmpl, spawnPoints, currentSpawnPoints, check_, "spawnPoints");
    if (!e) return;
    enemyList.emplace_back(e);
    // Only what really appeared: the level's kills must be able to reach
    // the total.
    totalEnemiesSpawned += 1;
}

void EnemySpawner::ReSwaping(int id) {
    IDD = id;
    start_sequence(Respawning(), "Respawning");
}

engine::Sequence EnemySpawner::Respawning() {
    co_await engine::seconds(kRespawnDelay);
    int layout = 0;
    if (!combat::spawning_layout(layout)) co_return;
    const int* total = check_.entry(totalEnemy, steps::level(), "totalEnemy");
    // At or past: an opening wave larger than the total must not turn every
    // death into a replacement for the rest of the level.
    if (!total || totalEnemiesSpawned >= *total) co_return;
    // The kind of the latest death, whichever enemy this wait began for.
    if (const TemplateRef* tmpl = replacement_for(IDD)) spawn_one(*tmpl);
}

const EnemySpawner::TemplateRef* EnemySpawner::replacement_for(int id) {
    int t = -1;
    switch (id) {
        case 5: t = 3; break;   // mech
        case 6: t = 5; break;   // crocodile
        case 7: t = 4; break;   // dog
        case 8: t = 1; break;   // rhino robot
        case 9: t = 0; break;   // main rhino
        case 10: t = 2; break;  // smart robot
        default: return nullptr;
    }
    return check_.entry(enemyTemplates, t, "enemyTemplates");
}

void EnemySpawner::MissionCompleted() {
    steps::set_game_started(false);
    mycontroller* d = mycontroller::instance.get();
    if (!d) return;
    if (d->crosshair) d->crosshair->set_enabled(false);
    d->LevelCompleted();
}

void EnemySpawner::reflect(engine::TypeBuilder<EnemySpawner>& t) {
    t.field("totalEnemy", &EnemySpawner::totalEnemy);
    t.field("mainFaceRhino", &EnemySpawner::mainFaceRhino);
    t.field("rhinoRobot", &EnemySpawner::rhinoRobot);
    t.field("smartRobot", &EnemySpawner::smartRobot);
    t.field("mech3", &EnemySpawner::mech3);
    t.field("dog", &EnemySpawner::dog);
    t.field("crocodile", &EnemySpawner::crocodile);
    t.field("enemyTemplates", &EnemySpawner::enemyTemplates);
    t.field("spawnPoints", &EnemySpawner::spawnPoints);
    t.field("enemies", &EnemySpawner::enemies);
    t.field("enemiesObject", &EnemySpawner::enemiesObject);

    t.field("totalEnemies", &EnemySpawner::totalEnemies);
    t.field("killedEnemies", &EnemySpawner::killedEnemies);
    t.field("totalEnemiesSpawned", &EnemySpawner::totalEnemiesSpawned);
    t.field("currentSpawnPoints", &EnemySpawner::currentSpawnPoints);
    t.field("enemyList", &EnemySpawner::enemyList);
    t.field("IDD", &EnemySpawner::IDD);

    t.op("ReSwaping", &EnemySpawner::ReSwaping);
    t.op("Spawning", &EnemySpawner::Spawning);
    t.op("SpawningTwo", &EnemySpawner::SpawningTwo);
    t.op("MissionCompleted", &EnemySpawner::MissionCompleted);
    t.op("CheckPlayerPos", &EnemySpawner::CheckPlayerPos);
    t.op("OnTheEnemiesNow", &EnemySpawner::OnTheEnemiesNow);
    t.sequence("Respawning", &EnemySpawner::Respawning);
    t.static_ref("instance", &EnemySpawner::instance);
}

}  // namespace game
