#include "frontend/app.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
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
#include "frontend/cli.hpp"
#include "frontend/font.hpp"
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
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;
// How long the "F1 keys" hint shows after start.
constexpr double kHintSeconds = 8.0;

Key translate_key(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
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
    GLuint framebuffer = 0, color = 0, depth = 0;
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
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    }
    ~Offscreen() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

bool save_screenshot(GLuint framebuffer, int w, int h, const std::filesystem::path& file, std::string& error) {
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    flip_rows(p);
    // Blending leaves the framebuffer's alpha meaningless; the picture is opaque.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return write_png(file, p, error);
}

class Window {
public:
    ~Window() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
    }
    // Tries the context asked for, then the other kind; false when neither works.
    bool open(const LaunchOptions& o, std::string& error) {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!o.screenshot.empty()) flags |= SDL_WINDOW_HIDDEN;
        for (bool es : {o.gles, !o.gles}) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            window_ = SDL_CreateWindow("mechcity", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
            if (!window_) {
                error = SDL_GetError();
                continue;
            }
            context_ = SDL_GL_CreateContext(window_);
            if (context_) {
                es_ = !epoxy_is_desktop_gl();
                return true;
            }
            error = SDL_GetError();
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        return false;
    }
    [[nodiscard]] SDL_Window* sdl() const { return window_; }
    [[nodiscard]] SDL_GLContext context() const { return context_; }
    [[nodiscard]] bool es() const { return es_; }
    [[nodiscard]] WindowMetrics metrics() const {
        WindowMetrics m;
        SDL_GetWindowSize(window_, &m.window_width, &m.window_height);
        SDL_GL_GetDrawableSize(window_, &m.pixel_width, &m.pixel_height);
        m.pixel_width = std::max(1, m.pixel_width);
        m.pixel_height = std::max(1, m.pixel_height);
        return m;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool es_ = false;
};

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
    if (!video_driver) return false;
    const std::string_view d = video_driver;
    return d != "offscreen" && d != "dummy" && d != "evdev";
}

}  // namespace

