/*
 * Reads the chosen robot each time the component is enabled and puts that robot's materials on the
 * model, one from each table. A table too short for the robot leaves its slot as it was, and the
 * other slot is still dressed.
 */
#include "game/city/change_material_robot.hpp"

#include "engine/core/log.hpp"
#include "engine/fx/skinned_mesh_renderer.hpp"
#include "engine/reflect/registry.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

void changeMaterialRobot::on_enable() {
    player_number = steps::robot();
    // Indexes run from 0 to 8; this also rules out negatives before dress() casts the index to an
    // unsigned type.
    if (player_number < 0 || player_number > kLastSkinned) return;
    if (player_number == 1) engine::log_info("Player texture 2 ");
    if (!SMR) return;
    dress(Mat1, "Mat1", 0);
    dress(Mat2, "Mat2", 1);
}

void changeMaterialRobot::dress(const std::vector<engine::AssetRef<engine::Material>>& table, const char* table_name,
                                int slot) {
    if (static_cast<std::size_t>(player_number) < table.size()) {
        SMR->set_shared_material(table[static_cast<std::size_t>(player_number)], slot);
        return;
    }
    // insert() reports true only for a new name, so each table is logged once per component, even
    // if another robot is missing later.
    if (reported_.insert(table_name).second)
        engine::log_error(std::string("changeMaterialRobot.") + table_name + " has no entry for robot " +
                          std::to_string(player_number));
}

void changeMaterialRobot::reflect(engine::TypeBuilder<changeMaterialRobot>& t) {
    t.field("SMR", &changeMaterialRobot::SMR);
    t.field("Mat1", &changeMaterialRobot::Mat1);
    t.field("Mat2", &changeMaterialRobot::Mat2);
    t.field("player_number", &changeMaterialRobot::player_number);
}

}  // namespace game
