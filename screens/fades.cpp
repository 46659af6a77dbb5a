// The fades' timings: each covers the screen, then makes its change of screen once covered.
#include "screens/fades.hpp"

#include <cmath>

#include "screens/depths.hpp"
#include "screens/screen_names.hpp"

namespace ht {

namespace {
constexpr int kWaitSteps = 30;
constexpr double kFadeoutSpeed = 0.5;  // frames per step: covered after 30 steps
}  // namespace

double curtain_cover(int frame) {
    if (frame <= 0 || frame >= kCurtainGone) {
        return 0;
    }
    if (frame <= kCurtainDown) {
        return static_cast<double>(frame) / kCurtainDown;
    }
    if (frame == kCurtainLifts) {
        return 1;
    }
    return static_cast<double>(kCurtainGone - frame) / (kCurtainGone - kCurtainLifts);
}

void Curtain::on_draw(DrawContext& d) {
    if (!rt().reduced_motion() || sprite() != "bgfade") {
        Element::on_draw(d);
        return;
    }
    const double cover = curtain_cover(static_cast<int>(std::floor(frame)));
    if (cover > 0) {
        d.sprite(sprite_id(), kCurtainDown, x, y, alpha * cover);
    }
}

void fade_to_ad::on_create() {
    set_sprite("bgfade");
    frame = 0;
    speed = 1;
}

void fade_to_ad::on_timer(int) {
    const std::string target = level_screen_of(gs().current_level);
    if (!target.empty()) {
        rt().goto_screen(target);
    }
}

void ScoreFade::on_create() {
    set_sprite("bgfade");
    frame = 0;
    speed = 1;
}

void ScoreFade::on_timer(int) {
    rt().goto_screen(screen::kHighscores);
}

game_end_fade::game_end_fade() : GameEndFade(screen::kHighscores) {}
game_end_fade_winner::game_end_fade_winner() : GameEndFade(screen::kWinner) {}
game_end_fade_daily::game_end_fade_daily() : GameEndFade(screen::kDailyResult) {}

void GameEndFade::on_create() {
    set_timer(0, kWaitSteps);
}

void GameEndFade::on_timer(int n) {
    if (n == 0) {
        set_sprite("fadeout");
        frame = 0;
        speed = kFadeoutSpeed;
        set_timer(1, kWaitSteps);
    } else {
        rt().goto_screen(target_);
    }
}

void room_fade_in::on_create() {
    set_sprite("bgfade");
    frame = kCurtainLifts;
    speed = 1;
    set_timer(0, kScreenChangeSteps);
}

void room_fade_in::on_timer(int) {
    frame = 0;
    speed = 0;
}

void start_menu_fade(Runtime& rt) {
    rt.for_each("menu_fade", [](Element& e) {
        e.set_sprite("fadeout");
        e.frame = 0;
        e.speed = 1;
    });
}

void register_fades(Runtime& rt) {
    rt.register_kind<fade_to_ad>("fade_to_ad", depth::kScreenFade);
    rt.register_kind<fade_to_scores>("fade_to_scores", depth::kScreenFade);
    rt.register_kind<fade_to_hs>("fade_to_hs", depth::kScreenFade);
    rt.register_kind<game_end_fade>("game_end_fade", depth::kScreenFade);
    rt.register_kind<game_end_fade_winner>("game_end_fade_winner", depth::kScreenFade);
    rt.register_kind<game_end_fade_daily>("game_end_fade_daily", depth::kScreenFade);
    rt.register_kind<room_fade_in>("room_fade_in", depth::kScreenFade);
    rt.register_kind<menu_fade>("menu_fade", depth::kScreenFade);
}

}  // namespace ht
