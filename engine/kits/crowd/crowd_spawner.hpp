#pragma once
// Fills a pavement with civilians: before its first frame it spawns `count`
// copies of a walker (a template, or else an object of the scene, usually
// kept inactive) at random places along its path, each with the path set
// on its Pedestrian. The copies are children of the spawner's parent, so
// switching a city block off switches its crowd off too.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/data/asset.hpp"
#include "engine/kits/crowd/pedestrian_path.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

class CrowdSpawner : public Behaviour {
public:
    AssetRef<Template> walker;
    // Copied when there is no template.
    Ref<GameObject> original;
    // The spawner's own PedestrianPath when not set.
    Ref<PedestrianPath> path;
    int count = 5;

    // What it spawned (destroyed walkers read as absent).
    [[nodiscard]] const std::vector<Ref<GameObject>>& spawned() const { return spawned_; }
    // Spawns the crowd now; returns how many came.
    int spawn();

    void start() override;

    static void reflect(TypeBuilder<CrowdSpawner>& t);

private:
    std::vector<Ref<GameObject>> spawned_;
};

}  // namespace engine
