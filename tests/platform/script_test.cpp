// The script parser and the JSON replies, on a runtime with stand-in kinds.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/script/script_runner.hpp"

namespace ht {
namespace {

// Feeds command scripts to a ScriptRunner and checks the JSON it answers. The fixture wires the
// runner to a real Runtime, to recording audio, browser and ads, and to small hooks in place of a
// game; run() sends the script through string streams and parses each output line as one reply.
// Commands that succeed silently, such as step or goto, give no line, so tests count replies as
// well as read them. Runtime and runner live for the whole test, and state carries over between
// run() calls.
class NoContext final : public RuntimeContext {};

// Sets timer 1 and leaves timer 0 alone, so a state reply shows both a running and an idle timer.
// Its draw skips the base version, which leaves the text as the only thing it puts in the draw
// list.
struct Label : Element {
    void on_create() override {
        set_sprite("box");
        set_timer(1, 4);
    }
    void on_draw(DrawContext& d) override {
        d.text("font_bobcat", "Hi", 325, 10, Align::center, 0.5,
               Gradient{kBlue, kWhite, kYellow, kRed});
    }
    void on_release() override { ++releases; }
    int releases = 0;
};

class ScriptTest : public ::testing::Test {
  protected:
    // Entering "Main" creates the label without running a step, so every test starts at step 0.
    // The runner is made last, in the body, once the hooks are filled in and all the members it is
    // given exist.
    ScriptTest()
        : sprites(SpriteCatalog::parse(
              R"({"box": {"file": "b.png", "frames": 2, "width": 20, "height": 10}})")),
          rt(sprites, ctx) {
        rt.register_kind<Label>("label", 0);
        rt.add_screen(Screen{"Main", {{"label", 1, 2}}});
        rt.add_screen(Screen{"GAME", {}});
        rt.enter_screen("Main");
        ScriptHooks hooks;
        hooks.game_state = [] { return nlohmann::ordered_json{{"current_score", 0}}; };
        // An empty optional means success; a string is the error text for the reply.
        hooks.set_field = [](std::string_view f, std::string_view) -> std::optional<std::string> {
            if (f == "current_score") {
                return std::nullopt;
            }
            return "unknown field: " + std::string(f);
        };
        // Only queues the release, so a tap in a script has no effect until a later step.
        hooks.tap = [this](double x, double y) { rt.queue_release(x, y); };
        hooks.screenshot = [](const std::string&) { return std::optional<std::string>{}; };
        hooks.step = [this] { rt.step(); };
        runner = std::make_unique<ScriptRunner>(rt, audio, ads, browser, hooks);
    }
    std::vector<nlohmann::json> run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        runner->run(in, out);
        std::vector<nlohmann::json> replies;
        std::istringstream lines(out.str());
        for (std::string l; std::getline(lines, l);) {
            // Parsing throws on malformed JSON, so every test that uses run() also checks that
            // each reply is one complete document on its own line.
            replies.push_back(nlohmann::json::parse(l));
        }
        return replies;
    }

