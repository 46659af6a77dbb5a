// Gamepads through SDL's game-controller interface, read as the key names the game knows:
// the D-pad and the left stick are the arrows, A is Return, B is Escape, Start is Pause.
// Internal to platform/sdl (it names SDL types).
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ht {

class Gamepads {
  public:
    // Starts SDL's game-controller part; SDL's own mappings serve, and `mapping_file` (a
    // gamecontrollerdb.txt) adds to them when it exists. Pads already plugged in arrive as
    // added events.
    explicit Gamepads(const std::filesystem::path& mapping_file);
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    ~Gamepads();

    // The key an event stands for, if any; pads are opened and closed as they come and go.
    std::optional<std::string> translate(const SDL_Event& ev);
    // A press and release of `button` (SDL's name: a, b, start, dpup, ...) on a virtual pad
    // attached on first use, through SDL's event queue; each key it gives goes to `key`.
    // Returns an error message when the button is unknown or no virtual pad can be made.
    std::optional<std::string> press_virtual(const std::string& button,
                                             const std::function<void(std::string)>& key);
    // Controller events waiting in SDL's queue, translated; other events stay queued.
    void drain(const std::function<void(std::string)>& key);
    int open_count() const { return static_cast<int>(open_.size()); }

  private:
    // A stick direction: -1, 0 or +1 on x and y; a key only when it changes to a side.
    using StickState = std::array<int, 2>;
    std::optional<std::string> stick_key(const SDL_ControllerAxisEvent& ev);
    bool started_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    std::map<SDL_JoystickID, StickState> sticks_;
    SDL_Joystick* virtual_ = nullptr;
    int virtual_index_ = -1;
};

// Reads a mapping file of at most `max_bytes` into SDL; the number of mappings added, or -1.
int add_controller_mappings(const std::filesystem::path& file, std::size_t max_bytes);

}  // namespace ht
