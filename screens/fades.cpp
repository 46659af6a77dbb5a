// Screen-leaving fades.
#include "screens/fades.hpp"

#include "platform/runtime/tolerance.hpp"
#include "screens/depths.hpp"

namespace ht {

namespace {
constexpr int kWaitSteps = 30;
constexpr double kFadeoutSpeed = 0.5;  // frames per step: covered after 30 steps
constexpr double kStripClearFrame = 28;
}  // namespace

std::string level_screen_of(int level) {
    if (level == 1) {
        return "adscreen";
    }
    if (level >= 2 && level <= 9) {
        return "level_" + std::to_string(level);
    }
    return {};
}

void fade_to_ad::on_create() {
    set_sprite("bgfade");
    frame = 0;
    speed = 1;
}

void fade_to_ad::on_timer(int) {
    const std::string target = level_screen_of(gs().current_level);
    if (target.empty()) {
        staying_ = true;
        return;
    }
    rt().goto_screen(target);
}

void fade_to_ad::on_step() {
    // Level 10 has no level screen: the wipe passes over the quiz once instead of looping.
    if (staying_ && frame >= kStripClearFrame - kTolerance) {
        remove();
    }
}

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

void register_fades(Runtime& rt) {
    rt.register_kind<fade_to_ad>("fade_to_ad", depth::kScreenFade);
    rt.register_kind<game_end_fade>("game_end_fade", depth::kScreenFade);
    rt.register_kind<game_end_fade_winner>("game_end_fade_winner", depth::kScreenFade);
}

}  // namespace ht
