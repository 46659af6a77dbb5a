// Gamepads: SDL's virtual pad through its game-controller events, read as the game's keys;
// the stick's push and release; a mapping file that is damaged or too large.
#include "platform/sdl/gamepad.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/services/temp_folder.hpp"

namespace ht::test {
namespace {

struct Pads : ::testing::Test {
    // Starts SDL with no subsystem. The destructor shuts it down even when SetUp skips, and a
    // test's own Gamepads is gone by then, being local to the test body.
    Pads() { SDL_Init(0); }
    void SetUp() override {
#ifdef __EMSCRIPTEN__
        GTEST_SKIP() << "node has no gamepads (a browser has; the browser test covers the page)";
#endif
    }
    ~Pads() override {
        SDL_Quit();
    }
    std::vector<std::string> press(Gamepads& pads, const std::string& button) {
        std::vector<std::string> keys;
        // A value returned is the reason for refusing the button; keys arrive through the
        // callback, in order, and may be none.
        const auto refused = pads.press_virtual(button, [&](std::string k) { keys.push_back(k); });
        EXPECT_FALSE(refused) << *refused;
        return keys;
    }
};

TEST_F(Pads, EachButtonIsTheKeyItStandsFor) {
    Gamepads pads("");
    // An empty list means the button is accepted but gives no key, unlike an unknown name, which
    // is refused below.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a", {"Return"}},
        {"b", {"Escape"}},
        {"start", {"Pause"}},
        {"dpup", {"Up"}},
        {"dpdown", {"Down"}},
        {"dpleft", {"Left"}},
        {"dpright", {"Right"}},
        {"stickup", {"Up"}},
        {"stickdown", {"Down"}},
        {"stickleft", {"Left"}},
        {"stickright", {"Right"}},
        {"x", {}},
        {"back", {}},
    };
    for (const auto& [button, keys] : cases) {
        EXPECT_EQ(press(pads, button), keys) << button;
    }
    // Thirteen presses later there is still a single pad open.
    EXPECT_EQ(pads.open_count(), 1);
    EXPECT_TRUE(pads.press_virtual("nosuch", [](std::string) {}));
}

TEST_F(Pads, TheStickGivesOneKeyPerPushAndRearmsNearTheMiddle) {
    Gamepads pads("");
    // value on the x axis, key expected
    const std::pair<Sint16, const char*> moves[] = {
        {20000, "Right"}, {12000, ""}, {30000, ""}, {5000, ""},       {20000, "Right"},
        {-20000, "Left"}, {-9000, ""}, {0, ""},     {-32768, "Left"},
    };
    for (const auto& [value, key] : moves) {
        // The event goes straight to translate and not through SDL's queue.
        SDL_Event ev{};
        ev.type = SDL_CONTROLLERAXISMOTION;
        ev.caxis.which = 7;
        ev.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        ev.caxis.value = value;
        EXPECT_EQ(pads.translate(ev).value_or(""), key) << value;
    }
}

TEST_F(Pads, AMappingFileIsReadWhenSoundAndRefusedWhenTooLarge) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    TempFolder dir;
    const auto file = dir.path() / "gamecontrollerdb.txt";
    // The garbage line is given its length, 17, because it begins with a zero byte, where a plain
    // C string would end.
    std::ofstream(file) << "# a comment\n"
                           "03000000aabbccdd00000000000000000,Our Test Pad,a:b0,b:b1,start:b7,"
                           "platform:Linux,\n"
                        << std::string("\0\xff garbage,,,:::\n", 17);
    EXPECT_GE(add_controller_mappings(file, 1 << 20), 1);
    // The second argument is a size limit: 8 bytes is less than the file holds, and the refusal is
    // the same -1 as for a missing file.
    EXPECT_EQ(add_controller_mappings(file, 8), -1);
    EXPECT_EQ(add_controller_mappings(dir.path() / "missing.txt", 1 << 20), -1);
    Gamepads pads(file);  // read again at start: no harm
    EXPECT_EQ(press(pads, "a"), std::vector<std::string>{"Return"});
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace ht::test
