// The quiz screen's moving parts step by step: the opening strip, the backgrounds, the level
// badge and meter, the counter, the flashes and the falling drop.
#include "screens/quiz_elements.hpp"

#include "platform/runtime/tolerance.hpp"
#include "quiz/question_draw.hpp"
#include "screens/depths.hpp"
#include "screens/quiz_computer.hpp"

namespace ht {

namespace {
constexpr double kStripSpeed = 0.5;     // frames per step
constexpr double kStripStart = 14;      // covering
constexpr double kStripSwap = 15;       // still covering: next question and background
constexpr double kStripClear = 28;      // clear again
constexpr int kOpeningBackgrounds = 6;  // 0 to 6 after the strip
constexpr int kAllBackgrounds = 11;
constexpr int kFlashSteps = 24;
constexpr int kFlashStillFrame = 12;  // the flash at its fullest, shown still in reduced motion
constexpr int kMeterSpinSteps = 60;
constexpr double kMeterIdleSpeed = 0.1;
constexpr double kMeterSpinSpeed = 1.5;
constexpr int kDropSteps = 120;
constexpr double kDropGravity = 0.4;  // px per step per step
constexpr double kDropStartY = -150;  // above the top edge
}  // namespace

void bg_fade::on_create() {
    set_sprite("bgfade");
    frame = kStripStart;
    speed = kStripSpeed;
}

void bg_fade::on_step() {
    if (nearly_equal(frame, kStripClear)) {
        rt().set_frame("bg_fade", 0);
        rt().set_speed("bg_fade", 0);
    } else if (nearly_equal(frame, kStripSwap)) {
        script_load_question(game());
        Random& random = game().svc().random;
        rt().for_each("game_background", [&](Element& bg) {
            bg.set_sprite("gamebg");
            bg.frame = random.irandom(kOpeningBackgrounds);
            bg.speed = 0;
        });
    }
}

void bg_fade::on_timer(int n) {
    if (n == 1) {
        set_timer(0, 1);
    } else {
        frame = 1;
        speed = kStripSpeed;
    }
}

void game_background::on_create() {
    set_sprite("gamebg");
    frame = game().svc().random.irandom(kAllBackgrounds);
    speed = 0;
}

void level_badge::on_create() {
    set_sprite("spr_level");
    frame = 0;
    speed = 0;
}

void level_badge::on_step() {
    const int level = gs().current_level;
    if (level >= 2 && level <= 10) {
        frame = level - 1;
    }
}

void level_meter::on_create() {
    set_sprite("spr_levelmeter");
    frame = 0;
    speed = 0;
}

void level_meter::on_step() {
    const int n = gs().numbercorrect;
    if (n >= 0 && n <= 100) {
        frame = n % 10;
    }
}

void level_meter_top::on_create() {
    set_sprite("spr_levelmetertop");
    frame = 0;
    speed = kMeterIdleSpeed;
}

void level_meter_top::on_timer(int n) {
    frame = 0;
    if (n == 0) {
        speed = kMeterSpinSpeed;
        set_timer(1, kMeterSpinSteps);
    } else {
        speed = kMeterIdleSpeed;
    }
}

void level_meter_top::on_draw(DrawContext& d) {
    // Reduced motion: the heart rests on its first frame, turning or spinning.
    if (rt().reduced_motion()) {
        d.sprite(sprite_id(), 0, x, y, alpha);
    } else {
        Element::on_draw(d);
    }
}

void right_counter::on_create() {
    set_sprite("spr_right");
    frame = 0;
    speed = 0;
}

void right_counter::on_step() {
    frame = gs().numbercorrect;
}

void Flash::on_create() {
    set_sprite(sprite_);
    frame = 0;
    speed = 1;
    set_timer(0, kFlashSteps);
}

void Flash::on_timer(int) {
    remove();
}

void Flash::on_draw(DrawContext& d) {
    if (rt().reduced_motion()) {
        d.sprite(sprite_id(), kFlashStillFrame, x, y, alpha);
    } else {
        Element::on_draw(d);
    }
}

void blood_drop::on_create() {
    set_sprite("blood_drop");
    gravity = kDropGravity;
    gravity_direction = 270;
    set_timer(0, kDropSteps);
}

void blood_drop::on_timer(int) {
    rt().create("blood_drop", game().svc().random.irandom(kSurfaceWidth), kDropStartY);
    // The spent drop is far below the screen by now; it goes, so one drop falls at a time.
    remove();
}

void blood_drop::on_draw(DrawContext& d) {
    // Only a decoration: in reduced motion it falls unseen, so the game's course stays the same.
    if (!rt().reduced_motion()) {
        Element::on_draw(d);
    }
}

void white_box::on_create() {
    set_sprite("white_box");
}

void register_quiz_screen_kinds(Runtime& rt) {
    rt.register_kind<quiz_computer>("quiz_computer", depth::kText);
    rt.register_kind<bg_fade>("bg_fade", depth::kFade);
    rt.register_kind<game_background>("game_background", depth::kBackground);
    rt.register_kind<white_box>("white_box", depth::kPanel);
    rt.register_kind<blood_drop>("blood_drop", depth::kDecoration);
    rt.register_kind<level_badge>("level_badge", depth::kIndicator);
    rt.register_kind<level_meter>("level_meter", depth::kIndicator);
    rt.register_kind<level_meter_top>("level_meter_top", depth::kIndicator - 1);
    rt.register_kind<right_counter>("right_counter", depth::kIndicator);
    rt.register_kind<thumbs_up>("thumbs_up", depth::kFlash);
    rt.register_kind<thumbs_down>("thumbs_down", depth::kFlash);
}

}  // namespace ht
