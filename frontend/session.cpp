/*
 * Builds a playable world from the launch options and brings it to its first scene. The
 * constructor opens the store, fills the shared engine::services() and then wires content, store
 * and world together. set_screen_size comes next, then open_first_scene, which loads, selects,
 * toggles and presses in that order and stops at the first failure with a text. After that
 * make_calls takes one frame number at a time. Types, fields, operations and objects named in the
 * options are looked up at run time, so a wrong name ends in a message.
 */
#include "frontend/session.hpp"

#include <chrono>

#include "engine/core/log.hpp"
#include "engine/fx/camera_system.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/button.hpp"
#include "engine/services/saving_notice.hpp"
#include "engine/ui/ui_system.hpp"

namespace frontend {

// Only the store can end the start-up with its own error. A bad build configuration, a content
// error or a missing font becomes a warning on the world's log and the run goes on.
Session::Session(const LaunchOptions& options) : options_(options) {
    // The program has registered the types its content names (app/mechcity).
    const bool screenshot = !options_.screenshot.empty();
    // A screenshot run is a reproducible picture: it never touches the
    // player's saved state unless a store is named.
    if (!options_.store.empty())
        store_ = engine::SettingsStore::open(options_.store);
    else if (screenshot)
        store_ = engine::SettingsStore::open_in_memory();
    else
        store_ = engine::SettingsStore::open(engine::SettingsStore::default_path());

    engine::Services& s = engine::services();
    auto device = std::make_unique<engine::DesktopDevice>();
    // Set before the move below, which leaves `device` empty.
    device->memory_override = options_.device_memory;
    s.device = std::move(device);
    auto share = std::make_unique<ClipboardShare>();
    // The service slot owns the object from the next line on; share_ is a plain pointer to it,
    // good only while that slot keeps it.
    share_ = share.get();
    s.share = std::move(share);
    // A screenshot run opens no browser and keeps the simulated clock, so
    // its picture is the same every time.
    if (!screenshot) {
        s.browser = std::make_unique<engine::DesktopBrowser>();
        s.clock = std::make_unique<engine::SystemClock>();
    }
    // The ad network as the build configuration describes it (fill rates,
    // latencies), not the console's always-filling one.
    std::string config_error;
    // If loading throws, this default-made configuration is what gets installed. The message waits
    // in config_error because the world, whose log takes it, does not exist yet.
    engine::BuildConfig config;
    try {
        config = engine::load_build_config(options_.content / "build_config.json");
    } catch (const engine::ConfigError& e) {
        config_error = e.what();
    }
    engine::install_ad_network(std::move(config));
    // A screenshot run without a named store has its settings in memory, so there is no store
    // folder to write beside. Otherwise a store at saves/a.db puts the events in
    // saves/analytics.jsonl.
    if (!screenshot || !options_.store.empty())
        s.analytics = std::make_unique<engine::JsonLinesAnalytics>(store_->path().parent_path() / "analytics.jsonl");
    // Captures go to the player's pictures; a screenshot run keeps the recording one.
    if (!screenshot) s.gallery = std::make_unique<engine::FolderGallery>(engine::pictures_folder());

    content_ = std::make_unique<engine::ContentLibrary>(options_.content);
    world_ = std::make_unique<engine::World>();
    // The world gets plain pointers to the content and the store, so both must outlive it.
    world_->set_scene_source(content_.get());
    world_->set_store(store_.get());
    engine::play_on_when_saving_fails(*store_);
    engine::attach_services(*world_);
    if (!config_error.empty()) world_->log().write(engine::LogLevel::Warning, "content: " + config_error, 0);
    // A seed of 0 means "choose one": 1 for a screenshot, so that its picture repeats, and the
    // steady clock's ticks for a normal run.
    std::uint64_t seed = options_.seed;
    if (seed == 0)
        seed = screenshot ? 1 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    world_->random().reseed(seed);
    // Notices gathered while the store was opened can be logged only now that there is a world.
    for (const std::string& n : store_->notices()) world_->log().write(engine::LogLevel::Warning, "store: " + n, 0);
    if (!content_->error().empty()) world_->log().write(engine::LogLevel::Warning, "content: " + content_->error(), 0);

    measure_font_ = std::make_unique<Font>();
    std::string font_error;
    if (measure_font_->load(kDefaultFontFile, font_error)) {
        Font* font = measure_font_.get();
        // The measure captures a plain pointer to the font that measure_font_ owns. The box is a
        // million units each way, so the extent reflects the text and not the box.
        engine::ui::set_text_measure(*world_, [font](std::string_view text, float size) {
            TextLayout l = layout_text(*font, text, {0, 0, 1e6f, 1e6f}, size, engine::Alignment::UpperLeft, false);
            return engine::Vec2{l.extent.width, l.extent.height};
        });
    } else {
        world_->log().write(engine::LogLevel::Warning, "font: " + font_error + "; UI texts are measured by estimate", 0);
    }
}

// The world goes first, since it holds plain pointers to the content and the store and a text
// measure that points to the font. The explicit resets keep this order however the header arranges
// the members.
Session::~Session() {
    world_.reset();
    measure_font_.reset();
    content_.reset();
    store_.reset();
}

// UI layout, cameras and device readings are told in one call, so they cannot disagree about the
// size.
void Session::set_screen_size(int width, int height) {
    engine::ui::set_screen_size(*world_, {static_cast<float>(width), static_cast<float>(height)});
    world_->system<engine::CameraSystem>().set_screen_size(width, height);
    engine::device().set_screen_size(width, height);
}

// The frame number must match exactly: a number the caller skips loses its calls, and one passed
// twice makes them twice.
void Session::make_calls(int frame) {
    for (const LaunchCall& c : options_.calls) {
        if (c.frame != frame) continue;
        const std::string name = c.type + "." + c.static_name + "." + c.op;
        // Each lookup depends on the one before and gives null once a link is missing: type,
        // static reference, the value it holds now, component, operation.
        const engine::TypeInfo* info = engine::registry().find(c.type);
        const engine::StaticInfo* s = info ? info->static_ref(c.static_name) : nullptr;
        engine::Value v = s ? s->get() : engine::Value();
        auto* comp = v.kind() == engine::Value::Kind::Object ? dynamic_cast<engine::Component*>(v.as_object()) : nullptr;
        // The operation is sought on the component's own type rather than on `info`, as the static
        // may hold an object of a derived type.
        const engine::OpInfo* op = comp && comp->type() ? comp->type()->op(c.op) : nullptr;
        if (!op) {
            // Names the first link that broke. A missing static and an empty one read the same,
            // "nothing registered there".
            engine::log_error("--call " + name + ": " + (!info ? "no such type" : !comp ? "nothing registered there" : "no such operation"));
            continue;
        }
        op->call(*comp, engine::Value());
    }
}

// An error text does not mean that nothing changed: steps made before the failure, the loaded
// scene among them, stay in place.
std::string Session::open_first_scene() {
    std::string name = options_.scene;
    if (name.empty()) {
        name = content_->scene_at(0);
        if (name.empty())
            return "no scene at build index 0 (" + (options_.content / "build.json").string() + ")" +
                   (content_->error().empty() ? "" : ": " + content_->error());
    }
    std::string error = world_->load_scene_now(name);
    if (!error.empty()) return error;
    if (!options_.selection.empty() && options_.check_selection) {
        if (std::string refused = options_.check_selection(options_.selection); !refused.empty()) {
            // Set only here, so the caller can tell a bad selection from the other failures, which
            // also return a text.
            selection_refused_ = true;
            return refused;
        }
    }
    // Done before press_buttons steps a frame, so that frame already sees the chosen values. A
    // scene without a carrier is no error.
    if (!options_.selection.empty() && !apply_selection(options_.selection))
        world_->log().write(engine::LogLevel::Info,
                            "selection: no LevelID.instance in this scene; --mode/--level/--robot not applied", 0);
    // The open list is worked through first, so a path given in both lists ends up inactive.
    for (const auto* paths : {&options_.open, &options_.close})
        for (const std::string& path : *paths) {
            const bool on = paths == &options_.open;
            engine::GameObject* obj = world_->find_path(path);
            if (!obj) return std::string(on ? "--open" : "--close") + ": no object " + path + " in scene " + name;
            obj->set_active(on);
        }
    return press_buttons();
}

std::string Session::press_buttons() {
    if (options_.presses.empty()) return {};
    // The scene's panels set themselves up in the first frame.
    constexpr double kFrame = 1.0 / 60.0;
    world_->step(kFrame);
    for (const std::string& path : options_.presses) {
        // Looked up only when its turn comes, because an earlier press and the frame after it may
        // have created or replaced the object.
        engine::GameObject* obj = world_->find_path(path);
        auto* button = obj ? obj->get_component<engine::Button>() : nullptr;
        if (!button) return "--press " + path + ": no button there";
        if (!button->press()) return "--press " + path + ": the button takes no press now";
        world_->step(kFrame);
    }
    return {};
}

// True means that the carrier was found, not that every field was written: a missing or read-only
// field is passed over, and a refused value is logged as a warning.
bool apply_selection(const Selection& selection) {
    const engine::TypeInfo* type = engine::registry().find("LevelID");
    if (!type) return false;
    const engine::StaticInfo* instance = type->static_ref("instance");
    if (!instance) return false;
    engine::Value v = instance->get();
    auto* carrier = v.kind() == engine::Value::Kind::Object ? dynamic_cast<engine::Component*>(v.as_object()) : nullptr;
    if (!carrier) return false;
    // An absent value leaves its field alone: a selection with only level 3 sets ID to 3 and
    // touches neither modeID nor carID.
    auto put = [&](const char* field, const std::optional<int>& value) {
        if (!value) return;
        if (const engine::FieldInfo* f = type->field(field); f && !f->read_only) {
            std::string err = f->set(*carrier, engine::Value(*value));
            if (!err.empty()) engine::log_warning(std::string("selection: LevelID.") + field + ": " + err);
        }
    };
    put("modeID", selection.mode);
    put("ID", selection.level);
    put("carID", selection.robot);
    return true;
}

}  // namespace frontend
