/*
 * Indexes a content folder by file name at construction and turns names into scenes, templates,
 * prefabs and assets on demand. The constructor reads just the build list; other files are parsed
 * when something first needs them, and loaded assets, prefabs and parsed templates are then kept
 * in maps or entries for later calls. Scenes go through two steps: prepare_scene reads and parses
 * without touching the world, then build_scene hands the parsed data to a SceneBuilder. The
 * builder calls back into this library for nested prefabs, assets and template checks. Failures
 * travel as text, where an empty string means success.
 */
#include "engine/data/content.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/asset_readers.hpp"
#include "engine/data/prefab_file.hpp"
#include "engine/data/scene_builder.hpp"
#include "engine/data/sprite_file.hpp"
#include "engine/data/text_file.hpp"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

std::string read_file(const fs::path& p, std::string& error) {
    std::string text;
    read_text_file(p, text, error);
    return text;
}

}  // namespace

// Shared by scenes, templates, prefabs and the build list. On failure `error` starts with `file`,
// so callers can pass the message on unchanged.
bool parse_json(const std::string& file, const std::string& text, json& out, std::string& error) {
    try {
        out = json::parse(text);
        return true;
    } catch (const json::out_of_range& e) {
        // A number that does not fit a double, for instance.
        error = file + ": malformed JSON (" + std::string(e.what()) + ")";
        return false;
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        std::size_t line = 1, col = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Drops the library's bracketed exception id in front of the readable part.
        auto pos = what.find("parse error");
        error = file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": malformed JSON (" +
                (pos == std::string::npos ? what : what.substr(pos)) + ")";
        return false;
    }
}

// A template: parsed on first use, then built as often as it is spawned.
struct ContentLibrary::TemplateEntry : Template {
    TemplateEntry(std::string name, fs::path file, ContentLibrary& lib)
        : Template(std::move(name)), file_(std::move(file)), lib_(&lib) {}

    // Spawning the same template again reuses data_, and a file that failed to parse fails with
    // its stored message without being read again. data_ outlives the builder, which keeps
    // pointers into it until the fields are assigned.
    GameObject* build(World& world, Transform* parent, std::string& error) const override {
        if (!parsed_ && !parse(error)) return nullptr;
        if (!error_.empty()) {
            error = error_;
            return nullptr;
        }
        SceneBuilder b(world, *lib_, file_.string(), SceneBuilder::Mode::Template, name());
        GameObject* root = b.build_template(data_, parent);
        if (!root) error = b.error();
        return root;
    }

    // parsed_ is set before the outcome is known, so a bad file is read once. error_ then tells
    // the two outcomes apart for later builds.
    bool parse(std::string& error) const {
        parsed_ = true;
        std::string text = read_file(file_, error_);
        if (error_.empty()) parse_json(file_.string(), text, data_, error_);
        error = error_;
        return error_.empty();
    }

    fs::path file_;
    // A plain pointer back to the owner: an entry must not be built after its library is gone,
    // although a shared_ptr may keep the entry itself alive.
    ContentLibrary* lib_;
    bool checked_ = false;
    std::string check_error_;
    mutable bool parsed_ = false;
    mutable json data_;
    mutable std::string error_;
};

