#include "engine/nav/nav_system.hpp"

#include <algorithm>

#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_mesh_source.hpp"
#include "engine/nav/nav_system_impl.hpp"

namespace engine {

NavSystem::NavSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

NavSystem::~NavSystem() {
    // Agents and sources outliving the system (it goes after the objects, so
    // only in odd teardown orders) must not point back at it.
    for (auto& r : impl_->agents)
        if (r.agent) r.agent->nav_slot_ = -1;
}

const NavBuildSettings& NavSystem::build_settings() const { return impl_->settings; }

void NavSystem::set_build_settings(const NavBuildSettings& s) {
    impl_->settings = s;
    impl_->needs_full = true;
}

void NavSystem::bake() { impl_->ensure_ready(); }

void NavSystem::rebake_all() {
    impl_->needs_full = true;
    impl_->ensure_ready();
}

bool NavSystem::has_mesh() {
    impl_->ensure_mesh();
    return impl_->mesh != nullptr;
}

NavMeshStats NavSystem::stats() {
    impl_->ensure_mesh();
    NavMeshStats s = impl_->counters;
    if (const dtNavMesh* m = impl_->mesh.get()) {
        for (int i = 0; i < m->getMaxTiles(); ++i) {
            const dtMeshTile* t = m->getTile(i);
            if (!t || !t->header) continue;
            ++s.tiles;
            s.polygons += t->header->polyCount;
        }
    }
    return s;
}

void NavSystem::after_update() { impl_->update_agents(); }

void NavSystem::component_destroyed(Component& c) {
    if (auto* a = dynamic_cast<NavAgent*>(&c)) impl_->remove_agent(*a);
    if (auto* s = dynamic_cast<NavMeshSource*>(&c)) impl_->forget_source(*s);
}

void NavSystem::source_added(NavMeshSource& s) {
    Impl& m = *impl_;
    if (std::find(m.sources.begin(), m.sources.end(), &s) == m.sources.end()) m.sources.push_back(&s);
    if (std::find(m.pending.begin(), m.pending.end(), &s) == m.pending.end()) m.pending.push_back(&s);
    m.needs_bake = true;
}

void NavSystem::source_removed(NavMeshSource& s) { impl_->forget_source(s); }

void NavSystem::source_changed(NavMeshSource& s) {
    Impl& m = *impl_;
    if (std::find(m.sources.begin(), m.sources.end(), &s) == m.sources.end()) return;
    if (auto b = m.baked_bounds.find(&s); b != m.baked_bounds.end()) m.dirty.push_back(b->second);
    if (std::find(m.pending.begin(), m.pending.end(), &s) == m.pending.end()) m.pending.push_back(&s);
    m.needs_bake = true;
}

}  // namespace engine
