/*
 * Spawns enemies in counts by level and replaces the dead ones. start() schedules one of two
 * operations that both lead to opening_wave(); after that an enemyDeath event reaches ReSwaping(),
 * which stores the kind and starts the wait in Respawning(). Both paths go through spawn_one(),
 * which adds to enemyList, and update() wakes that list while the player is low enough. Switching
 * the component off removes its death handler.
 */
#include "game/combat/spawning/rampage_mode_spawner.hpp"

#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "game/combat/enemies/enemy_controller.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

engine::Ref<RampageModeSpawner> RampageModeSpawner::instance;

// Each instance that awakes takes the reference over from the one before.
void RampageModeSpawner::awake() { instance = this; }

void RampageModeSpawner::on_enable() { Enemy_Controller::enemyDeath.add(this, &RampageModeSpawner::ReSwaping); }

void RampageModeSpawner::on_disable() {
    Enemy_Controller::enemyDeath.remove(this, &RampageModeSpawner::ReSwaping);
}

void RampageModeSpawner::start() {
    int layout = 0;
    // Without a layout no opening wave is scheduled; Respawning() makes the same test before it
    // replaces an enemy.
    if (!combat::spawning_layout(layout)) return;
    invoke(layout == 1 ? "SpawningTwo" : "Spawning", kOpeningDelay);
}

void RampageModeSpawner::update() {
    // Repeated in every frame the player is low, so enemies added to the list later are woken too.
    if (CheckPlayerPos()) OnTheEnemiesNow();
}

bool RampageModeSpawner::CheckPlayerPos() { return combat::player_below(world(), kWakeHeight); }

void RampageModeSpawner::OnTheEnemiesNow() { combat::activate_all(enemyList); }

void RampageModeSpawner::Spawning() { opening_wave(); }
// The second layout differs only in where the director puts the player.
void RampageModeSpawner::SpawningTwo() { opening_wave(); }

// A kind whose count is missing, zero or negative for the level is passed over before its template
// is looked up, so a kind the level does not use needs no template.
void RampageModeSpawner::opening_wave() {
    const int level = steps::level();
    // A kind's template: an entry of a template table, or a single template.
    struct Kind {
        const std::vector<int>* counts;
        const char* counts_name;
        const std::vector<TemplateRef>* table;
        const char* table_name;
        int index;
        const TemplateRef* single;
    };
    const Kind kinds[] = {
        {&simpleRobotNo1, "simpleRobotNo1", &simpleRobot, "simpleRobot", 0, nullptr},
        {&simpleRobotNo2, "simpleRobotNo2", &simpleRobot, "simpleRobot", 1, nullptr},
        {&simpleRobotNo3, "simpleRobotNo3", &simpleRobot, "simpleRobot", 2, nullptr},
        {&mechRobot1, "mechRobot1", &mechRobot, "mechRobot", 0, nullptr},
        {&mechRobot2, "mechRobot2", &mechRobot, "mechRobot", 1, nullptr},
        {&mechRobot3, "mechRobot3", &mechRobot, "mechRobot", 2, nullptr},
        {&dogNo, "dogNo", nullptr, nullptr, 0, &dog},
        {&crocodileNo, "crocodileNo", nullptr, nullptr, 0, &crocodile},
    };
    for (const Kind& k : kinds) {
        const int* count = check_.entry(*k.counts, level, k.counts_name);
        if (!count || *count <= 0) continue;
        // The single template has to be tested first: the dog and crocodile rows have a null
        // table, which must not be dereferenced.
        const TemplateRef* tmpl = k.single ? k.single : check_.entry(*k.table, k.index, k.table_name);
        if (!tmpl) continue;
        for (int i = 0; i < *count; ++i) spawn_one(*tmpl);
    }
}

// A spawn that yields nothing adds no entry, so the list gets no null from here.
void RampageModeSpawner::spawn_one(const TemplateRef& tmpl) {
    if (engine::GameObject* e = combat::spawn_at_random_point(world(), tmpl, SpawnPoints, spawnPoint, check_, "SpawnPoints"))
        enemyList.emplace_back(e);
}

