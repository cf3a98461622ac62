#pragma once
// The content library: scenes, templates and assets under one content folder.
//
//   content/build.json          {"scenes": ["Consent", "_mainPage", ...]}  build indices
//   content/scenes/NAME.json    a scene
//   content/templates/NAME.json a spawnable object tree
//   content/prefabs/NAME.json   an object tree scenes place as instances (never spawned)
//   content/assets/sprites/, sounds/, materials/, animations/, meshes/   one file per asset, named by its stem
//
// The file format is described in content/README.md.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/data/assets.hpp"

namespace engine {

struct PrefabFile;

class ContentLibrary : public SceneSource {
public:
    // Reads the build list and indexes templates and assets. Errors reading
    // the build list are kept in `error()` (scenes can still load by name).
    explicit ContentLibrary(std::filesystem::path root);
    ~ContentLibrary() override;

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::vector<std::string>& build_list() const { return build_list_; }
    [[nodiscard]] std::vector<std::string> scene_names() const;
    [[nodiscard]] std::vector<std::string> template_names() const;

    // nullptr (with `error` set) when missing or malformed.
    std::shared_ptr<const Template> find_template(const std::string& name, std::string* error = nullptr);
    std::shared_ptr<const Asset> find_asset(AssetKind kind, const std::string& name, std::string* error = nullptr);

    // Builds the template once into `world` and away again, so a scene naming
    // a malformed template fails to load rather than at its first spawn.
    // Empty when it builds (or is not a template file of this library).
    std::string check_template(World& world, const std::string& name);

    // The tree an "instance" names: a prefab, else a template. nullptr (with
    // `error`) when there is neither, the name is in both folders or the file is malformed.
    std::shared_ptr<const PrefabFile> find_prefab(const std::string& name, std::string& error);

    // SceneSource
    [[nodiscard]] std::string scene_at(int index) const override;
    std::string prepare_scene(const std::string& name, std::shared_ptr<void>& prepared) override;
    std::string build_scene(World& world, const std::shared_ptr<void>& prepared,
                            std::vector<GameObject*>& roots) override;

    // Parses a scene from text (tests, the fuzzer); `file` names it in errors.
    std::string build_scene_text(World& world, const std::string& file, const std::string& text,
                                 std::vector<GameObject*>& roots);

private:
    struct TemplateEntry;
    std::filesystem::path root_;
    std::string error_;
    std::vector<std::string> build_list_;
    std::map<std::string, std::shared_ptr<TemplateEntry>> templates_;
    std::map<std::string, std::filesystem::path> prefab_files_;
    std::map<std::string, std::shared_ptr<const PrefabFile>> prefabs_;
    std::map<std::string, std::string> prefab_errors_;
    std::map<std::pair<AssetKind, std::string>, std::filesystem::path> asset_files_;
    // Sprite metadata files (NAME.json beside the image), by sprite name.
    std::map<std::string, std::filesystem::path> sprite_meta_;
    std::map<std::pair<AssetKind, std::string>, std::shared_ptr<const Asset>> assets_;
};

}  // namespace engine
