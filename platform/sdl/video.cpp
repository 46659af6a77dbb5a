// Video backend: SDL window and renderer, or an offscreen software renderer for headless runs
// and screenshots.
#include "platform/sdl/video.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "platform/runtime/runtime.hpp"
#include "platform/runtime/web_trace.hpp"
#include "platform/runtime/window_size.hpp"
#include "platform/sdl/gamepad.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/png_file.hpp"

namespace ht {

namespace {

// With no display SDL falls back on its offscreen driver, and the game would run unseen until
// killed. A driver asked for by name (the benchmarks' dummy driver) is taken as meant.
bool display_present() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != '\0') {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) != "offscreen" &&
           std::string_view(driver) != "dummy";
}

// Why no display was found: none named, or the one named would not open (no server there, or
// no access to it).
std::string missing_display() {
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = SDL_getenv(variable);
        if (value != nullptr && *value != '\0') {
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
        }
    }
    if (named.empty()) {
        return "no display found (DISPLAY and WAYLAND_DISPLAY are unset)";
    }
    return "the display could not be opened (" + named + ")";
}

// SDL's image and font libraries are set up once per Video; SDL keeps its own counts.
struct SdlLibraries {
    explicit SdlLibraries(bool window) {
        const Uint32 flags = window ? (SDL_INIT_VIDEO | SDL_INIT_EVENTS) : 0;
        if (SDL_Init(flags) != 0) {
            throw std::runtime_error(
                std::string(window ? "cannot open a window: " : "cannot start SDL: ") +
                SDL_GetError());
        }
        if (window && !display_present()) {
            throw std::runtime_error("cannot open a window: " + missing_display());
        }
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
            throw std::runtime_error(std::string("cannot start SDL_image: ") + IMG_GetError());
        }
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        }
    }
    ~SdlLibraries() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

// The OpenGL renderer string of an accelerated renderer when it names a software rasteriser.
std::optional<std::string> software_gl_name(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name).substr(0, 6) != "opengl") {
        return std::nullopt;  // Direct3D, Metal: the system's own
    }
    // SDL's OpenGL renderers leave their context current.
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = get != nullptr ? get(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(name));
    if (!is_software_rasteriser(text)) {
        return std::nullopt;
    }
    return text;
}

// On desktop Linux a GPU shows as a DRM render node (or NVIDIA's own device); without one OpenGL
// can only be a software rasteriser, not worth starting (its start-up alone costs 100 MB).
bool gpu_may_be_present() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) {
        return true;
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) {
            return true;
        }
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

