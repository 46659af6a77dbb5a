// Gamepads: SDL game-controller events to key names, and a virtual pad for scripts.
#include "platform/sdl/gamepad.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <utility>

#include "platform/services/storage.hpp"

namespace ht {

namespace {

constexpr Sint16 kStickPush = 16000;    // past this the stick points somewhere
constexpr Sint16 kStickRelease = 8000;  // back within this it is centred again
constexpr std::size_t kMaxMappingBytes = 4u * 1024u * 1024u;  // the community file is ~0.5 MB

std::optional<std::string> button_key(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "Right";
        case SDL_CONTROLLER_BUTTON_A:
            return "Return";
        case SDL_CONTROLLER_BUTTON_B:
            return "Escape";
        case SDL_CONTROLLER_BUTTON_START:
            return "Pause";
        default:
            return std::nullopt;
    }
}

int stick_side(Sint16 value, int was) {
    if (value >= kStickPush) {
        return 1;
    }
    if (value <= -kStickPush) {
        return -1;
    }
    return std::abs(value) <= kStickRelease ? 0 : was;
}

}  // namespace

int add_controller_mappings(const std::filesystem::path& file, std::size_t max_bytes) {
    const auto text = read_whole_file(file, max_bytes);
    if (!text) {
        return -1;
    }
    // SDL reads the lines it understands and skips the rest; nothing in it runs.
    SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
    return rw != nullptr ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
}

Gamepads::Gamepads(const std::filesystem::path& mapping_file) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "horror-trivia: no gamepads (" << SDL_GetError() << ")\n";
        return;
    }
    started_ = true;
    std::error_code ec;
    if (!mapping_file.empty() && std::filesystem::exists(mapping_file, ec) &&
        add_controller_mappings(mapping_file, kMaxMappingBytes) < 0) {
        std::cerr << "horror-trivia: cannot read the gamepad mappings in " << mapping_file
                  << "; SDL's own serve\n";
    }
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : open_) {
        SDL_GameControllerClose(pad);
    }
    if (virtual_ != nullptr) {
        SDL_JoystickClose(virtual_);
        SDL_JoystickDetachVirtual(virtual_index_);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

std::optional<std::string> Gamepads::stick_key(const SDL_ControllerAxisEvent& ev) {
    const bool x = ev.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!x && ev.axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return std::nullopt;
    }
    int& side = sticks_[ev.which][x ? 0 : 1];
    const int now = stick_side(ev.value, side);
    const int was = side;
    side = now;
    if (now == 0 || now == was) {
        return std::nullopt;
    }
    if (x) {
        return now < 0 ? "Left" : "Right";
    }
    return now < 0 ? "Up" : "Down";
}

std::optional<std::string> Gamepads::translate(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                const SDL_JoystickID id =
                    SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (!open_.emplace(id, pad).second) {
                    SDL_GameControllerClose(pad);  // already open: SDL counts opens
                }
            }
            return std::nullopt;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (const auto it = open_.find(ev.cdevice.which); it != open_.end()) {
                SDL_GameControllerClose(it->second);
                open_.erase(it);
                sticks_.erase(ev.cdevice.which);
            }
            return std::nullopt;
        case SDL_CONTROLLERBUTTONDOWN:
            return button_key(ev.cbutton.button);
        case SDL_CONTROLLERAXISMOTION:
            return stick_key(ev.caxis);
        default:
            return std::nullopt;
    }
}

void Gamepads::drain(const std::function<void(std::string)>& key) {
    if (!started_) {
        return;
    }
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                          SDL_CONTROLLERDEVICEREMAPPED) > 0) {
        if (auto k = translate(ev)) {
            key(std::move(*k));
        }
    }
}

std::optional<std::string> Gamepads::press_virtual(const std::string& button,
                                                   const std::function<void(std::string)>& key) {
    // The left stick pushed to a side and let go: "stickup", "stickdown", "stickleft", ...
    static constexpr std::pair<const char*, std::pair<SDL_GameControllerAxis, Sint16>> kPushes[] = {
        {"stickup", {SDL_CONTROLLER_AXIS_LEFTY, -32767}},
        {"stickdown", {SDL_CONTROLLER_AXIS_LEFTY, 32767}},
        {"stickleft", {SDL_CONTROLLER_AXIS_LEFTX, -32767}},
        {"stickright", {SDL_CONTROLLER_AXIS_LEFTX, 32767}}};
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(button.c_str());
    const auto push = std::find_if(std::begin(kPushes), std::end(kPushes),
                                   [&](const auto& p) { return button == p.first; });
    const bool is_push = push != std::end(kPushes);
    if (b == SDL_CONTROLLER_BUTTON_INVALID && !is_push) {
        return "unknown gamepad button: " + button;
    }
    if (!started_) {
        return std::string("no gamepads here");
    }
    if (virtual_ == nullptr) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Every standard button and axis where SDL's mapping expects it.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Horror Trivia virtual pad";
        virtual_index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (virtual_index_ < 0 || (virtual_ = SDL_JoystickOpen(virtual_index_)) == nullptr) {
            return std::string("cannot make a virtual pad: ") + SDL_GetError();
        }
        drain(key);  // its arrival, so it is opened as a controller
    }
    if (is_push) {
        SDL_JoystickSetVirtualAxis(virtual_, push->second.first, push->second.second);
        drain(key);
        SDL_JoystickSetVirtualAxis(virtual_, push->second.first, 0);
    } else {
        SDL_JoystickSetVirtualButton(virtual_, b, 1);
        drain(key);
        SDL_JoystickSetVirtualButton(virtual_, b, 0);
    }
    drain(key);
    return std::nullopt;
}

}  // namespace ht