    NoContext ctx;
    SpriteCatalog sprites;
    Runtime rt;
    RecordingAudio audio;
    RecordingBrowser browser;
    Settings settings;
    // Must come after the browser and the settings it is constructed with, since members are
    // initialised in declaration order.
    HouseAds ads{browser, settings};
    std::unique_ptr<ScriptRunner> runner;
};

TEST(SplitCommand, SkipsBlankAndCommentLinesAndToleratesCrLf) {
    EXPECT_TRUE(split_command("").empty());
    EXPECT_TRUE(split_command("   ").empty());
    EXPECT_TRUE(split_command("  # step 3").empty());
    // Runs of spaces and tabs count as one separator, and the carriage return of a Windows line
    // end does not stick to the last word.
    EXPECT_EQ(split_command("tap  10\t20\r"), (std::vector<std::string>{"tap", "10", "20"}));
}

TEST_F(ScriptTest, StateReplyCarriesStepScreenGameElementsAndExit) {
    const auto r = run("step 3\nstate\n");
    // The step command answers nothing on success, so the only reply is the state.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["step"], 3);
    EXPECT_EQ(r[0]["screen"], "Main");
    EXPECT_EQ(r[0]["game"]["current_score"], 0);
    ASSERT_EQ(r[0]["elements"].size(), 1u);
    const auto& e = r[0]["elements"][0];
    EXPECT_EQ(e["kind"], "label");
    EXPECT_EQ(e["w"], 20);
    EXPECT_EQ(e["h"], 10);
    EXPECT_EQ(e["sprite"], "box");
    EXPECT_EQ(e["visible"], true);
    // The index is the timer number. Timer 1 was set to 4 on creation and three steps leave 1;
    // timer 0 was never set and reads -1.
    EXPECT_EQ(e["timers"], (nlohmann::json{-1, 1}));
    EXPECT_EQ(r[0]["exit"], false);
    EXPECT_FALSE(runner->had_error());
}

TEST_F(ScriptTest, GotoChangesTheScreenAtTheEndOfTheNextStep) {
    const auto r = run("goto GAME\nstate\nstep\nstate\n");
    EXPECT_EQ(r[0]["screen"], "Main");
    EXPECT_EQ(r[1]["screen"], "GAME");
    EXPECT_TRUE(r[1]["elements"].empty());
}

TEST_F(ScriptTest, ReleaseAndTapReachTheElementInTheNextStep) {
    // All three are queued before the single step. The label's box starts at (1, 2) and is 20 by
    // 10, so (5, 5) hits and (500, 5) misses; with the direct release that makes two.
    run("release label\ntap 5 5\ntap 500 5\nstep\n");
    const Label* label = rt.first_as<Label>("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->releases, 2);
}

TEST_F(ScriptTest, ErrorsAreRepliedAndTheRunGoesOn) {
    const auto r =
        run("dance\nrelease nonesuch\nrelease label 3\ngoto Nowhere\nset nofield 1\nstep x\n"
            "tap 1\nplay\nstate\n");
    ASSERT_EQ(r.size(), 9u);
    // Leaves out the last reply, which is the state: it must succeed after eight failures in a
    // row. Adding to i avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        EXPECT_TRUE(r[i].contains("error")) << r[i];
    }
    EXPECT_EQ(r[8]["screen"], "Main");
    EXPECT_TRUE(runner->had_error());
}

TEST_F(ScriptTest, MisshapenCommandsAreErrorsNotGuesses) {
    const char* const bad[] = {
        "state now", "texts all", "sounds 1", "ads x", "browser y", "step 1000001", "step 1 2",
    };
    for (const char* line : bad) {
        const auto r = run(std::string(line) + "\n");
        ASSERT_EQ(r.size(), 1u) << line;
        EXPECT_TRUE(r[0].contains("error")) << line;
    }
    // A count above the limit is refused whole rather than cut down to it, and a surplus argument
    // also stops the command before it runs.
    EXPECT_EQ(rt.now(), 0);  // the refused step ran none
}

TEST_F(ScriptTest, AnOverlongLineIsRefusedWithoutEchoAndTheRunGoesOn) {
    // Exactly 64 KiB with the leading "#", so it sits on the limit and must still be read, here as
    // a comment with no reply.
    const std::string longest = "#" + std::string(64 * 1024 - 1, 'x');
    const auto r = run("step " + std::string(70'000, '9') + "\n" + longest + "\nstep\nstate\n");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_TRUE(r[0].contains("error"));
    // A short reply shows that the 70,000 characters were not copied into the error message.
    EXPECT_LT(r[0].dump().size(), 200u);
    EXPECT_EQ(r[1]["step"], 1);  // the line of exactly the limit was read as a comment
    std::ostringstream out;
    // The limit holds for a line passed in directly too, not just for lines read from a stream.
    runner->run_line(std::string(70'000, 'x'), out);
    EXPECT_LT(out.str().size(), 200u);
}

TEST_F(ScriptTest, RepliesStayValidJsonWhateverBytesTheyCarry) {
    const auto r = run("caf\xc3\xa9\xff\xfe\nstate\n");
    ASSERT_EQ(r.size(), 2u);
    // The valid two-byte character survives, while each of the two stray bytes becomes its own
    // replacement character, U+FFFD. The JSON library's default is to throw on invalid UTF-8 when
    // writing.
    EXPECT_EQ(r[0]["error"], "unknown command: caf\xc3\xa9\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(r[1]["screen"], "Main");
}

TEST_F(ScriptTest, TextsReplyReadsTheLastDrawnFrame) {
    // The step is needed first, because texts come from the draw list and nothing has been drawn
    // before it.
    const auto r = run("step\ntexts\n");
    ASSERT_EQ(r[0]["texts"].size(), 1u);
    const auto& t = r[0]["texts"][0];
    EXPECT_EQ(t["text"], "Hi");
    EXPECT_EQ(t["align"], "center");
    EXPECT_EQ(t["alpha"], 0.5);
    EXPECT_EQ(t["colors"], (nlohmann::json{"#0000ff", "#ffffff", "#ffff00", "#ff0000"}));
}

TEST_F(ScriptTest, SoundsAdsAndBrowserRepliesReportWhatWasDone) {
    audio.play("lose3", 10);
    audio.play_loop("intro");
    ads.add_banner("unit", 2, 0, 0);
    browser.open("https://example.com/");
    // Asks for sounds twice because reading them empties the list: the second reply must have
    // none.
    const auto r = run("sounds\nsounds\nads\nbrowser\nquit\nstate\n");
    ASSERT_EQ(r.size(), 4u);  // nothing after quit
    EXPECT_EQ(r[0]["sounds"],
              (nlohmann::json{{{"name", "lose3"}, {"priority", 10}, {"loop", false}},
                              {{"name", "intro"}, {"priority", 0}, {"loop", true}}}));
    EXPECT_TRUE(r[1]["sounds"].empty());
    EXPECT_EQ(r[2]["banner"]["w"], 320);
    EXPECT_EQ(r[3]["opened"], (nlohmann::json{"https://example.com/"}));
}

}  // namespace
}  // namespace ht
