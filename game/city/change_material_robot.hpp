#pragma once
// Dresses the robot model in the skin of the robot chosen in the shop: the
// two material slots of `SMR` take that robot's entries of `Mat1` and
// `Mat2`. Robots past the ninth keep the model's own look.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/data/assets.hpp"

namespace engine {
template <class T>
class TypeBuilder;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class changeMaterialRobot : public engine::Behaviour {
public:
    engine::Ref<engine::SkinnedMeshRenderer> SMR;
    std::vector<engine::AssetRef<engine::Material>> Mat1, Mat2;
    int player_number = 0;  // the chosen robot, read when enabled

    static constexpr int kLastSkinned = 8;

    void on_enable() override;

    static void reflect(engine::TypeBuilder<changeMaterialRobot>& t);

private:
    // Puts `table[index]` in `slot`; a short table is said once and skipped.
    void dress(const std::vector<engine::AssetRef<engine::Material>>& table, const char* table_name, int slot);
    std::unordered_set<std::string> reported_;
};

}  // namespace game
