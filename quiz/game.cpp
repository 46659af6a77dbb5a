// Name-addressed access to the game's state.
#include "quiz/game.hpp"

#include <sstream>

#include "platform/services/ini.hpp"
#include "quiz/sound_switches.hpp"

namespace ht {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

std::optional<int> parse_int(std::string_view v) {
    const auto n = parse_decimal(v);
    if (!n || *n < -1'000'000'000 || *n > 1'000'000'000) {
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

}  // namespace

void Game::hold() {
    runtime_.set_held(true);
    services_.audio.set_paused(true);
}

void Game::resume() {
    runtime_.set_held(false);
    services_.audio.set_paused(false);
}

void Game::draw_pause_panel(DrawList& out) const {
    DrawContext d(out, runtime_.sprites());
    d.rect(0, 0, kSurfaceWidth, kSurfaceHeight, solid(kBlack), 0.45);
    d.rect(200, 150, 400, 170, solid(kBlack), 0.95);
    d.text("font_wood", "Paused", 400, 160, Align::center, 1, Gradient{kRed, kWhite, kRed, kWhite});
    d.text("font_bobcat", "Start, A or a touch plays on", 400, 262, Align::center, 1, kWhite);
}

void Game::key(std::string name) {
    if (runtime_.held()) {
        if (name == "Pause" || name == "Return" || name == "Space" || name == "Escape") {
            resume();
        }
        return;
    }
    if (name == "Pause") {
        if (runtime_.screen_pausable()) {
            hold();
        }
        return;
    }
    const auto stands = [&](const char* kind) {
        return runtime_.has_kind(kind) && runtime_.count(kind) > 0;
    };
    if (name == "M" && !stands("btn_music")) {
        toggle_sound(*this, SoundKind::music);
    } else if (name == "S" && !stands("btn_effects")) {
        toggle_sound(*this, SoundKind::effects);
    }
    runtime_.queue_key(std::move(name));
}

Date Game::today() const {
    return services_.calendar.today();
}

nlohmann::ordered_json Game::state_json() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& f : game_state_fields()) {
        std::visit([&](auto member) { j[std::string(f.name)] = state.*member; }, f.member);
    }
    j["scores"] = scores;
    j["totalnumberofquestions"] = bank.totalnumberofquestions;
    j["numberofusedquestions"] = bank.numberofusedquestions;
    j["ad_x"] = ad_x;
    j["ad_y"] = ad_y;
    return j;
}

std::optional<std::string> Game::set_field(std::string_view field, std::string_view value) {
    const std::string bad = "bad value for " + std::string(field) + ": " + std::string(value);
    if (const GameStateField* f = find_game_state_field(field)) {
        return std::visit(Overload{[&](int GameState::*m) -> std::optional<std::string> {
                                       const auto n = parse_int(value);
                                       if (!n) {
                                           return bad;
                                       }
                                       state.*m = *n;
                                       return std::nullopt;
                                   },
                                   [&](double GameState::*m) -> std::optional<std::string> {
                                       const auto d = parse_real(value);
                                       if (!d) {
                                           return bad;
                                       }
                                       state.*m = *d;
                                       return std::nullopt;
                                   },
                                   [&](std::string GameState::*m) -> std::optional<std::string> {
                                       state.*m = std::string(value);
                                       return std::nullopt;
                                   }},
                          f->member);
    }
    if (field == "totalnumberofquestions" || field == "numberofusedquestions") {
        const auto n = parse_int(value);
        if (!n) {
            return bad;
        }
        (field == "totalnumberofquestions" ? bank.totalnumberofquestions
                                           : bank.numberofusedquestions) = *n;
        return std::nullopt;
    }
    if (field == "ad_x" || field == "ad_y") {
        const auto d = parse_real(value);
        if (!d) {
            return bad;
        }
        (field == "ad_x" ? ad_x : ad_y) = *d;
        return std::nullopt;
    }
    if (field == "today") {
        // The local date for the run, so a test can replay any day.
        const auto d = parse_date(value);
        if (!d) {
            return bad;
        }
        services_.calendar.set_today(*d);
        return std::nullopt;
    }
    if (field == "scores") {
        // Ten comma-separated whole numbers, best first.
        if (!value.empty() && value.back() == ',') {
            return bad;
        }
        ScoreTable t{};
        std::istringstream in{std::string(value)};
        std::string item;
        std::size_t i = 0;
        while (std::getline(in, item, ',')) {
            const auto n = parse_int(item);
            if (!n || i >= t.size()) {
                return bad;
            }
            t[i++] = *n;
        }
        if (i != t.size()) {
            return bad;
        }
        scores = t;
        return std::nullopt;
    }
    return "unknown field: " + std::string(field);
}

}  // namespace ht