void RampageModeSpawner::ReSwaping(int id) {
    // One field serves all the waits: if kind 3 dies and kind 7 dies before that wait ends, the
    // first wait finds 7 and brings back a dog.
    IDD = id;
    start_sequence(Respawning(), "Respawning");
}

engine::Sequence RampageModeSpawner::Respawning() {
    co_await engine::seconds(kRespawnDelay);
    // Asked after the wait, so the answer is that of the moment of respawning, not of the death.
    int layout = 0;
    if (!combat::spawning_layout(layout)) co_return;
    // Exactly the target: the director holds the score there once it is
    // reached, while city destruction, which borrows this spawner, scores
    // past it and still needs its enemies replaced.
    const mycontroller* d = mycontroller::instance.get();
    // With a target of 200, a score of 200 ends it here, while 190 or 210 goes on; a level without
    // a target entry goes on too.
    if (const int* target = check_.entry(d->scores, steps::level(), "scores (the director's)");
        target && d->score == *target)
        co_return;
    // The kind of the latest death, whichever enemy this wait began for.
    if (const TemplateRef* tmpl = replacement_for(IDD)) spawn_one(*tmpl);
}

// These ids do not follow the row order of opening_wave(): there the dog comes before the
// crocodile, here 6 is the crocodile and 7 the dog.
const RampageModeSpawner::TemplateRef* RampageModeSpawner::replacement_for(int id) {
    switch (id) {
        case 0: return check_.entry(simpleRobot, 0, "simpleRobot");
        // Kind 2 comes back as the second simple robot, not the third.
        case 1:
        case 2: return check_.entry(simpleRobot, 1, "simpleRobot");
        case 3: return check_.entry(mechRobot, 0, "mechRobot");
        case 4: return check_.entry(mechRobot, 1, "mechRobot");
        case 5: return check_.entry(mechRobot, 2, "mechRobot");
        case 6: return &crocodile;
        case 7: return &dog;
        // An id outside 0 to 7 gets no replacement, and Respawning() ends without spawning.
        default: return nullptr;
    }
}

void RampageModeSpawner::reflect(engine::TypeBuilder<RampageModeSpawner>& t) {
    t.field("simpleRobotNo1", &RampageModeSpawner::simpleRobotNo1);
    t.field("simpleRobotNo2", &RampageModeSpawner::simpleRobotNo2);
    t.field("simpleRobotNo3", &RampageModeSpawner::simpleRobotNo3);
    t.field("mechRobot1", &RampageModeSpawner::mechRobot1);
    t.field("mechRobot2", &RampageModeSpawner::mechRobot2);
    t.field("mechRobot3", &RampageModeSpawner::mechRobot3);
    t.field("dogNo", &RampageModeSpawner::dogNo);
    t.field("crocodileNo", &RampageModeSpawner::crocodileNo);
    t.field("simpleRobot", &RampageModeSpawner::simpleRobot);
    t.field("mechRobot", &RampageModeSpawner::mechRobot);
    t.field("dog", &RampageModeSpawner::dog);
    t.field("crocodile", &RampageModeSpawner::crocodile);
    t.field("SpawnPoints", &RampageModeSpawner::SpawnPoints);

    // enemyList and IDD change while the level runs; the count and template tables above are only
    // read by the code here.
    t.field("spawnPoint", &RampageModeSpawner::spawnPoint);
    t.field("enemyList", &RampageModeSpawner::enemyList);
    t.field("IDD", &RampageModeSpawner::IDD);

    t.op("ReSwaping", &RampageModeSpawner::ReSwaping);
    t.op("Spawning", &RampageModeSpawner::Spawning);
    t.op("SpawningTwo", &RampageModeSpawner::SpawningTwo);
    t.op("CheckPlayerPos", &RampageModeSpawner::CheckPlayerPos);
    t.op("OnTheEnemiesNow", &RampageModeSpawner::OnTheEnemiesNow);
    t.sequence("Respawning", &RampageModeSpawner::Respawning);
    t.static_ref("instance", &RampageModeSpawner::instance);
}

}  // namespace game
