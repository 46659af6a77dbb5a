// Script commands and their JSON replies; the scenario tests are written against this.
#include "platform/script/script_runner.hpp"

#include <algorithm>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/services/ini.hpp"

namespace ht {

namespace {

constexpr long long kMaxStepsPerCommand = 1'000'000;
// No command comes near this; a longer line is a runaway writer, and is not echoed back.
constexpr std::size_t kMaxLineBytes = 64 * 1024;
std::string line_too_long() {
    return "line too long: a command line holds at most " + std::to_string(kMaxLineBytes) +
           " bytes";
}

// One line without its line end, at most kMaxLineBytes of it kept; false at the end of input.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
        any = true;
        if (c == '\n') {
            return true;
        }
        if (line.size() < kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            too_long = true;
        }
    }
    return any;
}

std::string hex_color(Rgb c) {
    std::ostringstream s;
    s << '#' << std::hex << std::setfill('0') << std::setw(2) << int{c.r} << std::setw(2)
      << int{c.g} << std::setw(2) << int{c.b};
    return s.str();
}

}  // namespace

std::vector<std::string> split_command(std::string_view line) {
    std::vector<std::string> words;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') {
        return words;
    }
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) {
        words.push_back(w);
    }
    return words;
}

ScriptRunner::ScriptRunner(Runtime& rt, RecordingAudio& audio, const HouseAds& ads,
                           const RecordingBrowser& browser, ScriptHooks hooks)
    : rt_(rt), audio_(audio), ads_(ads), browser_(browser), hooks_(std::move(hooks)) {}

void ScriptRunner::reply(std::ostream& out, const nlohmann::ordered_json& j) {
    if (hooks_.before_reply) {
        hooks_.before_reply();
    }
    // Text set by a script or read from a damaged file need not be UTF-8; a reply still is.
    out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n'
        << std::flush;
}

void ScriptRunner::error(std::ostream& out, const std::string& message) {
    had_error_ = true;
    reply(out, nlohmann::ordered_json{{"error", message}});
}

nlohmann::ordered_json ScriptRunner::state_json() const {
    nlohmann::ordered_json elements = nlohmann::ordered_json::array();
    for (const Element* e : rt_.elements()) {
        const Box b = rt_.box(*e);
        elements.push_back({{"kind", e->kind()},
                            {"x", e->x},
                            {"y", e->y},
                            {"w", b.w},
                            {"h", b.h},
                            {"sprite", e->sprite()},
                            {"frame", e->frame},
                            {"speed", e->speed},
                            {"visible", e->visible},
                            {"timers", {e->timer_left(0), e->timer_left(1)}}});
    }
    const Element* focus = rt_.focus_target();
    return nlohmann::ordered_json{
        {"step", rt_.now()},
        {"screen", rt_.screen()},
        {"game", hooks_.game_state ? hooks_.game_state() : nlohmann::ordered_json::object()},
        {"elements", elements},
        {"focus",
         {{"kind", focus != nullptr ? nlohmann::ordered_json(focus->kind()) : nullptr},
          {"shown", rt_.focus_shown()}}},
        {"held", rt_.held()},
        {"reduced_motion", rt_.reduced_motion()},
        {"exit", rt_.exit_requested()}};
}

nlohmann::ordered_json ScriptRunner::texts_json() const {
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    for (const DrawCmd& cmd : rt_.draw_list().cmds) {
        if (const auto* t = std::get_if<TextCmd>(&cmd)) {
            nlohmann::ordered_json colors = nlohmann::ordered_json::array();
            for (const Rgb& c : t->colors) {
                colors.push_back(hex_color(c));
            }
            nlohmann::ordered_json entry{{"text", t->text},
                                         {"x", t->x},
                                         {"y", t->y},
                                         {"font", t->font},
                                         {"align", t->align == Align::center ? "center" : "left"},
                                         {"alpha", t->alpha},
                                         {"colors", colors}};
            // A styled text's copies are listed before it, as they are drawn; its style too.
            if (t->outline) {
                entry["outline"] = {{"color", hex_color(t->outline->color)},
                                    {"px", t->outline->px}};
            }
            if (t->shadow) {
                nlohmann::ordered_json shadow_colors = nlohmann::ordered_json::array();
                for (const Rgb& c : t->shadow->colors) {
                    shadow_colors.push_back(hex_color(c));
                }
                entry["shadow"] = {
                    {"colors", shadow_colors}, {"dx", t->shadow->dx}, {"dy", t->shadow->dy}};
            }
            texts.push_back(std::move(entry));
        }
    }
    return nlohmann::ordered_json{{"texts", texts}};
}