int run(const std::vector<std::string>& args, const std::filesystem::path& default_content,
        std::function<std::string(const Selection&)> check_selection) {
    LaunchOptions options;
    options.content = default_content;
    options.check_selection = std::move(check_selection);
    if (int status = parse_launch_args(args, options, std::cout, std::cerr); status >= 0) return status;
    const bool screenshot = !options.screenshot.empty();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "mechcity: no display to open a window on (" << SDL_GetError()
                  << "). Run it on a desktop, or under xvfb-run for a screenshot.\n";
        return kExitNoDisplay;
    }
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } sdl_quit;
    // With no display SDL falls back to a driver that draws nowhere; a window
    // there would run unseen until killed. Judged by what SDL opened, not by
    // the environment. A screenshot needs no screen, so it may go on.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !screenshot && !shows_windows(driver)) {
        std::cerr << "mechcity: no display to open a window on (SDL's video driver is \""
                  << (driver ? driver : "none")
                  << "\"). Run it on a desktop, or under xvfb-run for a screenshot.\n";
        return kExitNoDisplay;
    }

    Window window;
    std::string error;
    if (!window.open(options, error)) {
        std::cerr << "mechcity: no OpenGL 3.3 or OpenGL ES 3.0 context (" << error << ")\n";
        return kExitNoDisplay;
    }
    SDL_GL_MakeCurrent(window.sdl(), window.context());
    // Vertical sync for play; a screenshot run goes as fast as it can.
    if (!screenshot && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (screenshot) SDL_GL_SetSwapInterval(0);

    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(options);
    } catch (const engine::StoreInUse& e) {
        std::cerr << "mechcity: " << e.what() << "\n";
        return kExitSaveInUse;
    } catch (const engine::StoreError& e) {
        std::cerr << "mechcity: " << e.what() << "\n";
        return kExitFailure;
    }
    engine::World& world = session->world();
    // Warnings and errors also go to the terminal; everything is in the inspector's log.
    world.log().set_sink([](const engine::LogLine& l) {
        if (l.level != engine::LogLevel::Info) std::cerr << "[" << engine::to_string(l.level) << "] " << l.text << "\n";
    });
    for (const auto& l : world.log().lines())
        if (l.level != engine::LogLevel::Info) std::cerr << "[" << engine::to_string(l.level) << "] " << l.text << "\n";

    std::unique_ptr<AudioDevice> audio;
    std::string audio_line;
    if (!screenshot) {
        audio = AudioDevice::open(audio_line);
        if (audio) {
            world.system<engine::AudioSystem>().set_mixer(audio.get());
            audio_line = "audio: " + audio->description();
        } else {
            audio_line += "; sounds are tracked, not heard";
        }
    } else {
        audio_line = "audio: a screenshot run plays no sound";
    }
    engine::log_info(audio_line);
    std::cout << "mechcity: " << audio_line << std::endl;

    int pw = options.width, ph = options.height;
    if (!screenshot) {
        WindowMetrics m = window.metrics();
        pw = m.pixel_width;
        ph = m.pixel_height;
    }
    session->set_screen_size(pw, ph);

    if (std::string err = session->open_first_scene(); !err.empty()) {
        std::cerr << "mechcity: " << err << "\n";
        world.system<engine::AudioSystem>().set_mixer(nullptr);
        return session->selection_refused() ? kExitUsage : kExitFailure;
    }

    const std::string gl_line = std::string("graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                                " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    engine::log_info(gl_line);
    std::cout << "mechcity: " << gl_line << std::endl;
    auto graphics = std::make_unique<Graphics>(window.es(), &session->content());
    if (!graphics->font.load(kDefaultFontFile, error)) engine::log_error("font: " + error + "; texts are not drawn");
    if (!graphics->scene.init(error) || !graphics->ui.init(error)) {
        std::cerr << "mechcity: the graphics driver refused a shader: " << error << "\n";
        world.system<engine::AudioSystem>().set_mixer(nullptr);
        return kExitFailure;
    }
    Offscreen offscreen;
    if (screenshot && !offscreen.make(pw, ph)) {
        std::cerr << "mechcity: cannot make a " << pw << "x" << ph << " picture to draw into\n";
        world.system<engine::AudioSystem>().set_mixer(nullptr);
        return kExitFailure;
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini dropped in the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
    ImGui_ImplOpenGL3_Init(window.es() ? "#version 300 es" : "#version 330 core");

    InputMapper mapper;
    PointerRouter pointer;
    Inspector inspector;
    FrameControl control;
    bool show_inspector = options.inspector;
    bool show_help = false;
    bool fullscreen = false;
    bool running = true;
    AdOverlay ads;
    bool ad_pointer = false;               // the mouse went down on an ad
    std::vector<SDL_FingerID> ad_fingers;  // fingers that went down on an ad
    int frames_done = 0;
    int status = kExitOk;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 started = last;
    float fps = 0;

    while (running) {
        ImGuiIO& io = ImGui::GetIO();
        const WindowMetrics metrics = window.metrics();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            const bool ui_mouse = (show_inspector || show_help) && io.WantCaptureMouse;
            const bool ui_keys = (show_inspector || show_help) && io.WantCaptureKeyboard;
            engine::InputField* editing = engine::ui::focused_input(world);
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !screenshot) {
                        WindowMetrics m = window.metrics();
                        pw = m.pixel_width;
                        ph = m.pixel_height;
                        session->set_screen_size(pw, ph);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        mapper.release_all();
                        hand_pointer(world, pointer.cancel());
                        ad_pointer = false;
                        engine::app_state_changed().raise(engine::AppState::Background);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        // The application is back in the foreground (an app-open ad may show).
                        engine::app_state_changed().raise(engine::AppState::Foreground);
                    }
                    break;
                case SDL_KEYDOWN: {
                    Key k = translate_key(e.key.keysym.sym);
                    if (e.key.repeat == 0) {
                        switch (window_command(k)) {
                            case WindowCommand::ToggleHelp: show_help = !show_help; continue;
                            case WindowCommand::ToggleInspector: show_inspector = !show_inspector; continue;
                            case WindowCommand::ToggleFullscreen:
                                fullscreen = !fullscreen;
                                SDL_SetWindowFullscreen(window.sdl(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                                continue;
                            case WindowCommand::None: break;
                        }
                    }
                    if (ui_keys) break;
                    if (editing) {
                        // A text field has the keyboard: keys edit it instead of playing.
                        if (k == Key::Backspace) engine::ui::backspace(world);
                        if (k == Key::Return && e.key.repeat == 0) engine::ui::submit(world);
                        break;
                    }
                    if (e.key.repeat == 0) mapper.key_down(k);
                    break;
                }
                case SDL_KEYUP: mapper.key_up(translate_key(e.key.keysym.sym)); break;
                case SDL_TEXTINPUT:
                    if (editing && !ui_keys) engine::ui::type_text(world, e.text.text);
                    break;
                case SDL_MOUSEMOTION:
                    if (ui_mouse || ad_pointer) break;
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        mapper.mouse_moved(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
                    hand_pointer(world, pointer.mouse_move(metrics, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                                           e.motion.which == SDL_TOUCH_MOUSEID));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    if (down && ui_mouse) break;
                    // A press on an ad is the ad's, down to its release.
                    if (down && e.button.button == SDL_BUTTON_LEFT &&
                        ads.press(engine::ad_network(), static_cast<float>(e.button.x), static_cast<float>(e.button.y))) {
                        ad_pointer = true;
                        break;
                    }
                    if (ad_pointer) {
                        if (!down && e.button.button == SDL_BUTTON_LEFT) ad_pointer = false;
                        break;
                    }
                    const bool touch = e.button.which == SDL_TOUCH_MOUSEID;
                    if (!touch) {
                        if (e.button.button == SDL_BUTTON_LEFT) mapper.mouse_button(MouseButton::Left, down);
                        if (e.button.button == SDL_BUTTON_RIGHT) mapper.mouse_button(MouseButton::Right, down);
                        if (e.button.button == SDL_BUTTON_MIDDLE) mapper.mouse_button(MouseButton::Middle, down);
                    }
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
                    hand_pointer(world, down ? pointer.mouse_down(metrics, x, y, touch) : pointer.mouse_up(metrics, x, y, touch));
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    if (ui_mouse) break;
                    WheelEvent w = wheel_to_ui(metrics, static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY),
                                               e.wheel.preciseX, e.wheel.preciseY, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED);
                    engine::ui::scroll_wheel(world, w.position, w.notches);
                    break;
                }
                case SDL_FINGERDOWN:
                    if (ads.press(engine::ad_network(), e.tfinger.x * static_cast<float>(metrics.window_width),
                                  e.tfinger.y * static_cast<float>(metrics.window_height))) {
                        ad_fingers.push_back(e.tfinger.fingerId);
                        break;
                    }
                    if (!ui_mouse) hand_pointer(world, pointer.finger_down(metrics, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERMOTION:
                    if (std::find(ad_fingers.begin(), ad_fingers.end(), e.tfinger.fingerId) != ad_fingers.end()) break;
                    hand_pointer(world, pointer.finger_move(metrics, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (auto f = std::find(ad_fingers.begin(), ad_fingers.end(), e.tfinger.fingerId); f != ad_fingers.end()) {
                        ad_fingers.erase(f);
                        break;
                    }
                    hand_pointer(world, pointer.finger_up(metrics, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y));
                    break;
                default: break;
            }
        }
        if (!running) break;
        // A text field being edited keeps the game's keys still.
        if (engine::ui::focused_input(world)) mapper.release_all();

        const Uint64 now = SDL_GetPerformanceCounter();
        double real = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        fps = real > 0 ? fps * 0.9f + 0.1f * static_cast<float>(1.0 / real) : fps;
        const double dt = screenshot ? kScreenshotFrameSeconds : std::clamp(real, 0.0, kMaxFrameSeconds);

        if (!control.paused || control.step_once || screenshot) {
            for (const std::string& target : mapper.flush(world.input())) press_ui_target(world, target);
            world.step(dt);
            control.step_once = false;
        }
        ads.update(engine::ad_network(), static_cast<float>(metrics.window_width),
                   static_cast<float>(metrics.window_height));
        if (engine::app_quit().requested()) running = false;

        const GLuint fb = screenshot ? offscreen.framebuffer : 0;
        graphics->scene.draw(world, pw, ph, fb);
        const double seconds = static_cast<double>(now - started) / static_cast<double>(freq);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        graphics->ui.draw(world, pw, ph, seconds);

        const bool hint = !screenshot && seconds < kHintSeconds && !show_help && !show_inspector;
        ClipboardShare* share = session->share();
        const bool notice = share && share->notice_showing(seconds);
        if (show_inspector || show_help || hint || ads.visible() || notice) {
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplSDL2_NewFrame();
            ImGui::NewFrame();
            if (show_inspector) inspector.draw(world, control, fps, graphics->scene.draw_calls());
            if (show_help) draw_help_overlay(&show_help);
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
            ads.draw(top);
            if (share) share->draw_notice(top, io.DisplaySize.x, io.DisplaySize.y, seconds);
            ImGui::Render();
            glBindFramebuffer(GL_FRAMEBUFFER, fb);
            glViewport(0, 0, pw, ph);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        }

        ++frames_done;
        if (screenshot && frames_done >= options.frames) {
            if (!save_screenshot(fb, pw, ph, options.screenshot, error)) {
                std::cerr << "mechcity: " << error << "\n";
                status = kExitFailure;
            }
            running = false;
        }
        if (!screenshot) SDL_GL_SwapWindow(window.sdl());
        if (!screenshot && options.frames > 0 && frames_done >= options.frames) running = false;
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    graphics.reset();
    // The device goes before the world's sound does; voices move back to the tracker.
    world.system<engine::AudioSystem>().set_mixer(nullptr);
    audio.reset();
    session.reset();
    return status;
}

}  // namespace frontend