bool is_software_rasteriser(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct Video::Impl {
    Impl(const Options& o, const SpriteCatalog& s) : options(o), sprites(s), libs(o.window) {}
    ~Impl() {
        offscreen_painter.reset();
        if (offscreen_renderer != nullptr) {
            SDL_DestroyRenderer(offscreen_renderer);
        }
        if (offscreen != nullptr) {
            SDL_FreeSurface(offscreen);
        }
        window_painter.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void open_window();
    void open_renderer();
    // What the first frame does not need waits until it is on screen: the window's icon, the
    // gamepads (a pad plugged in before is announced as it opens).
    void after_first_frame();
    Painter& offscreen_target();

    Options options;
    const SpriteCatalog& sprites;
    SdlLibraries libs;
    std::unique_ptr<Gamepads> pads;  // with a window, or once a script presses a pad
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool paused = false;  // minimised, out of focus or sent to the background
    std::function<void(std::optional<PointerAt>)> pointer;
    std::unique_ptr<Painter> window_painter;
    SDL_Surface* offscreen = nullptr;
    SDL_Renderer* offscreen_renderer = nullptr;
    std::unique_ptr<Painter> offscreen_painter;
    bool has_vsync = false;
    bool first_shown = false;
    bool after_first_due = false;  // after_first_frame at the next poll
    // The picture files found on disk: files only arrive (a page streams them in), so each is
    // looked for until it is there, then never again.
    std::unordered_set<std::string> files_here;
};

void Video::Impl::after_first_frame() {
#ifndef __EMSCRIPTEN__
    // A page's icons are its own (SDL keeps a browser window's icon and shows it nowhere).
    if (SDL_Surface* icon = IMG_Load((options.assets / "icons" / "icon_256.png").c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
#endif
    if (pads == nullptr) {
        // A browser's first look for gamepads waits on its gamepad service starting.
        const TraceSpan span("gamepads");
        pads = std::make_unique<Gamepads>(options.gamepad_mappings);
    }
}

void Video::Impl::open_window() {
    // Without this SDL routes the software renderer through a software OpenGL, at several times
    // the CPU and memory; accelerated renderers never read it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // One tap is one release: touches arrive as synthesised mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    int w = kSurfaceWidth, h = kSurfaceHeight;
    SDL_Rect usable;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas itself (web/page.js makes its context at this size).
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1280 && usable.h >= 800) {
        w = w * 3 / 2;
        h = h * 3 / 2;
    }
#else
    // The display the window opens on: the centred window's, the first one.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize size = first_window_size(usable.w, usable.h);
        w = size.w;
        h = size.h;
    }
#endif
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // The renderer draws with WebGL: a window made for it is not made again when the renderer
    // opens (the canvas would be emptied and sized anew each time, a wait on the GPU each).
    flags |= SDL_WINDOW_OPENGL;
    // A 2D renderer never tests depth: without the buffer the canvas is sized and cleared at
    // half the cost (web/page.js makes its early context the same way).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    {
        const TraceSpan span("window");
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
    }
    if (window == nullptr) {
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(window, kSurfaceWidth / 2, kSurfaceHeight / 2);
}

void Video::Impl::open_renderer() {
    Uint32 rflags = 0;
    switch (options.renderer) {
        case RendererKind::software:
            rflags = SDL_RENDERER_SOFTWARE;
            break;
        case RendererKind::accelerated:
            rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
            break;
        case RendererKind::automatic:
            rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
            break;
    }
    if (options.renderer != RendererKind::automatic || gpu_may_be_present()) {
        const TraceSpan span("renderer");
        renderer = SDL_CreateRenderer(window, -1, rflags);
    }
    if (options.renderer == RendererKind::automatic) {
        // An OpenGL that rasterises on the CPU costs several times SDL's own software renderer.
        if (renderer != nullptr) {
            if (const auto gl = software_gl_name(renderer)) {
                std::cerr << "horror-trivia: OpenGL here is " << *gl
                          << ", a software rasteriser; drawing with SDL's software renderer\n";
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
        if (renderer == nullptr) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (renderer == nullptr) {
        throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        has_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // Letterboxed to the game's logical surface on any window size or pixel density.
    SDL_RenderSetLogicalSize(renderer, kSurfaceWidth, kSurfaceHeight);
    // Pictures load as they are first drawn, on a worker thread. With decode_inline (the
    // benchmark's counts then repeat exactly, whatever the threads' timing), one picture
    // decodes at the end of each frame that asks for one. A browser has no threads: its
    // pictures decode, and its texts are composed, a piece at a time in the time its frames
    // leave.
#ifdef __EMSCRIPTEN__
    window_painter =
        std::make_unique<Painter>(renderer, options.assets, sprites, Painter::Pacing::in_spare_time,
                                  PictureCache::Decoding::in_slices);
#else
    const auto decoding = options.decode_inline ? PictureCache::Decoding::one_per_frame
                                                : PictureCache::Decoding::worker;
    window_painter = std::make_unique<Painter>(renderer, options.assets, sprites,
                                               Painter::Pacing::paced, decoding);
#endif
}

Painter& Video::Impl::offscreen_target() {
    if (offscreen_painter == nullptr) {
        offscreen = SDL_CreateRGBSurfaceWithFormat(0, kSurfaceWidth, kSurfaceHeight, 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        if (offscreen == nullptr) {
            throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
        }
        offscreen_renderer = SDL_CreateSoftwareRenderer(offscreen);
        if (offscreen_renderer == nullptr) {
            throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
        }
        // Screenshots show every picture: this one waits for its decodes.
        offscreen_painter =
            std::make_unique<Painter>(offscreen_renderer, options.assets, sprites,
                                      Painter::Pacing::all_at_once, PictureCache::Decoding::now);
    }
    return *offscreen_painter;
}

Video::Video(const Options& options, const SpriteCatalog& sprites)
    : impl_(std::make_unique<Impl>(options, sprites)) {
    if (options.window) {
        impl_->open_window();
        if (!options.renderer_later) {
            impl_->open_renderer();
        }
    }
}

void Video::open_renderer() {
    if (impl_->window != nullptr && impl_->renderer == nullptr) {
        impl_->open_renderer();
    }
}

Video::~Video() = default;

bool Video::present(const DrawList& list) {
    if (impl_->window_painter == nullptr || !impl_->window_painter->draw(list)) {
        return false;
    }
    SDL_RenderPresent(impl_->renderer);
    if (!impl_->first_shown) {
        impl_->first_shown = true;
#ifdef __EMSCRIPTEN__
        // A page shows the frame only once this task ends: what waits for it comes a frame on.
        impl_->after_first_due = true;
#else
        impl_->after_first_frame();
#endif
    }
    return true;
}

bool Video::work_ahead() {
    return impl_->window_painter != nullptr && impl_->window_painter->work_ahead();
}

bool Video::files_present(const DrawList& list) const {
    const auto here = [this](const std::filesystem::path& f) {
        std::string key = f.string();
        if (impl_->files_here.count(key) != 0) {
            return true;
        }
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec)) {
            return false;
        }
        impl_->files_here.insert(std::move(key));
        return true;
    };
    for (const DrawCmd& cmd : list.cmds) {
        if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
            // A strip of one file a frame needs only the frame drawn.
            const SpriteInfo& s = impl_->sprites.at(sp->sprite);
            const int files = std::max<int>(1, static_cast<int>(s.frame_files.size()));
            const int frame = ((sp->frame % files) + files) % files;
            if (!here(impl_->options.assets / "sprites" /
                      s.file_of(s.frame_files.empty() ? 0 : frame))) {
                return false;
            }
        } else if (const auto* b = std::get_if<BannerCmd>(&cmd)) {
            if (!here(impl_->options.assets / "ads" / b->image)) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::uint32_t> Video::render_pixels(const DrawList& list) {
    Painter& p = impl_->offscreen_target();
    p.draw(list);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSurfaceWidth) * kSurfaceHeight);
    SDL_Surface* s = impl_->offscreen;
    SDL_LockSurface(s);
    for (int y = 0; y < kSurfaceHeight; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::copy(row, row + kSurfaceWidth,
                  pixels.begin() + static_cast<std::ptrdiff_t>(y) * kSurfaceWidth);
    }
    SDL_UnlockSurface(s);
    return pixels;
}

std::optional<std::string> Video::screenshot(const DrawList& list,
                                             const std::filesystem::path& file) {
    try {
        impl_->offscreen_target().draw(list);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return save_png(impl_->offscreen, file);
}

void Video::finish_opening() {
    if (impl_->after_first_due) {
        impl_->after_first_due = false;
        impl_->after_first_frame();
    }
}

bool Video::poll(const std::function<void(double, double)>& tap,
                 const std::function<void(std::string)>& key) {
    if (impl_->window == nullptr) {
        return true;
    }
    finish_opening();
    SDL_Event ev;
    bool open = true;
    while (SDL_PollEvent(&ev) != 0) {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONUP:
                // With a logical size set, SDL reports mouse positions in logical pixels.
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    tap(ev.button.x, ev.button.y);
                    tell_pointer(ev.button.which == SDL_TOUCH_MOUSEID
                                     ? std::nullopt
                                     : std::optional<PointerAt>(
                                           {ev.button.x * 1.0, ev.button.y * 1.0, false}));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT) {
                    tell_pointer(PointerAt{ev.button.x * 1.0, ev.button.y * 1.0, true});
                }
                break;
            case SDL_MOUSEMOTION:
                tell_pointer(PointerAt{ev.motion.x * 1.0, ev.motion.y * 1.0,
                                       (ev.motion.state & SDL_BUTTON_LMASK) != 0});
                break;
            case SDL_KEYDOWN: {
                if (ev.key.repeat != 0) {
                    break;
                }
                const SDL_Keycode sym = ev.key.keysym.sym;
                const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
                    toggle_fullscreen();
                } else if (sym == SDLK_TAB && (ev.key.keysym.mod & KMOD_SHIFT) != 0) {
                    key("Shift+Tab");
                } else {
                    key(SDL_GetKeyName(sym));
                }
                break;
            }
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (impl_->window_painter != nullptr) {
                    impl_->window_painter->invalidate();
                }
                break;
            case SDL_WINDOWEVENT:
                // Exposed, resized, restored: what the window showed may be gone.
                if (impl_->window_painter != nullptr) {
                    impl_->window_painter->invalidate();
                }
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_LEAVE:
                        tell_pointer(std::nullopt);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        impl_->paused = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        impl_->paused = false;
                        break;
                    default:
                        break;
                }
                break;
            // A phone or tablet sending the app away and bringing it back.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                impl_->paused = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                impl_->paused = false;
                break;
            default:
                if (ev.type >= SDL_CONTROLLERAXISMOTION &&
                    ev.type <= SDL_CONTROLLERDEVICEREMAPPED && impl_->pads != nullptr) {
                    if (auto k = impl_->pads->translate(ev)) {
                        key(std::move(*k));
                    }
                }
                break;
        }
    }
    return open;
}

std::optional<std::string> Video::press_pad(const std::string& button,
                                            const std::function<void(std::string)>& key) {
    if (impl_->pads == nullptr) {
        impl_->pads = std::make_unique<Gamepads>(impl_->options.gamepad_mappings);
    }
    return impl_->pads->press_virtual(button, key);
}

void Video::on_pointer(std::function<void(std::optional<PointerAt>)> pointer) {
    impl_->pointer = std::move(pointer);
}

void Video::tell_pointer(std::optional<PointerAt> at) {
    if (impl_->pointer) {
        impl_->pointer(at);
    }
}

bool Video::paused() const {
    return impl_->paused;
}

void Video::toggle_fullscreen() {
    if (impl_->window == nullptr) {
        return;
    }
    const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Video::keep_awake() {
    if (impl_->window != nullptr) {
        SDL_DisableScreenSaver();
    }
}

bool Video::vsync() const {
    return impl_->has_vsync;
}

std::size_t Video::text_rasterisations() const {
    std::size_t n = 0;
    if (impl_->window_painter) {
        n += impl_->window_painter->text_rasterisations();
    }
    if (impl_->offscreen_painter) {
        n += impl_->offscreen_painter->text_rasterisations();
    }
    return n;
}

}  // namespace ht