// Every command, one row each: its name and its handler. A handler replies or reports its own
// errors, and returns false when the run should end.
std::span<const ScriptRunner::Command> ScriptRunner::commands() {
    // clang-format off
    static constexpr Command kTable[] = {
        {"step",       &ScriptRunner::cmd_step},
        {"release",    &ScriptRunner::cmd_release},
        {"tap",        &ScriptRunner::cmd_tap},
        {"pointer",    &ScriptRunner::cmd_pointer},
        {"key",        &ScriptRunner::cmd_key},
        {"pad",        &ScriptRunner::cmd_pad},
        {"goto",       &ScriptRunner::cmd_goto},
        {"set",        &ScriptRunner::cmd_set},
        {"state",      &ScriptRunner::cmd_state},
        {"texts",      &ScriptRunner::cmd_texts},
        {"sounds",     &ScriptRunner::cmd_sounds},
        {"ads",        &ScriptRunner::cmd_ads},
        {"browser",    &ScriptRunner::cmd_browser},
        {"clipboard",  &ScriptRunner::cmd_clipboard},
        {"screenshot", &ScriptRunner::cmd_screenshot},
        {"play",       &ScriptRunner::cmd_play},
        {"quit",       &ScriptRunner::cmd_quit},
    };
    // clang-format on
    return kTable;
}

bool ScriptRunner::run_line(std::string_view line, std::ostream& out) {
    if (line.size() > kMaxLineBytes) {
        error(out, line_too_long());
        return !rt_.exit_requested();
    }
    const std::vector<std::string> w = split_command(line);
    if (w.empty()) {
        return true;
    }
    const std::string& name = w[0];
    const auto& table = commands();
    const auto row =
        std::find_if(table.begin(), table.end(), [&](const Command& c) { return c.name == name; });
    if (row == table.end()) {
        error(out, "unknown command: " + name);
        return !rt_.exit_requested();
    }
    try {
        if (!(this->*(row->run))(Args(w).subspan(1), out)) {
            return false;
        }
    } catch (const std::exception& ex) {
        // A handler's programming error must still end in a reply, not a silent abort.
        error(out, std::string("internal error: ") + ex.what());
    }
    return !rt_.exit_requested();
}

bool ScriptRunner::usage(std::ostream& out, const std::string& text) {
    error(out, "usage: " + text);
    return true;
}

bool ScriptRunner::cmd_step(Args a, std::ostream& out) {
    const auto parsed = a.size() == 1 ? parse_decimal(a[0]) : std::optional<long long>(1);
    if (a.size() > 1 || !parsed || *parsed < 0) {
        return usage(out, "step [N]");
    }
    if (*parsed > kMaxStepsPerCommand) {
        error(out, "step: at most " + std::to_string(kMaxStepsPerCommand) + " steps a command");
        return true;
    }
    for (long long i = 0; i < *parsed && !rt_.exit_requested(); ++i) {
        hooks_.step();
    }
    return true;
}

bool ScriptRunner::cmd_release(Args a, std::ostream& out) {
    if (a.empty() || a.size() > 2) {
        return usage(out, "release KIND [I]");
    }
    if (!rt_.has_kind(a[0])) {
        error(out, "unknown kind: " + a[0]);
        return true;
    }
    const auto index = a.size() == 2 ? parse_decimal(a[1]) : std::optional<long long>(0);
    if (!index || *index < 0 || *index > 1'000'000) {
        return usage(out, "release KIND [I]");
    }
    const Element* e = rt_.nth(a[0], static_cast<int>(*index));
    if (e == nullptr) {
        error(out, "no element " + std::to_string(*index) + " of kind " + a[0] + " on screen " +
                       rt_.screen());
        return true;
    }
    rt_.queue_release_to(*e);
    return true;
}

bool ScriptRunner::cmd_tap(Args a, std::ostream& out) {
    const auto x = a.size() == 2 ? parse_real(a[0]) : std::nullopt;
    const auto y = a.size() == 2 ? parse_real(a[1]) : std::nullopt;
    if (!x || !y) {
        return usage(out, "tap X Y");
    }
    hooks_.tap(*x, *y);
    return true;
}

