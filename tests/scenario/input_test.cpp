// The game played without a touch, through the real executable: the keyboard alone, and a
// gamepad alone (SDL's virtual pad, through its game-controller events); reduced motion
// changes no step of a seeded run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/services/storage.hpp"
#include "scenario/support.hpp"

namespace ht::test {
namespace {

const char* const kControls[] = {"", "btn_A", "btn_B", "btn_C", "btn_D", "btn_true", "btn_false"};

nlohmann::json element(const nlohmann::json& state, const std::string& kind) {
    for (const auto& e : state["elements"]) {
        if (e["kind"] == kind) {
            return e;
        }
    }
    return nullptr;
}

// One way of playing: the command that moves the focus on, and the one that takes it.
struct Input {
    const char* name;
    const char* next;
    const char* take;
    const char* hold;  // pauses the quiz screen
};

const Input kInputs[] = {
    {"keyboard", "key Tab", "key Return", "key Pause"},
    {"gamepad", "pad dpright", "pad a", "pad start"},
};

struct Player {
    Session& s;
    const Input& in;

    // Steps until `pred` holds on the state, at most `max` steps.
    template <class Pred>
    nlohmann::json until(int max, Pred pred) {
        for (int i = 0; i < max; ++i) {
            nlohmann::json st = s.state();
            if (pred(st)) {
                return st;
            }
            s.send("step");
        }
        ADD_FAILURE() << in.name << ": timed out on " << s.state()["screen"];
        return s.state();
    }
    // Moves the focus onto `kind`, then takes it.
    void take(const std::string& kind) {
        for (int i = 0; i < 10 && s.state()["focus"]["kind"] != kind; ++i) {
            s.send(in.next);
            s.send("step");
        }
        ASSERT_EQ(s.state()["focus"]["kind"], kind) << in.name;
        s.send(in.take);
        s.send("step");
    }
    void answer(bool right) {
        const nlohmann::json st = until(400, [](const nlohmann::json& x) {
            const int code = x["game"]["currentanswer"];
            const nlohmann::json c = code > 0 ? element(x, kControls[code]) : nullptr;
            return x["screen"] == "GAME" && x["game"]["doublescoreprevention"] == 0 &&
                   c != nullptr && c["visible"] == true && x["game"]["alphafadevalue"] >= 1;
        });
        const int code = st["game"]["currentanswer"];
        const int chosen = right ? code : (code >= 5 ? 11 - code : code % 4 + 1);
        take(kControls[chosen]);
    }
};

TEST(PlayWithoutTouch, AWholeGameFromStartToTheScoresAndBack) {
    for (const Input& in : kInputs) {
        SCOPED_TRACE(in.name);
        TempFolder storage;
        Session s(storage.path(), 3);
        Player p{s, in};
        s.send("step 20");
        s.send(in.take);  // the first press shows the focus
        s.send("step");
        EXPECT_EQ(s.state()["focus"], (nlohmann::json{{"kind", "btn_start"}, {"shown", true}}));
        p.take("btn_start");
        p.until(200, [](const nlohmann::json& x) {
            return x["screen"] == "adscreen" &&
                   element(x, "ad_continue_to_game")["visible"] == true;
        });
        p.take("ad_continue_to_game");
        p.answer(true);
        // Held: the steps stand still, then the game goes on where it was.
        s.send(in.hold);
        const nlohmann::json held = s.state();
        EXPECT_TRUE(held["held"]);
        s.send("step 50");
        EXPECT_EQ(s.state()["step"], held["step"]);
        s.send(in.take);
        EXPECT_FALSE(s.state()["held"]);
        p.answer(true);
        p.answer(false);
        const nlohmann::json scores = p.until(400, [](const nlohmann::json& x) {
            return x["screen"] == "Highscores" && x["focus"]["kind"] == "btn_mainmenu";
        });
        EXPECT_EQ(scores["game"]["scores"][0], 2);
        p.take("btn_mainmenu");
        p.until(30, [](const nlohmann::json& x) { return x["screen"] == "Main"; });
        EXPECT_EQ(s.quit(), 0);
    }
}

TEST(PlayWithoutTouch, UnknownPadButtonsAreRefused) {
    TempFolder storage;
    const RunResult r = run_script("pad nosuchbutton\npad\nstate\n", storage.path());
    ASSERT_EQ(r.replies.size(), 3u);
    EXPECT_TRUE(r.replies[0].contains("error"));
    EXPECT_TRUE(r.replies[1].contains("error"));
    EXPECT_EQ(r.exit_code, 1);
}

// The same seeded script with motion on and off: every state reply byte for byte the same;
// only the pictures differ.
TEST(ReducedMotion, ASeededRunTakesTheSameCourse) {
    std::string script = "goto GAME\nstep 10\n";
    for (int i = 0; i < 6; ++i) {
        script += "state\nkey " + std::string(i % 2 == 0 ? "A" : "T") + "\nstep 40\nstate\n";
    }
    // Through the curtain down to the level screen and up again.
    script += "goto Main\nstep 20\nrelease btn_start\n";
    for (int i = 0; i < 12; ++i) {
        script += "step 3\nstate\n";
    }
    script += "goto winner\nstep 90\nstate\n";
    RunResult runs[2];
    std::filesystem::path shots[2];
    std::string shot_bytes[2];
    for (int motion = 0; motion < 2; ++motion) {
        TempFolder storage;
        std::ofstream(storage.path() / "settings.ini") << "[settings]\nmotion=" << motion << "\n";
        shots[motion] = storage.path() / "fireworks.png";
        runs[motion] = run_script(script + "screenshot " + shots[motion].string() + "\n",
                                  storage.path(), "", 11);
        ASSERT_EQ(runs[motion].exit_code, 0) << runs[motion].err;
        shot_bytes[motion] = read_whole_file(shots[motion], 1 << 24).value_or("");
    }
    EXPECT_NE(shot_bytes[0], shot_bytes[1]) << "the setting was not read";
    ASSERT_EQ(runs[0].replies.size(), runs[1].replies.size());
    for (std::size_t i = 0; i < runs[0].replies.size(); ++i) {
        nlohmann::json calm = runs[0].replies[i], full = runs[1].replies[i];
        EXPECT_EQ(calm["reduced_motion"], true);
        EXPECT_EQ(full["reduced_motion"], false);
        calm.erase("reduced_motion");
        full.erase("reduced_motion");
        EXPECT_EQ(calm, full) << "reply " << i;
    }
}

}  // namespace
}  // namespace ht::test
