#pragma once
// The small behaviours that lay out a level from the selection carrier, each
// reading it once before its first frame.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

// One layout object per level; only the selected level's is shown.
class LevelManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Levels;
    void start() override;
    static void reflect(engine::TypeBuilder<LevelManager>& t);

private:
    bool reported_ = false;
};

// Levels 2 and 7 swap the standing buildings for the destructible set; the
// ride-in points are always put away.
class EnvControllerNewMode : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> BuildingsAll;
    engine::Ref<engine::GameObject> BuildingForDestroy;
    engine::Ref<engine::GameObject> rIDEiNS;
    void start() override;
    static void reflect(engine::TypeBuilder<EnvControllerNewMode>& t);
};

// The level statement shown outside rhino-attack mode.
class GameStarter : public engine::Behaviour {
public:
    std::vector<std::string> rampageStatement;
    engine::Ref<engine::Text> statementText;
    void RhinoStatement();
    static void reflect(engine::TypeBuilder<GameStarter>& t);

private:
    bool reported_ = false;
};

}  // namespace game
