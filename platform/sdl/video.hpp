// Pictures on screen: the window (or, headless, an offscreen surface made on demand), drawn
// from a draw list. This header keeps SDL out of its users.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/pointer.hpp"
#include "platform/runtime/sprite_catalog.hpp"

namespace ht {

// True when an OpenGL renderer string names a rasteriser that runs on the CPU (llvmpipe,
// softpipe, swrast): `--renderer auto` then uses SDL's software renderer instead.
bool is_software_rasteriser(std::string_view gl_renderer);

class Video {
  public:
    enum class RendererKind { software, accelerated, automatic };

    struct Options {
        std::filesystem::path assets;  // holds sprites/, fonts/, ads/, icons/
        bool window = false;           // false: headless
        bool fullscreen = false;
        RendererKind renderer = RendererKind::automatic;
        // Pictures decode at the end of a frame that asks for them, not on a worker thread.
        bool decode_inline = false;
        std::string title = "Horror Trivia";
        // A gamecontrollerdb.txt read when it exists (SDL's own mappings serve without it).
        std::filesystem::path gamepad_mappings;
        // The window opens now and its renderer at open_renderer() (a page makes them in tasks
        // of their own); nothing is drawn until then.
        bool renderer_later = false;
    };

    // Throws std::runtime_error when the window or the assets cannot be set up.
    Video(const Options& options, const SpriteCatalog& sprites);
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();
    // The window's renderer, when the options left it for later; once.
    void open_renderer();

    // Shows a draw list in the window; false when nothing new was shown (headless, the same
    // picture, or the last frame held for what the list needs).
    bool present(const DrawList& list);
    // One small piece of the work the window's frames need ahead (a browser's spare time);
    // false when there is none.
    bool work_ahead();
    // What the first frame did not need (gamepads), if still to do: a browser runs it in a task
    // of its own once that frame is on screen, else the next poll does.
    void finish_opening();
    // True when every picture file a draw list shows is on disk (a browser streams the files
    // of later screens in after the first frame).
    bool files_present(const DrawList& list) const;
    // Writes a draw list as an 800 x 480 PNG; returns an error message on failure.
    std::optional<std::string> screenshot(const DrawList& list, const std::filesystem::path& file);
    // Rasterises a draw list offscreen: 800 x 480 pixels, 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> render_pixels(const DrawList& list);

    // Window events: taps and key names go to the callbacks; false once the window is closed.
    // F11 and Alt+Return toggle fullscreen here and reach no callback; Tab with Shift is
    // "Shift+Tab"; gamepads give key names too (see gamepad.hpp).
    bool poll(const std::function<void(double, double)>& tap,
              const std::function<void(std::string)>& key);
    // A press of a gamepad button on a virtual pad (scripts and tests), its keys given to `key`;
    // an error message when refused.
    std::optional<std::string> press_pad(const std::string& button,
                                         const std::function<void(std::string)>& key);
    // Where the mouse or a finger is over the window, as it moves, presses and lets go; none
    // when it leaves the window or a finger lifts (a finger hovers over nothing).
    void on_pointer(std::function<void(std::optional<PointerAt>)> pointer);
    // True while the window is minimised, out of focus or in the background.
    bool paused() const;
    void toggle_fullscreen();
    void keep_awake();
    bool vsync() const;
    // Text textures rasterised so far (each (font, string) once).
    std::size_t text_rasterisations() const;

  private:
    void tell_pointer(std::optional<PointerAt> at);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ht