// Where the mouse is, as a window reports it: `pointer X Y up|down`, `pointer none`.
bool ScriptRunner::cmd_pointer(Args a, std::ostream& out) {
    if (a.size() == 1 && a[0] == "none") {
        rt_.set_pointer(std::nullopt);
        return true;
    }
    const auto x = a.size() == 3 ? parse_real(a[0]) : std::nullopt;
    const auto y = a.size() == 3 ? parse_real(a[1]) : std::nullopt;
    if (!x || !y || (a[2] != "up" && a[2] != "down")) {
        return usage(out, "pointer X Y up|down, or pointer none");
    }
    rt_.set_pointer(PointerAt{*x, *y, a[2] == "down"});
    return true;
}

bool ScriptRunner::cmd_key(Args a, std::ostream& out) {
    if (a.size() != 1) {
        return usage(out, "key NAME");
    }
    if (hooks_.key) {
        hooks_.key(a[0]);
    } else {
        rt_.queue_key(a[0]);
    }
    return true;
}

bool ScriptRunner::cmd_pad(Args a, std::ostream& out) {
    if (a.size() != 1) {
        return usage(out, "pad BUTTON");
    }
    if (!hooks_.pad) {
        error(out, "no gamepad here");
        return true;
    }
    if (const auto refused = hooks_.pad(a[0])) {
        error(out, *refused);
    }
    return true;
}

bool ScriptRunner::cmd_goto(Args a, std::ostream& out) {
    if (a.size() != 1) {
        return usage(out, "goto SCREEN");
    }
    if (!rt_.has_screen(a[0])) {
        error(out, "unknown screen: " + a[0]);
        return true;
    }
    rt_.goto_screen(a[0]);
    return true;
}

bool ScriptRunner::cmd_set(Args a, std::ostream& out) {
    if (a.size() != 2) {
        return usage(out, "set FIELD VALUE");
    }
    if (const auto err = hooks_.set_field(a[0], a[1])) {
        error(out, *err);
    }
    return true;
}

bool ScriptRunner::cmd_state(Args a, std::ostream& out) {
    if (!a.empty()) {
        return usage(out, "state");
    }
    reply(out, state_json());
    return true;
}

bool ScriptRunner::cmd_texts(Args a, std::ostream& out) {
    if (!a.empty()) {
        return usage(out, "texts");
    }
    reply(out, texts_json());
    return true;
}

bool ScriptRunner::cmd_sounds(Args a, std::ostream& out) {
    if (!a.empty()) {
        return usage(out, "sounds");
    }
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    for (const auto& s : audio_.take()) {
        sounds.push_back({{"name", s.name}, {"priority", s.priority}, {"loop", s.loop}});
    }
    reply(out, nlohmann::ordered_json{{"sounds", sounds}});
    return true;
}

bool ScriptRunner::cmd_ads(Args a, std::ostream& out) {
    if (!a.empty()) {
        return usage(out, "ads");
    }
    const auto& b = ads_.banner();
    reply(out,
          nlohmann::ordered_json{
              {"calls", ads_.calls()},
              {"banner", {{"shown", b.shown}, {"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}}});
    return true;
}

bool ScriptRunner::cmd_browser(Args a, std::ostream& out) {
    if (!a.empty()) {
        return usage(out, "browser");
    }
    reply(out, nlohmann::ordered_json{{"opened", browser_.opened()}});
    return true;
}

bool ScriptRunner::cmd_clipboard(Args a, std::ostream& out) {
    if (!a.empty()) {
        return usage(out, "clipboard");
    }
    reply(out, nlohmann::ordered_json{
                   {"clipboard", hooks_.clipboard ? hooks_.clipboard() : std::string()}});
    return true;
}

bool ScriptRunner::cmd_screenshot(Args a, std::ostream& out) {
    if (a.size() != 1) {
        return usage(out, "screenshot FILE");
    }
    if (const auto err = hooks_.screenshot(a[0])) {
        error(out, *err);
    }
    return true;
}

// Hands the run to the window; the script ends with it.
bool ScriptRunner::cmd_play(Args, std::ostream& out) {
    if (const auto err = hooks_.play ? hooks_.play() : std::optional<std::string>("no window")) {
        error(out, *err);
        return true;
    }
    return false;
}

bool ScriptRunner::cmd_quit(Args a, std::ostream& out) {
    if (!a.empty()) {
        error(out, "usage: quit");
        return true;
    }
    return false;
}

void ScriptRunner::run(std::istream& in, std::ostream& out, std::mutex* turn) {
    std::string line;
    bool too_long = false;
    while (read_line(in, line, too_long)) {
        std::unique_lock<std::mutex> held;
        if (turn != nullptr) {
            held = std::unique_lock(*turn);
        }
        if (too_long) {
            error(out, line_too_long());
            continue;
        }
        if (!run_line(line, out)) {
            break;
        }
    }
}

}  // namespace ht