ContentLibrary::ContentLibrary(fs::path root) : root_(std::move(root)) {
    std::error_code ec;
    fs::path build = root_ / "build.json";
    // A missing build.json is no error; the build list is then just empty.
    if (fs::exists(build, ec)) {
        std::string text = read_file(build, error_);
        json j;
        if (error_.empty() && parse_json(build.string(), text, j, error_)) {
            if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
                error_ = build.string() + ": \"scenes\": expected an array of scene names";
            } else {
                for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
                    const auto& s = j["scenes"][i];
                    if (!s.is_string()) {
                        error_ = build.string() + ": \"scenes\"[" + std::to_string(i) + "]: expected a scene name";
                        // One bad entry drops the whole list, so no index can shift to another
                        // scene. ["A", 3, "B"] reports "scenes"[1] and leaves nothing behind.
                        build_list_.clear();
                        break;
                    }
                    build_list_.push_back(s.get<std::string>());
                }
            }
        }
    }
    // Folders that do not exist leave their index empty. Files added after construction are not
    // picked up by these indexes.
    if (fs::is_directory(root_ / "templates", ec)) {
        for (auto& e : fs::directory_iterator(root_ / "templates", ec)) {
            if (e.path().extension() != ".json") continue;
            std::string name = e.path().stem().string();
            templates_[name] = std::make_shared<TemplateEntry>(name, e.path(), *this);
        }
    }
    if (fs::is_directory(root_ / "prefabs", ec)) {
        for (auto& e : fs::directory_iterator(root_ / "prefabs", ec))
            if (e.path().extension() == ".json") prefab_files_[e.path().stem().string()] = e.path();
    }
    static const std::pair<AssetKind, const char*> kinds[] = {
        {AssetKind::Sprite, "sprites"}, {AssetKind::Sound, "sounds"}, {AssetKind::Material, "materials"},
        {AssetKind::Animation, "animations"}, {AssetKind::Mesh, "meshes"}};
    for (auto& [kind, folder] : kinds) {
        fs::path dir = root_ / "assets" / folder;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (!e.is_regular_file()) continue;
            // hero.png and hero.json share a stem but form one sprite: the image goes to
            // asset_files_, the metadata to sprite_meta_. Outside the sprites folder a .json file
            // is an asset in its own right.
            if (kind == AssetKind::Sprite && e.path().extension() == ".json")
                sprite_meta_[e.path().stem().string()] = e.path();
            else
                asset_files_[{kind, e.path().stem().string()}] = e.path();
        }
    }
}

ContentLibrary::~ContentLibrary() = default;

