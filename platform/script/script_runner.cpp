// Script commands and their JSON replies; the scenario tests are written against this.
#include "platform/script/script_runner.hpp"

#include <cmath>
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

// Commands whose reply takes no words after the command.
bool is_reply_command(const std::string& cmd) {
    return cmd == "state" || cmd == "texts" || cmd == "sounds" || cmd == "ads" ||
           cmd == "browser" || cmd == "clipboard";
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

std::optional<double> parse_coordinate(std::string_view s) {
    try {
        std::size_t used = 0;
        const double v = std::stod(std::string(s), &used);
        if (used != s.size() || !std::isfinite(v)) {
            return std::nullopt;
        }
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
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

bool ScriptRunner::run_line(std::string_view line, std::ostream& out) {
    if (line.size() > kMaxLineBytes) {
        error(out, line_too_long());
        return !rt_.exit_requested();
    }
    const std::vector<std::string> w = split_command(line);
    if (w.empty()) {
        return true;
    }
    const std::string& cmd = w[0];
    const std::size_t argc = w.size() - 1;
    try {
        if (cmd == "step") {
            const auto parsed = argc == 1 ? parse_decimal(w[1]) : std::optional<long long>(1);
            if (argc > 1 || !parsed || *parsed < 0) {
                error(out, "usage: step [N]");
                return true;
            }
            if (*parsed > kMaxStepsPerCommand) {
                error(out,
                      "step: at most " + std::to_string(kMaxStepsPerCommand) + " steps a command");
                return true;
            }
            for (long long i = 0; i < *parsed && !rt_.exit_requested(); ++i) {
                hooks_.step();
            }
        } else if (cmd == "release") {
            if (argc < 1 || argc > 2) {
                error(out, "usage: release KIND [I]");
                return true;
            }
            if (!rt_.has_kind(w[1])) {
                error(out, "unknown kind: " + w[1]);
                return true;
            }
            const auto index = argc == 2 ? parse_decimal(w[2]) : std::optional<long long>(0);
            if (!index || *index < 0 || *index > 1'000'000) {
                error(out, "usage: release KIND [I]");
                return true;
            }
            const Element* e = rt_.nth(w[1], static_cast<int>(*index));
            if (e == nullptr) {
                error(out, "no element " + std::to_string(*index) + " of kind " + w[1] +
                               " on screen " + rt_.screen());
                return true;
            }
            rt_.queue_release_to(*e);
        } else if (cmd == "tap") {
            const auto x = argc == 2 ? parse_coordinate(w[1]) : std::nullopt;
            const auto y = argc == 2 ? parse_coordinate(w[2]) : std::nullopt;
            if (!x || !y) {
                error(out, "usage: tap X Y");
                return true;
            }
            hooks_.tap(*x, *y);
        } else if (cmd == "pointer") {
            // Where the mouse is, as a window reports it: `pointer X Y up|down`, `pointer none`.
            if (argc == 1 && w[1] == "none") {
                rt_.set_pointer(std::nullopt);
                return true;
            }
            const auto x = argc == 3 ? parse_coordinate(w[1]) : std::nullopt;
            const auto y = argc == 3 ? parse_coordinate(w[2]) : std::nullopt;
            if (!x || !y || (w[3] != "up" && w[3] != "down")) {
                error(out, "usage: pointer X Y up|down, or pointer none");
                return true;
            }
            rt_.set_pointer(PointerAt{*x, *y, w[3] == "down"});
        } else if (cmd == "key") {
            if (argc != 1) {
                error(out, "usage: key NAME");
                return true;
            }
            if (hooks_.key) {
                hooks_.key(w[1]);
            } else {
                rt_.queue_key(w[1]);
            }
        } else if (cmd == "pad") {
            if (argc != 1) {
                error(out, "usage: pad BUTTON");
                return true;
            }
            if (!hooks_.pad) {
                error(out, "no gamepad here");
                return true;
            }
            if (const auto refused = hooks_.pad(w[1])) {
                error(out, *refused);
            }
        } else if (cmd == "goto") {
            if (argc != 1 || !rt_.has_screen(w[1])) {
                error(out, argc == 1 ? "unknown screen: " + w[1] : "usage: goto SCREEN");
                return true;
            }
            rt_.goto_screen(w[1]);
        } else if (is_reply_command(cmd) && argc != 0) {
            error(out, "usage: " + cmd);
        } else if (cmd == "set") {
            if (argc != 2) {
                error(out, "usage: set FIELD VALUE");
                return true;
            }
            if (const auto err = hooks_.set_field(w[1], w[2])) {
                error(out, *err);
            }
        } else if (cmd == "state") {
            reply(out, state_json());
        } else if (cmd == "texts") {
            reply(out, texts_json());
        } else if (cmd == "sounds") {
            nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
            for (const auto& s : audio_.take()) {
                sounds.push_back({{"name", s.name}, {"priority", s.priority}, {"loop", s.loop}});
            }
            reply(out, nlohmann::ordered_json{{"sounds", sounds}});
        } else if (cmd == "ads") {
            const auto& b = ads_.banner();
            reply(out, nlohmann::ordered_json{
                           {"calls", ads_.calls()},
                           {"banner",
                            {{"shown", b.shown}, {"x", b.x}, {"y", b.y}, {"w", b.w}, {"h", b.h}}}});
        } else if (cmd == "browser") {
            reply(out, nlohmann::ordered_json{{"opened", browser_.opened()}});
        } else if (cmd == "clipboard") {
            reply(out, nlohmann::ordered_json{
                           {"clipboard", hooks_.clipboard ? hooks_.clipboard() : std::string()}});
        } else if (cmd == "screenshot") {
            if (argc != 1) {
                error(out, "usage: screenshot FILE");
                return true;
            }
            if (const auto err = hooks_.screenshot(w[1])) {
                error(out, *err);
            }
        } else if (cmd == "play") {
            if (const auto err =
                    hooks_.play ? hooks_.play() : std::optional<std::string>("no window")) {
                error(out, *err);
                return true;
            }
            return false;
        } else if (cmd == "quit") {
            return false;
        } else {
            error(out, "unknown command: " + cmd);
        }
    } catch (const std::exception& ex) {
        // A handler's programming error must still end in a reply, not a silent abort.
        error(out, std::string("internal error: ") + ex.what());
    }
    return !rt_.exit_requested();
}

void ScriptRunner::run(std::istream& in, std::ostream& out) {
    std::string line;
    bool too_long = false;
    while (read_line(in, line, too_long)) {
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
