// The scripted command line: one command a line in, one JSON reply a line out.
#pragma once

#include <functional>
#include <iosfwd>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/runtime.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/audio.hpp"
#include "platform/services/browser.hpp"

namespace ht {

// Splits a line into words; blank lines and lines starting with '#' give none.
std::vector<std::string> split_command(std::string_view line);

struct ScriptHooks {
    // Every game-state field by its own name.
    std::function<nlohmann::ordered_json()> game_state;
    // Sets a field from text; returns an error message when the field or value is refused.
    std::function<std::optional<std::string>(std::string_view field, std::string_view value)>
        set_field;
    // A touch release at a logical point, through the same routing as a real tap.
    std::function<void(double x, double y)> tap;
    // A key press, through the same routing as the player's keyboard (default: to the screen).
    std::function<void(std::string)> key;
    // A press and release of a gamepad button (a, b, start, dpup, ...) on a virtual pad, through
    // SDL's game-controller events; an error message when refused.
    std::function<std::optional<std::string>(const std::string& button)> pad;
    // Writes the last drawn frame as PNG; returns an error message on failure.
    std::function<std::optional<std::string>(const std::string& file)> screenshot;
    // Runs one step (and, with a window, shows it).
    std::function<void()> step;
    // Hands the game to the real-time loop until the window closes; an error message when
    // there is no window.
    std::function<std::optional<std::string>()> play;
    // Runs before every reply: the saves of the steps so far reach the disk first, so a
    // program that reads the files after a reply finds them as the game left them.
    std::function<void()> before_reply;
    // The text last put on the clipboard.
    std::function<std::string()> clipboard;
};

class ScriptRunner {
  public:
    ScriptRunner(Runtime& rt, RecordingAudio& audio, const HouseAds& ads,
                 const RecordingBrowser& browser, ScriptHooks hooks);

    // Runs one line; writes a reply line to `out` when the command has one. Returns false once
    // the run should end (quit, or the game asked to exit).
    bool run_line(std::string_view line, std::ostream& out);
    // Runs lines until the input ends or the run ends; each line with `turn` held, where one
    // is given, so what waits for it never comes in the middle of a command.
    void run(std::istream& in, std::ostream& out, std::mutex* turn = nullptr);
    bool had_error() const { return had_error_; }

    nlohmann::ordered_json state_json() const;
    nlohmann::ordered_json texts_json() const;

  private:
    using Args = std::span<const std::string>;  // the words after the command
    struct Command {
        std::string_view name;
        bool (ScriptRunner::*run)(Args args, std::ostream& out);  // false: the run ends
    };
    static std::span<const Command> commands();

    bool cmd_step(Args a, std::ostream& out);
    bool cmd_release(Args a, std::ostream& out);
    bool cmd_tap(Args a, std::ostream& out);
    bool cmd_pointer(Args a, std::ostream& out);
    bool cmd_key(Args a, std::ostream& out);
    bool cmd_pad(Args a, std::ostream& out);
    bool cmd_goto(Args a, std::ostream& out);
    bool cmd_set(Args a, std::ostream& out);
    bool cmd_state(Args a, std::ostream& out);
    bool cmd_texts(Args a, std::ostream& out);
    bool cmd_sounds(Args a, std::ostream& out);
    bool cmd_ads(Args a, std::ostream& out);
    bool cmd_browser(Args a, std::ostream& out);
    bool cmd_clipboard(Args a, std::ostream& out);
    bool cmd_screenshot(Args a, std::ostream& out);
    bool cmd_play(Args a, std::ostream& out);
    bool cmd_quit(Args a, std::ostream& out);

    void reply(std::ostream& out, const nlohmann::ordered_json& j);
    void error(std::ostream& out, const std::string& message);
    // Reports "usage: TEXT"; the run goes on.
    bool usage(std::ostream& out, const std::string& text);

    Runtime& rt_;
    RecordingAudio& audio_;
    const HouseAds& ads_;
    const RecordingBrowser& browser_;
    ScriptHooks hooks_;
    bool had_error_ = false;
};

}  // namespace ht
