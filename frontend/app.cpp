/*
 * Runs the program from its arguments to an exit status: it starts SDL, opens a window with a GL
 * context, a session and sound, then loops until something clears the running flag. Each frame
 * hands SDL's events to the overlays, ads, text field or game, advances the world by a bounded
 * time, and draws the scene, the UI and the overlays in that order. A screenshot run takes the
 * same path with a hidden window, a fixed time step and an off-screen framebuffer that ends up in
 * a file. Set-up order matters, since later parts use earlier ones and are torn down before them.
 */
#include "frontend/app.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/kits/touch/touch_input.hpp"
#include "engine/services/app_state.hpp"
#include "engine/services/services.hpp"
#include "engine/store/settings_store.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/pointer.hpp"
#include "frontend/ad_overlay.hpp"
#include "frontend/audio_device.hpp"
#include "frontend/clipboard_share.hpp"
#include "frontend/notice_banner.hpp"
#include "frontend/cli.hpp"
#include "frontend/font.hpp"
#include "frontend/frame_stats.hpp"
#include "frontend/image_file.hpp"
#include "frontend/window_keys.hpp"
#include "frontend/inspector.hpp"
#include "frontend/pointer_routing.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/session.hpp"
#include "frontend/texture_cache.hpp"
#include "frontend/ui_renderer.hpp"

