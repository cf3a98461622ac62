/*
 * Puts one handler on the kit's death hook, which records where a character died and then decides
 * whether the director's score rises.
 */
#include "game/combat/health/kit_hooks.hpp"

#include "engine/kits/shooter/character_health.hpp"
#include "game/combat/enemies/enemy_lookup.hpp"
#include "game/director/mycontroller.hpp"
#include "game/state/game_manager.hpp"

namespace game::combat {

namespace {

bool is_players_robot(const engine::GameObject& body, const mycontroller& d) {
    if (body.compare_tag("robo")) return true;
    return d._myrobot && body.transform().is_child_of(d._myrobot->transform());
}

void character_died(engine::CharacterHealth& c) {
    // Stored before the early returns below, so a death that pays nothing, or one without a
    // director, still leaves its position.
    GameManager::Instance().is_old_position = c.death_position();
    mycontroller* d = mycontroller::instance.get();
    if (!d) return;
    const engine::GameObject& body = c.game_object();
    // The score label and the score are both skipped here, so the two stay in step.
    if (is_players_robot(body, *d) || enemy_on_or_above(body)) return;
    d->ScoreShow(kCharacterPoints);
    d->score += kCharacterPoints;
}

}  // namespace

void install_kit_hooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::CharacterHealth::on_character_death.add(nullptr, [](engine::CharacterHealth& c) { character_died(c); });
}

}  // namespace game::combat
