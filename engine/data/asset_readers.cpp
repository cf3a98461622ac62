/*
 * Keeps one process-wide table from asset kind to reader function, created on first use, so
 * registration does not depend on static initialisation order.
 */
#include "engine/data/asset_readers.hpp"

#include <map>

namespace engine {

namespace {
std::map<AssetKind, AssetReader>& readers() {
    static std::map<AssetKind, AssetReader> table;
    return table;
}
}  // namespace

void register_asset_reader(AssetKind kind, AssetReader reader) { readers()[kind] = std::move(reader); }

const AssetReader* asset_reader(AssetKind kind) {
    auto it = readers().find(kind);
    // The pointer stays good while other kinds register, since map nodes do not move.
    return it == readers().end() ? nullptr : &it->second;
}

}  // namespace engine