// Reads the folder on every call, unlike template_names, which lists what the constructor indexed.
std::vector<std::string> ContentLibrary::scene_names() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root_ / "scenes", ec)) return out;
    for (auto& e : fs::directory_iterator(root_ / "scenes", ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the result stable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ContentLibrary::template_names() const {
    std::vector<std::string> out;
    for (auto& [n, t] : templates_) out.push_back(n);
    return out;
}

// Looks in the index alone. A template whose file is malformed is still found here; check_template
// or the first build reports it.
std::shared_ptr<const Template> ContentLibrary::find_template(const std::string& name, std::string* error) {
    auto it = templates_.find(name);
    if (it == templates_.end()) {
        if (error) *error = "no template \"" + name + "\" in " + (root_ / "templates").string();
        return nullptr;
    }
    return it->second;
}

// Does the trial build once per template and remembers the result, so many fields naming one
// template cost a single build.
std::string ContentLibrary::check_template(World& world, const std::string& name) {
    auto it = templates_.find(name);
    if (it == templates_.end()) return {};
    TemplateEntry& t = *it->second;
    if (t.checked_) return t.check_error_;
    // The nested call for the same name then returns the still empty check_error_ instead of
    // recursing without end.
    t.checked_ = true;  // before building: a template may name itself
    World::BuildScope scope(world);
    std::string err;
    if (GameObject* g = t.build(world, nullptr, err))
        world.discard_built({g});
    else
        t.check_error_ = err;
    return t.check_error_;
}

// Success and failure are both cached by name, so a file is read at most once. `error` must be
// empty on entry, because any text in it is taken as a failure further down and stored under this
// name.
std::shared_ptr<const PrefabFile> ContentLibrary::find_prefab(const std::string& name, std::string& error) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    if (auto it = prefab_errors_.find(name); it != prefab_errors_.end()) {
        error = it->second;
        return nullptr;
    }
    auto p = prefab_files_.find(name);
    auto t = templates_.find(name);
    fs::path file;
    if (p != prefab_files_.end() && t != templates_.end()) {
        error = "\"" + name + "\" is both a prefab and a template; rename one";
    } else if (p != prefab_files_.end()) {
        file = p->second;
    } else if (t != templates_.end()) {
        // A template used as an instance is parsed separately from its TemplateEntry; here just
        // the tree under "root" is kept.
        file = t->second->file_;
    } else {
        error = "no prefab or template \"" + name + "\" in " + (root_ / "prefabs").string() + " or " +
                (root_ / "templates").string();
    }
    auto out = std::make_shared<PrefabFile>();
    if (error.empty()) {
        out->name = name;
        out->file = file.string();
        json data;
        std::string text = read_file(file, error);
        if (error.empty() && parse_json(out->file, text, data, error)) {
            if (!data.is_object() || !data.contains("root") || data.size() != 1)
                error = out->file + ": a prefab or template file holds an object with \"root\" only";
            else
                out->root = std::move(data["root"]);
        }
    }
    if (!error.empty()) {
        prefab_errors_[name] = error;  // said the same way every time it is named
        return nullptr;
    }
    prefabs_[name] = out;
    return out;
}

// Returns the same object for repeated lookups, so AssetRef comparison by pointer works. Failures
// are not cached, and the file is read again at the next call.
std::shared_ptr<const Asset> ContentLibrary::find_asset(AssetKind kind, const std::string& name, std::string* error) {
    if (kind == AssetKind::Template) return find_template(name, error);
    auto key = std::make_pair(kind, name);
    if (auto it = assets_.find(key); it != assets_.end()) return it->second;
    auto f = asset_files_.find(key);
    if (f == asset_files_.end()) {
        if (error) *error = std::string("no ") + to_string(kind) + " \"" + name + "\" in " + (root_ / "assets").string();
        return nullptr;
    }
    std::shared_ptr<const Asset> a;
    if (kind == AssetKind::Sprite) {
        auto meta = sprite_meta_.find(name);
        std::string err;
        a = load_sprite(name, f->second, meta == sprite_meta_.end() ? fs::path() : meta->second, err);
        if (!a) {
            if (error) *error = err;
            return nullptr;
        }
    } else if (const AssetReader* read = asset_reader(kind)) {
        // Read now, so a bad file fails the scene that names it. A reader may
        // look up others of its kind (a controller's states name clips).
        std::string err;
        a = (*read)(
            name, f->second,
            [this, kind](const std::string& n, std::string& e) { return find_asset(kind, n, &e); }, err);
        if (!a) {
            if (error) *error = err;
            return nullptr;
        }
    } else {
        if (error)
            *error = f->second.string() + ": no reader of " + to_string(kind) +
                     " files is registered (register the types of the system that plays them)";
        return nullptr;
    }
    // Stored after a successful load, so assets_ holds no null entries.
    assets_[key] = a;
    return a;
}

// An index outside the list gives an empty name, which prepare_scene refuses.
std::string ContentLibrary::scene_at(int index) const {
    if (index < 0 || index >= static_cast<int>(build_list_.size())) return {};
    return build_list_[static_cast<std::size_t>(index)];
}

namespace {
struct PreparedScene {
    std::string file;
    json data;
};
}  // namespace

// Leaves `prepared` untouched unless the scene exists and parses, so a caller can drop a failed
// load before changing any world.
std::string ContentLibrary::prepare_scene(const std::string& name, std::shared_ptr<void>& prepared) {
    // Names come from data and scripts: keep them inside the scenes folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return "\"" + name + "\" is not a scene name";
    fs::path file = root_ / "scenes" / (name + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) return file.string() + ": no such scene";
    std::string err;
    std::string text = read_file(file, err);
    if (!err.empty()) return err;
    auto p = std::make_shared<PreparedScene>();
    p->file = file.string();
    if (!parse_json(p->file, text, p->data, err)) return err;
    prepared = p;
    return {};
}

// `prepared` must come from prepare_scene, since the cast from void is unchecked. It also keeps
// the JSON alive while the builder holds pointers into it. Unlike build_scene_text, this opens no
// World::BuildScope.
std::string ContentLibrary::build_scene(World& world, const std::shared_ptr<void>& prepared,
                                        std::vector<GameObject*>& roots) {
    auto* p = static_cast<PreparedScene*>(prepared.get());
    if (!p) return "nothing prepared";
    SceneBuilder b(world, *this, p->file, SceneBuilder::Mode::Scene);
    if (!b.build_scene(p->data, roots)) return b.error();
    return {};
}

std::string ContentLibrary::build_scene_text(World& world, const std::string& file, const std::string& text,
                                             std::vector<GameObject*>& roots) {
    json data;
    std::string err;
    if (!parse_json(file, text, data, err)) return err;
    World::BuildScope scope(world);
    SceneBuilder b(world, *this, file, SceneBuilder::Mode::Scene);
    if (!b.build_scene(data, roots)) return b.error();
    return {};
}

}  // namespace engine