namespace frontend {

using engine::InputMapper;
using engine::MouseButton;
using engine::press_ui_target;

namespace {

// A frame that took longer than this (a debugger stop, a dragged window)
// counts as this long, so the game never leaps.
constexpr double kMaxFrameSeconds = 0.1;
// A fixed step makes a screenshot depend on the number of frames run and not on the machine's
// speed: 30 frames are half a second of game time.
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;
// How long the "F1 keys" hint shows after start.
constexpr double kHintSeconds = 8.0;

// The three ranges work by offset, so they need Key's letters, digits and function keys to be
// consecutive, as SDL's codes are: SDLK_c is 2 past SDLK_a and gives the key 2 past Key::A. A key
// with no match comes out as Unknown.
Key translate_key(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        // The keypad is spelled out because SDL numbers it from 1 to 9 with 0 after the 9, so an
        // offset from SDLK_KP_0 would give wrong keys.
        case SDLK_KP_0: return Key::Keypad0;
        case SDLK_KP_1: return Key::Keypad1;
        case SDLK_KP_2: return Key::Keypad2;
        case SDLK_KP_3: return Key::Keypad3;
        case SDLK_KP_4: return Key::Keypad4;
        case SDLK_KP_5: return Key::Keypad5;
        case SDLK_KP_6: return Key::Keypad6;
        case SDLK_KP_7: return Key::Keypad7;
        case SDLK_KP_8: return Key::Keypad8;
        case SDLK_KP_9: return Key::Keypad9;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        // Both Enter keys become one Return, so the game and the text fields can't tell them
        // apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Everything with a GL object in it, so it all goes before the context does.
struct Graphics {
    // The order counts: the renderers are constructed with the texture cache and the font, so
    // those two are built first and destroyed last.
    TextureCache textures;
    Font font;
    SceneRenderer scene;
    UiRenderer ui;
    Graphics(bool es, engine::ContentLibrary* content)
        : textures(content), scene(es, textures), ui(es, textures, font) {}
};

// The picture of a screenshot run, drawn off screen so its size is exactly
// the one asked for whatever the window ends up as.
struct Offscreen {
    // Zero means not made, which lets the destructor run on an object whose make() was never
    // called, as in a windowed run.
    GLuint framebuffer = 0, color = 0, depth = 0;
    // Builds a colour and a depth renderbuffer and attaches both to a new framebuffer. Needs a
    // current GL context and is meant to be called once, as a second call would overwrite the
    // names the destructor has to delete.
    bool make(int w, int h) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // The driver may refuse the size or format, and that shows only here. The names are kept
        // on failure, and the destructor frees them.
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }
    // Deleting needs the context to be current still, so the owner must destroy this before the
    // window.
    ~Offscreen() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// Reads the framebuffer back from the GPU and writes it as a PNG. Must run after the last overlay
// is drawn, with w and h the size the framebuffer was made with. On failure it returns false and
// the reason is in error.
bool save_screenshot(GLuint framebuffer, int w, int h, const std::filesystem::path& file, std::string& error) {
    Pixels p;
    p.width = w;
    p.height = h;
    // Four bytes a pixel, so 1280 by 720 takes 3,686,400. The casts come before the multiplication
    // so a large picture can't overflow int.
    p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Rows must be packed with no padding to fit the buffer: at an alignment of 8, a row of 3
    // pixels would take 16 bytes instead of 12 and the read would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's first row is the bottom of the picture, a PNG's is the top.
    flip_rows(p);
    // Blending leaves the framebuffer's alpha meaningless; the picture is opaque.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return write_png(file, p, error);
}

// Owns the SDL window and its GL context. Both stay null until open() succeeds, and the context is
// deleted before the window it belongs to.
class Window {
public:
    ~Window() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    // Tries the context asked for, then the other kind; false when neither works.
    bool open(const LaunchOptions& o, std::string& error) {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // A screenshot run still needs a window to get a GL context, but nobody has to see it.
        if (!o.screenshot.empty()) flags |= SDL_WINDOW_HIDDEN;
        // Gives {true, false} or {false, true}, so the kind asked for is tried first and the other
        // is the fallback.
        for (bool es : {o.gles, !o.gles}) {
            // SDL reads these attributes when it creates the window and context, so they are set
            // again before each try.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            window_ = SDL_CreateWindow("mechcity", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
            if (!window_) {
                error = SDL_GetError();
                // When both tries fail, error holds the reason of the second one.
                continue;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (context_) {
                // Asks the context that was made, not the one requested, since shaders are picked
                // by this. It works here because SDL makes a new context current.
                es_ = !epoxy_is_desktop_gl();
                return true;
            }
            error = SDL_GetError();
            // The window was created for this try's attributes, so the next try needs a fresh one.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        return false;
    }
    [[nodiscard]] SDL_Window* sdl() const { return window_; }
    [[nodiscard]] SDL_GLContext context() const { return context_; }
    [[nodiscard]] bool es() const { return es_; }
    // Gives the size in window units, which mouse events use, and in pixels, which drawing uses.
    // On a high-density screen they differ, for example 1280 units across 2560 pixels.
    [[nodiscard]] WindowMetrics metrics() const {
        WindowMetrics m;
        SDL_GetWindowSize(window_, &m.window_width, &m.window_height);
        SDL_GL_GetDrawableSize(window_, &m.pixel_width, &m.pixel_height);
        // At least 1, so a window with no drawable area can't hand a zero size to code that
        // divides by it.
        m.pixel_width = std::max(1, m.pixel_width);
        m.pixel_height = std::max(1, m.pixel_height);
        return m;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool es_ = false;
};

// Delivers what the pointer router made of a mouse or finger event to the world, under pointer
// number 0 for both. An empty event means there is nothing to pass on.
void hand_pointer(engine::World& world, const std::optional<PointerEvent>& e) {
    if (!e) return;
    switch (e->kind) {
        // Through the touch overlay first: its sticks and buttons take the
        // pointer they land on; anything else goes on to the UI.
        case PointerEvent::Kind::Down: engine::touch_down(world, 0, e->position); break;
        case PointerEvent::Kind::Move: engine::touch_move(world, 0, e->position); break;
        case PointerEvent::Kind::Up: engine::touch_up(world, 0, e->position); break;
    }
}

// SDL's drivers that draw to no screen at all.
bool shows_windows(const char* video_driver) {
    // A null name means SDL has no video driver running, so there is no screen either.
    if (!video_driver) return false;
    // As a string_view the names are compared by content; comparing the char pointers would test
    // addresses.
    const std::string_view d = video_driver;
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

// Calls SDL_Quit on every way out of run(). It must be constructed after SDL_Init succeeds and
// before the App, so that the window and sound go first.
struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
};

// One run of the program once SDL is up: the members are declared in the
// order they are made, so whatever is made is torn down in reverse however
// the run ends (the GL objects before the context, the world's sound after
// the device).
class App {
public:
    // Keeps a reference to the options, so they must outlive the App.
    explicit App(const LaunchOptions& options) : options_(options), screenshot_(!options.screenshot.empty()) {}

    // Each step relies on the ones before it: the session's world takes the sound device, and the
    // graphics need both the context and the session's content. A step that fails returns its
    // status at once and leaves the clean-up to the destructors.
    int run() {
        if (int s = open_window(); s != kExitOk) return s;
        if (int s = open_session(); s != kExitOk) return s;
        start_audio();
        if (int s = open_graphics(); s != kExitOk) return s;
        start_imgui();
        if (!options_.stats.empty() || options_.inspector) start_profiling();
        while (running_) frame();
        // The stats read the world's scene name and profile, so they are written before
        // shut_down() destroys the session. A failed write can still change the status returned
        // below.
        write_stats();
        shut_down();
        return status_;
    }

private:
    // --- set-up; each gives kExitOk or the status to end with

    int open_window() {
        if (!window_.open(options_, error_)) {
            std::cerr << "mechcity: no OpenGL 3.3 or OpenGL ES 3.0 context (" << error_ << ")\n";
            return kExitNoDisplay;
        }
        SDL_GL_MakeCurrent(window_.sdl(), window_.context());
        // Vertical sync for play; a screenshot run goes as fast as it can.
        if (!screenshot_ && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
        if (screenshot_) SDL_GL_SetSwapInterval(0);
        return kExitOk;
    }

    int open_session() {
        try {
            session_ = std::make_unique<Session>(options_);
        } catch (const engine::StoreInUse& e) {
            // A store that is already in use gets an exit status of its own, so a caller can tell
            // it from other store errors.
            std::cerr << "mechcity: " << e.what() << "\n";
            return kExitSaveInUse;
        } catch (const engine::StoreError& e) {
            std::cerr << "mechcity: " << e.what() << "\n";
            return kExitFailure;
        }
        engine::World& world = session_->world();
        // Warnings and errors also go to the terminal; everything is in the inspector's log.
        world.log().set_sink([](const engine::LogLine& l) {
            if (l.level != engine::LogLevel::Info) std::cerr << "[" << engine::to_string(l.level) << "] " << l.text << "\n";
        });
        // The sink sees only lines logged after it was set, so those from the session's
        // construction are printed here.
        for (const auto& l : world.log().lines())
            if (l.level != engine::LogLevel::Info) std::cerr << "[" << engine::to_string(l.level) << "] " << l.text << "\n";
        return kExitOk;
    }

    // Sound is optional: with no device, or in a screenshot run, the world gets no mixer and the
    // run goes on. The outcome is logged and printed either way.
    void start_audio() {
        std::string audio_line;
        if (!screenshot_) {
            audio_ = AudioDevice::open(audio_line);
            if (audio_) {
                world().system<engine::AudioSystem>().set_mixer(audio_.get());
                audio_line = "audio: " + audio_->description();
            } else {
                audio_line += "; sounds are tracked, not heard";
            }
        } else {
            audio_line = "audio: a screenshot run plays no sound";
        }
        engine::log_info(audio_line);
        std::cout << "mechcity: " << audio_line << std::endl;
    }

    // The first scene, then what draws it.
    int open_graphics() {
        // These are pixels. A screenshot keeps exactly the size asked for, while a window may get
        // more or fewer pixels than its size in units.
        pw_ = options_.width;
        ph_ = options_.height;
        if (!screenshot_) {
            WindowMetrics m = window_.metrics();
            pw_ = m.pixel_width;
            ph_ = m.pixel_height;
        }
        // Set before the first scene opens, so the scene starts with the real screen size.
        session_->set_screen_size(pw_, ph_);

        if (std::string err = session_->open_first_scene(); !err.empty()) {
            std::cerr << "mechcity: " << err << "\n";
            // A selection that was refused counts as a usage error, anything else that stops the
            // scene as a failure.
            return fail(session_->selection_refused() ? kExitUsage : kExitFailure);
        }

        gl_line_ = std::string("graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                                    " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        engine::log_info(gl_line_);
        std::cout << "mechcity: " << gl_line_ << std::endl;
        graphics_ = std::make_unique<Graphics>(window_.es(), &session_->content());
        // A missing font is logged but doesn't end the run, unlike a shader that fails to build
        // just below.
        if (!graphics_->font.load(kDefaultFontFile, error_)) engine::log_error("font: " + error_ + "; texts are not drawn");
        if (!graphics_->scene.init(error_) || !graphics_->ui.init(error_)) {
            std::cerr << "mechcity: the graphics driver refused a shader: " << error_ << "\n";
            return fail(kExitFailure);
        }
        if (screenshot_ && !offscreen_.make(pw_, ph_)) {
            std::cerr << "mechcity: cannot make a " << pw_ << "x" << ph_ << " picture to draw into\n";
            return fail(kExitFailure);
        }
        return kExitOk;
    }

    // A set-up that fails after the sound started hands the world's sound
    // back to the tracker before the device goes.
    int fail(int status) {
        world().system<engine::AudioSystem>().set_mixer(nullptr);
        return status;
    }

    // Needs the window and a current context. The ImGui context comes first, then its SDL and
    // OpenGL backends, which store their state in it.
    void start_imgui() {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini dropped in the working folder
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.context());
        // The shader version has to match the kind of context the window ended up with.
        ImGui_ImplOpenGL3_Init(window_.es() ? "#version 300 es" : "#version 330 core");
        show_inspector_ = options_.inspector;
        freq_ = SDL_GetPerformanceFrequency();
        // The clock starts once everything is loaded, so loading time isn't counted in the first
        // frame's step or in the start hint's seconds.
        last_ = SDL_GetPerformanceCounter();
        started_ = last_;
    }

    // The frame profile over the whole window frame: the world's step
    // sections and the window's own around them.
    void start_profiling() {
        // Reached at start-up and at each opening of the inspector; only the first call does
        // anything. Once on, profiling stays on, and the section numbers are valid from here.
        if (profiling_) return;
        profiling_ = true;
        world().set_profiling(true);
        engine::FrameProfile& p = world().profile();
        p.set_hosted(true);
        sec_events_ = p.section("window: events");
        sec_scene_ = p.section("render: scene");
        sec_ui_ = p.section("render: UI");
        sec_overlays_ = p.section("render: overlays");
        sec_present_ = p.section("window: present");
    }

    // Runs `f` and counts its time under `section` while profiling. With
    // `gpu`, waits for the driver to finish what `f` asked of it, so the
    // drawing's cost lands in its own section rather than in the next
    // one that waits for the driver.
    template <class F>
    void timed(int section, bool gpu, F&& f) {
        // Without profiling there is no clock read and, above all, no glFinish, which would stall
        // the processor until the graphics card is done.
        if (!profiling_) {
            f();
            return;
        }
        const auto t0 = engine::FrameProfile::Clock::now();
        f();
        if (gpu) glFinish();
        world().profile().add(section, engine::FrameProfile::Clock::now() - t0);
    }

    void write_stats() {
        if (options_.stats.empty()) return;
        const std::string header = "mechcity stats\nscene: " + world().active_scene() + "\nsize: " +
                                   std::to_string(pw_) + "x" + std::to_string(ph_) + "\n" + gl_line_ + "\n";
        if (!stats_.write(options_.stats, header, world().profile(), error_)) {
            std::cerr << "mechcity: " << error_ << "\n";
            // A run that already failed keeps its status.
            if (status_ == kExitOk) status_ = kExitFailure;
        }
    }

    // The keys --keys plays at the start of this frame; a tap lets go a frame later.
    void play_keys() {
        for (Key k : tapped_) mapper_.key_up(k);
        // Releases come before this frame's presses, so a key tapped on two frames in a row goes
        // up and then down again.
        tapped_.clear();
        // Frames count from 1 for the user: a tap at frame 5 is pressed when frames_done_ is 4 and
        // let go at the start of frame 6.
        const int frame = frames_done_ + 1;
        for (const KeyStep& k : options_.keys) {
            if (k.frame != frame) continue;
            switch (k.action) {
                case KeyStep::Action::Tap:
                    // Goes straight to the mapper, past handle_key_down(), so a played key reaches
                    // the game but doesn't toggle the help, the inspector or fullscreen.
                    mapper_.key_down(k.key);
                    tapped_.push_back(k.key);
                    break;
                case KeyStep::Action::Down: mapper_.key_down(k.key); break;
                case KeyStep::Action::Up: mapper_.key_up(k.key); break;
            }
        }
    }

    // Takes things down in order while the context is still alive: the ImGui backends before the
    // ImGui context they belong to, then the GL objects, the sound and the session. world() must
    // not be used afterwards.
    void shut_down() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        graphics_.reset();
        // The device goes before the world's sound does; voices move back to the tracker.
        world().system<engine::AudioSystem>().set_mixer(nullptr);
        audio_.reset();
        session_.reset();
    }

    // Valid only between open_session() and the end of shut_down(), as it dereferences the
    // session.
    engine::World& world() { return session_->world(); }

    // --- the frame

    void frame() {
        const auto frame_start = std::chrono::steady_clock::now();
        if (profiling_) world().profile().begin_frame(frames_done_ + 1);
        // Read once before the events, so every pointer event of this frame is converted with the
        // same window size.
        const WindowMetrics metrics = window_.metrics();
        timed(sec_events_, false, [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle_event(e, metrics);
        });
        // A quit found among the events skips the step and the drawing. The profile's frame was
        // already begun, so it is closed here.
        if (!running_) {
            if (profiling_) world().profile().end_frame();
            return;
        }
        // After the real events and before the flush, so played keys take effect in this frame's
        // step.
        play_keys();
        // A text field being edited keeps the game's keys still.
        if (engine::ui::focused_input(world())) mapper_.release_all();

        const Uint64 now = SDL_GetPerformanceCounter();
        double real = static_cast<double>(now - last_) / static_cast<double>(freq_);
        last_ = now;
        // A running average that moves a tenth of the way each frame: at 60, one frame of 50 ms
        // (20 a second) brings it to 56. A frame of zero length leaves it as it was.
        fps_ = real > 0 ? fps_ * 0.9f + 0.1f * static_cast<float>(1.0 / real) : fps_;
        // The average above uses the true time, the world the bounded one: a stop of 2 seconds
        // advances the game by 0.1.
        const double dt = screenshot_ ? kScreenshotFrameSeconds : std::clamp(real, 0.0, kMaxFrameSeconds);

        // A paused game takes no step, unless a single one was asked for; a screenshot run ignores
        // the pause. The mapper is flushed only in here, so a paused frame doesn't pass input to
        // the world.
        if (!control_.paused || control_.step_once || screenshot_) {
            // UI presses and the calls for this step come before the step, so the world reacts to
            // them in the same frame.
            for (const std::string& target : mapper_.flush(world().input())) press_ui_target(world(), target);
            // Numbered by steps taken, not frames shown, so paused frames don't use up numbers.
            // The first step is 0.
            session_->make_calls(steps_done_++);
            world().step(dt);
            control_.step_once = false;
        }
        // Outside the pause check, so ads keep running while the game is paused. The size is in
        // window units, to match the positions presses are tested with.
        ads_.update(engine::ad_network(), static_cast<float>(metrics.window_width),
                    static_cast<float>(metrics.window_height));
        // The current frame is still drawn and counted; the loop in run() ends after it.
        if (engine::app_quit().requested()) running_ = false;

        // Framebuffer 0 is the window itself.
        const GLuint fb = screenshot_ ? offscreen_.framebuffer : 0;
        timed(sec_scene_, true, [&] { graphics_->scene.draw(world(), pw_, ph_, fb); });
        const double seconds = static_cast<double>(now - started_) / static_cast<double>(freq_);
        timed(sec_ui_, true, [&] {
            glBindFramebuffer(GL_FRAMEBUFFER, fb);
            graphics_->ui.draw(world(), pw_, ph_, seconds);
        });
        timed(sec_overlays_, true, [&] { draw_overlays(fb, seconds); });
        timed(sec_present_, false, [&] { finish_frame(fb); });
        if (profiling_) world().profile().end_frame();
        // Measured from the top of the frame through the present, so it includes any wait for
        // vertical sync.
        stats_.add({std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - frame_start).count(),
                    graphics_->scene.draw_calls(), graphics_->scene.drawn_renderers()});
    }

    // The inspector, the help, the start hint, ads and notices, when any shows.
    void draw_overlays(GLuint fb, double seconds) {
        // The hint is kept out of screenshots and gives way to the help and the inspector.
        const bool hint = !screenshot_ && seconds < kHintSeconds && !show_help_ && !show_inspector_;
        ClipboardShare* share = session_->share();
        const bool notice = share && share->notice_showing(seconds);
        // The saving notice must show on its own too, not only over another overlay.
        const bool saving_notice = notices_.showing(seconds);
        // With nothing to show, the whole ImGui frame is skipped. ImGui's capture flags then keep
        // their last values, which is why handle_event() checks that an overlay is open before it
        // believes them.
        if (!(show_inspector_ || show_help_ || hint || ads_.visible() || notice || saving_notice)) return;
        ImGuiIO& io = ImGui::GetIO();
        // The backends go first, because ImGui::NewFrame() uses the display size and input they
        // supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        if (show_inspector_)
            inspector_.draw(world(), control_,
                            {fps_, graphics_->scene.draw_calls(), graphics_->scene.drawn_renderers(), profiling_});
        if (show_help_) draw_help_overlay(&show_help_);
        if (hint) {
            ImGui::SetNextWindowPos({10, 10});
            ImGui::SetNextWindowBgAlpha(0.5f);
            ImGui::Begin("##hint", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
            ImGui::TextUnformatted("F1 keys   F2 inspector   F11 fullscreen");
            ImGui::End();
        }
        // Ads and notices go over everything, the inspector included.
        ImDrawList& top = *ImGui::GetForegroundDrawList();
        // Later drawing covers earlier, so the two kinds of notice appear above an ad.
        ads_.draw(top);
        if (share) share->draw_notice(top, io.DisplaySize.x, io.DisplaySize.y, seconds);
        notices_.draw(top, io.DisplaySize.x, io.DisplaySize.y, seconds);
        ImGui::Render();
        // ImGui draws into whichever framebuffer is bound, so the target is bound again here.
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        glViewport(0, 0, pw_, ph_);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }

    // Shows the frame, or saves it and stops when the run has its frames.
    void finish_frame(GLuint fb) {
        // Counted before the checks below, so with 3 frames asked for it is the third one that is
        // saved or ends the run.
        ++frames_done_;
        if (screenshot_ && frames_done_ >= options_.frames) {
            if (!save_screenshot(fb, pw_, ph_, options_.screenshot, error_)) {
                std::cerr << "mechcity: " << error_ << "\n";
                status_ = kExitFailure;
            }
            running_ = false;
        }
        if (!screenshot_) SDL_GL_SwapWindow(window_.sdl());
        // In a window, 0 frames means no limit.
        if (!screenshot_ && options_.frames > 0 && frames_done_ >= options_.frames) running_ = false;
    }

    // --- events

    void handle_event(const SDL_Event& e, const WindowMetrics& metrics) {
        // ImGui gets every event, even with no overlay open, so its idea of held keys and buttons
        // is right when one opens.
        ImGui_ImplSDL2_ProcessEvent(&e);
        const ImGuiIO& io = ImGui::GetIO();
        const bool overlay = show_inspector_ || show_help_;
        const bool ui_mouse = overlay && io.WantCaptureMouse;
        const bool ui_keys = overlay && io.WantCaptureKeyboard;
        switch (e.type) {
            case SDL_QUIT: running_ = false; break;
            case SDL_WINDOWEVENT: handle_window_event(e.window); break;
            case SDL_KEYDOWN: handle_key_down(e.key, ui_keys); break;
            // Releases skip the overlay check: a key pressed in the game and let go over the
            // inspector would otherwise stay down.
            case SDL_KEYUP: mapper_.key_up(translate_key(e.key.keysym.sym)); break;
            case SDL_TEXTINPUT:
                // Typed text comes as its own event, with layout and shift already applied, so it
                // isn't put together from key presses.
                if (engine::ui::focused_input(world()) && !ui_keys) engine::ui::type_text(world(), e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // While an ad holds the press, moves are dropped too, so the game doesn't see a
                // drag that has no start.
                if (ui_mouse || ad_pointer_) break;
                // SDL also reports touches as mouse events. Those still move the UI pointer but
                // don't count as mouse movement for the game.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    mapper_.mouse_moved(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                hand_pointer(world(), pointer_.mouse_move(metrics, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                                          e.motion.which == SDL_TOUCH_MOUSEID));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: handle_mouse_button(e.button, metrics, ui_mouse); break;
            case SDL_MOUSEWHEEL: {
                if (ui_mouse) break;
                WheelEvent w = wheel_to_ui(metrics, static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY),
                                           e.wheel.preciseX, e.wheel.preciseY, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
                engine::ui::scroll_wheel(world(), w.position, w.notches);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: handle_finger(e.type, e.tfinger, metrics, ui_mouse); break;
            default: break;
        }
    }

    void handle_window_event(const SDL_WindowEvent& w) {
        // A screenshot's size is fixed by the options, so a resize is ignored there.
        if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && !screenshot_) {
            // Read afresh, because the metrics taken at the start of the frame are from before
            // this resize.
            WindowMetrics m = window_.metrics();
            pw_ = m.pixel_width;
            ph_ = m.pixel_height;
            session_->set_screen_size(pw_, ph_);
        } else if (w.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases that happen while another window has the focus may not arrive here, so held
            // keys, the pointer and an ad's press are all ended now.
            mapper_.release_all();
            hand_pointer(world(), pointer_.cancel());
            ad_pointer_ = false;
            engine::app_state_changed().raise(engine::AppState::Background);
        } else if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            // The application is back in the foreground (an app-open ad may show).
            engine::app_state_changed().raise(engine::AppState::Foreground);
        }
    }

    // A key is offered in turn to the window's own commands, an open overlay, the text field being
    // edited and the game; the first that takes it ends the search.
    void handle_key_down(const SDL_KeyboardEvent& key, bool ui_keys) {
        Key k = translate_key(key.keysym.sym);
        // Only the first press of a held key counts as a command, or holding it would switch the
        // view on and off.
        if (key.repeat == 0) {
            switch (window_command(k)) {
                case WindowCommand::ToggleHelp: show_help_ = !show_help_; return;
                case WindowCommand::ToggleInspector:
                    show_inspector_ = !show_inspector_;
                    // Its frame panel shows the profile from the first opening on.
                    if (show_inspector_) start_profiling();
                    return;
                case WindowCommand::ToggleFullscreen:
                    fullscreen_ = !fullscreen_;
                    // The desktop kind of fullscreen keeps the screen's own resolution. The new
                    // size then arrives as a size-changed event, which updates pw_ and ph_.
                    SDL_SetWindowFullscreen(window_.sdl(), fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    return;
                case WindowCommand::None: break;
            }
        }
        if (ui_keys) return;
        if (engine::ui::focused_input(world())) {
            // A text field has the keyboard: keys edit it instead of playing.
            if (k == Key::Backspace) engine::ui::backspace(world());
            // Backspace may repeat while held, but Return submits once per press.
            if (k == Key::Return && key.repeat == 0) engine::ui::submit(world());
            return;
        }
        if (key.repeat == 0) mapper_.key_down(k);
    }

    void handle_mouse_button(const SDL_MouseButtonEvent& b, const WindowMetrics& metrics, bool ui_mouse) {
        const bool down = b.type == SDL_MOUSEBUTTONDOWN;
        // Only presses are held back; a release goes on, so a press that began in the game can end
        // over an overlay.
        if (down && ui_mouse) return;
        // A press on an ad is the ad's, down to its release.
        if (down && b.button == SDL_BUTTON_LEFT &&
            ads_.press(engine::ad_network(), static_cast<float>(b.x), static_cast<float>(b.y))) {
            ad_pointer_ = true;
            return;
        }
        // Until the left button comes up, the other buttons are swallowed as well.
        if (ad_pointer_) {
            if (!down && b.button == SDL_BUTTON_LEFT) ad_pointer_ = false;
            return;
        }
        const bool touch = b.which == SDL_TOUCH_MOUSEID;
        // A touch posing as a mouse isn't a mouse button to the game's input map; it reaches the
        // world only as a pointer.
        if (!touch) {
            if (b.button == SDL_BUTTON_LEFT) mapper_.mouse_button(MouseButton::Left, down);
            if (b.button == SDL_BUTTON_RIGHT) mapper_.mouse_button(MouseButton::Right, down);
            if (b.button == SDL_BUTTON_MIDDLE) mapper_.mouse_button(MouseButton::Middle, down);
        }
        // The UI pointer follows the left button alone.
        if (b.button != SDL_BUTTON_LEFT) return;
        float x = static_cast<float>(b.x), y = static_cast<float>(b.y);
        hand_pointer(world(), down ? pointer_.mouse_down(metrics, x, y, touch) : pointer_.mouse_up(metrics, x, y, touch));
    }

    // A finger that went down on an ad is the ad's until it lifts.
    void handle_finger(Uint32 type, const SDL_TouchFingerEvent& f, const WindowMetrics& metrics, bool ui_mouse) {
        // Looked up before the switch. The push_back below makes this iterator invalid, but that
        // branch returns without using it again.
        auto on_ad = std::find(ad_fingers_.begin(), ad_fingers_.end(), f.fingerId);
        switch (type) {
            case SDL_FINGERDOWN:
                // SDL gives finger positions as fractions of the window, while ads use window
                // units: 0.25 in a window 1280 wide is 320.
                if (ads_.press(engine::ad_network(), f.x * static_cast<float>(metrics.window_width),
                               f.y * static_cast<float>(metrics.window_height))) {
                    ad_fingers_.push_back(f.fingerId);
                    return;
                }
                // An overlay can block only the start of a touch. Moves and lifts go to the router
                // regardless, so a finger already down in the game is let go properly.
                if (!ui_mouse) hand_pointer(world(), pointer_.finger_down(metrics, f.fingerId, f.x, f.y));
                return;
            case SDL_FINGERMOTION:
                if (on_ad != ad_fingers_.end()) return;
                hand_pointer(world(), pointer_.finger_move(metrics, f.fingerId, f.x, f.y));
                return;
            case SDL_FINGERUP:
                if (on_ad != ad_fingers_.end()) {
                    ad_fingers_.erase(on_ad);
                    return;
                }
                hand_pointer(world(), pointer_.finger_up(metrics, f.fingerId, f.x, f.y));
                return;
            default: return;
        }
    }

    // Members are destroyed from the last to the first, so moving one of those below changes the
    // order of tear-down when set-up fails.
    const LaunchOptions& options_;
    const bool screenshot_;
    // Above everything that holds GL objects, so the context outlives them.
    Window window_;
    std::string error_;
    std::unique_ptr<Session> session_;
    // Below the session, so the device closes before the world does; fail() has already detached
    // it from the world by then.
    std::unique_ptr<AudioDevice> audio_;
    // The drawing size in pixels, not window units.
    int pw_ = 0, ph_ = 0;
    std::unique_ptr<Graphics> graphics_;
    Offscreen offscreen_;

    InputMapper mapper_;
    PointerRouter pointer_;
    Inspector inspector_;
    FrameControl control_;
    bool show_inspector_ = false;
    bool show_help_ = false;
    bool fullscreen_ = false;
    bool running_ = true;
    AdOverlay ads_;
    NoticeBanner notices_;
    bool ad_pointer_ = false;               // the mouse went down on an ad
    std::vector<SDL_FingerID> ad_fingers_;  // fingers that went down on an ad
    int frames_done_ = 0;
    int steps_done_ = 0;  // world steps, for --call
    int status_ = kExitOk;
    std::string gl_line_;
    bool profiling_ = false;
    // The profile's section numbers, -1 until start_profiling() sets them; timed() doesn't use
    // them before that.
    int sec_events_ = -1, sec_scene_ = -1, sec_ui_ = -1, sec_overlays_ = -1, sec_present_ = -1;
    FrameStats stats_;
    std::vector<Key> tapped_;  // --keys taps to let go next frame
    // Performance counter values. The frequency starts at 1 rather than 0 because it is a divisor.
    Uint64 freq_ = 1, last_ = 0, started_ = 0;
    float fps_ = 0;
};

}  // namespace

// Gives the process's exit status. The arguments are parsed before SDL starts, so a run that ends
// there needs no display.
int run(const std::vector<std::string>& args, const std::filesystem::path& default_content,
        std::function<std::string(const Selection&)> check_selection) {
    LaunchOptions options;
    // The default content and the selection check are in the options before parsing, so the parser
    // can already work with them.
    options.content = default_content;
    options.check_selection = std::move(check_selection);
    // Zero or more is an exit status, and the run ends here; a negative value means carry on.
    if (int status = parse_launch_args(args, options, std::cout, std::cerr); status >= 0) return status;
    const bool screenshot = !options.screenshot.empty();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "mechcity: no display to open a window on (" << SDL_GetError()
                  << "). Run it on a desktop, or under xvfb-run for a screenshot.\n";
        return kExitNoDisplay;
    }
    SdlQuit sdl_quit;
    // With no display SDL falls back to a driver that draws nowhere; a window
    // there would run unseen until killed. Judged by what SDL opened, not by
    // the environment. A screenshot needs no screen, so it may go on.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !screenshot && !shows_windows(driver)) {
        std::cerr << "mechcity: no display to open a window on (SDL's video driver is \""
                  << (driver ? driver : "none")
                  << "\"). Run it on a desktop, or under xvfb-run for a screenshot.\n";
        return kExitNoDisplay;
    }
    // Declared after the options and the SDL guard, so it is destroyed before both: it refers to
    // the first and needs SDL running to close its window.
    App app(options);
    return app.run();
}

}  // namespace frontend
