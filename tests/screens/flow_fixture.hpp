// The whole game in-process on real screens, started on the main menu, with touches that go
// through hit-testing as a player's do.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quiz/answer_codes.hpp"
#include "screens/screen_names.hpp"
#include "screens/screen_table.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {

struct Flow : ::testing::Test, GameFixture {
    Flow() : GameFixture(true) {}
    // A touch at the middle of the first element of `kind`, through hit-testing, then the step
    // that delivers it.
    void touch(const char* kind) {
        const Element* e = rt().first(kind);
        ASSERT_NE(e, nullptr) << kind << " on " << rt().screen();
        const Box b = rt().box(*e);
        session.tap(b.x + b.w / 2, b.y + b.h / 2);
        steps(1);
    }
    // Steps until the screen changes; the number of steps it took, or -1 past `max_steps`.
    int steps_to_change(int max_steps) {
        const std::string from = rt().screen();
        for (int n = 1; n <= max_steps; ++n) {
            steps(1);
            if (rt().screen() != from) {
                return n;
            }
        }
        return -1;
    }
    void go(const std::string& screen) {
        rt().goto_screen(screen);
        steps(1);
    }
    // Answers the question on show, right or wrong, once the game takes answers.
    void answer(bool right) {
        ASSERT_TRUE(step_until(400, [&] {
            return gs().doublescoreprevention == 0 && gs().currentanswer != 0 &&
                   rt().first(answer_control_kind(gs().currentanswer).data()) != nullptr &&
                   rt().first(answer_control_kind(gs().currentanswer).data())->visible;
        }));
        const int code = gs().currentanswer;
        const int chosen = right ? code : (code >= 5 ? 11 - code : code % 4 + 1);
        touch(answer_control_kind(chosen).data());
    }
    std::vector<const TextCmd*> text_cmds() {
        std::vector<const TextCmd*> out;
        for (const DrawCmd& c : rt().draw_list().cmds) {
            if (const auto* t = std::get_if<TextCmd>(&c)) {
                out.push_back(t);
            }
        }
        return out;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const TextCmd* t : text_cmds()) {
            out.push_back(t->text);
        }
        return out;
    }
    int loops_of(const std::string& name) {
        const auto played = audio.take();
        return static_cast<int>(std::count_if(
            played.begin(), played.end(), [&](const auto& p) { return p.loop && p.name == name; }));
    }
};

}  // namespace ht::test
