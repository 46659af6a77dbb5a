// Keys go through the handlers of the controls they stand for; the sound switches.
#include <gtest/gtest.h>

#include <sstream>

#include "screens/flow_fixture.hpp"

namespace ht::test {
namespace {

// Sends key names to the game and checks that they have the effects of the controls they stand
// for, then checks the sound and motion settings as saved and read back. The fixture's press adds
// one step to each key, and pose_on_quiz waits out the quiz screen's opening before it poses a
// question. The recorded sounds are emptied whenever they are read, so the order of those reads
// matters in the switch test. The last two tests need no game: they feed settings text straight to
// Settings::apply_ini.
struct Keys : Flow {
    void press(const std::string& name) {
        game.key(name);
        steps(1);
    }
    // On the quiz screen, past its opening, with a question whose right answer is `code`.
    void pose_on_quiz(int code) {
        go("GAME");
        steps(40);
        pose(code);
    }
};

TEST_F(Keys, EachAnswerKeyAnswersThroughItsControl) {
    const std::pair<const char*, int> cases[] = {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"1", 1},
                                                 {"2", 2}, {"3", 3}, {"4", 4}, {"T", 5}, {"F", 6}};
    for (const auto& [key, code] : cases) {
        SCOPED_TRACE(key);
        // The right answer is posed anew for each key, so playeranswer must equal the code and
        // numbercorrect must go up by one.
        pose_on_quiz(code);
        press(key);
        EXPECT_EQ(gs().playeranswer, code);
        EXPECT_EQ(gs().doublescoreprevention, 1);
        EXPECT_EQ(gs().numbercorrect, 1);
        // The next key starts from zero again; otherwise its check for exactly 1 would see the
        // right answers of the keys before.
        gs().numbercorrect = 0;
        gs().current_score = 0;
    }
}

TEST_F(Keys, AHiddenControlTakesNoKeyAndAKeyThenATouchTakeOneAnswer) {
    pose_on_quiz(5);  // true/false: A to D are hidden
    press("A");
    EXPECT_EQ(gs().playeranswer, 0);
    press("T");
    touch("btn_true");
    EXPECT_EQ(gs().playeranswer, 5);
    EXPECT_EQ(gs().numbercorrect, 1);  // the touch after the key was not taken again
}

TEST_F(Keys, EUsesTheCheatAndAnswersNothing) {
    pose_on_quiz(3);
    press("E");
    EXPECT_FALSE(rt().first("btn_cheat")->visible);
    // The question was posed with code 3, so it is C whose animation must run, while playeranswer
    // stays 0.
    EXPECT_GT(rt().first("btn_C")->speed, 0);  // the reveal plays
    EXPECT_EQ(gs().playeranswer, 0);
}

TEST_F(Keys, ReturnOrSpaceContinuesOnlyOnceTheControlIsShown) {
    for (const char* key : {"Return", "Space"}) {
        SCOPED_TRACE(key);
        go("level_2");
        steps(10);
        press(key);
        EXPECT_EQ(rt().screen(), "level_2");
        // By now 1 step from go, 10 waited, 1 from the first press and these 80 make 92, just past
        // the 90 for which the control is hidden.
        steps(80);
        press(key);
        EXPECT_EQ(rt().screen(), "GAME");
    }
    go("winner");
    press("Return");
    EXPECT_EQ(rt().count("fade_to_scores"), 1);
}

TEST_F(Keys, EscapeLeavesHelpAndTheScoresThroughTheMainMenuControl) {
    for (const char* screen : {"help", "Highscores"}) {
        SCOPED_TRACE(screen);
        go(screen);
        // A score is planted so that its return to 0 shows the main menu control's own handler
        // ran, not just a change of screen.
        gs().current_score = 9;
        press("Escape");
        EXPECT_EQ(gs().current_score, 0);
        EXPECT_EQ(steps_to_change(30), 15);
        EXPECT_EQ(rt().screen(), "Main");
    }
}

TEST_F(Keys, TheSwitchesStopTheirSoundAndShowTheirState) {
    // Empties the record of sounds, so later reads report only what was played after this point.
    audio.take();
    touch("btn_music");
    EXPECT_FALSE(audio.is_on(SoundKind::music));
    steps(1);
    EXPECT_EQ(rt().first("btn_music")->frame, 1);
    go("help");
    go("Main");
    // loops_of also empties the record, and it counts only looping sounds with this name.
    EXPECT_EQ(loops_of("intro"), 0);  // the menu's music does not start while off

    press("S");
    EXPECT_FALSE(audio.is_on(SoundKind::effects));
    touch("btn_start");
    EXPECT_TRUE(audio.take().empty());  // no jingle

    // Back on: the music starts at once; M works on the quiz screen too.
    go("GAME");
    // Sent without a step, unlike press, so the loop found next was started by the key itself.
    game.key("M");
    EXPECT_EQ(loops_of("intro"), 1);
    EXPECT_NE(storage.read_text("settings.ini").value_or("").find("music = 1"), std::string::npos);
}

TEST_F(Keys, TheSwitchesAreSavedWithTheOtherSettingsKept) {
    ASSERT_TRUE(storage.write_text(
        "settings.ini", "[settings]\nwebsite_url = https://example.org/\nad_unit_id = unit-7\n"));
    touch("btn_effects");
    const std::string saved = storage.read_text("settings.ini").value_or("");
    Settings reread;
    std::ostringstream err;
    // Read back through the parser and not compared as text, so the layout of the file may change
    // as long as the values survive.
    reread.apply_ini(saved, err);
    EXPECT_EQ(reread.website_url, "https://example.org/");
    EXPECT_EQ(reread.ad_unit_id, "unit-7");
    EXPECT_TRUE(reread.music);
    EXPECT_FALSE(reread.effects);
    EXPECT_TRUE(err.str().empty());
}

TEST(SoundSettings, OnlyOneOrZeroIsASwitchValue) {
    struct Case {
        const char* text;
        bool music;
        bool complains;
    };
    const Case cases[] = {{"[settings]\nmusic = 0\n", false, false},
                          {"[settings]\nmusic = 1\n", true, false},
                          {"[settings]\nmusic = off\n", true, true},
                          {"[settings]\nmusic = 2\n", true, true},
                          {"\x01\xff[[", true, false}};
    // A refused value leaves music at its default, which is on: both off and 2 give true with a
    // complaint. Unreadable text also gives the default, but without one.
    for (const Case& c : cases) {
        Settings s;
        std::ostringstream err;
        s.apply_ini(c.text, err);
        EXPECT_EQ(s.music, c.music) << c.text;
        EXPECT_EQ(!err.str().empty(), c.complains) << c.text;
    }
}

TEST(MotionSetting, OneOrZeroElseTheSystemsChoice) {
    struct Case {
        const char* text;
        std::optional<bool> motion;  // unset: the system's preference decides
        bool complains;
    };
    const Case cases[] = {{"[settings]\nmotion = 0\n", false, false},
                          {"[settings]\nmotion = 1\n", true, false},
                          {"[settings]\nmusic = 1\n", std::nullopt, false},
                          {"[settings]\nmotion = reduce\n", std::nullopt, true},
                          {"[other]\nmotion = 0\n", std::nullopt, false}};
    for (const Case& c : cases) {
        // Fresh settings for each case, so an unset motion means that the text gave no usable
        // value: reduce is refused with a complaint, and a key under another section is passed
        // over in silence.
        Settings s;
        std::ostringstream err;
        s.apply_ini(c.text, err);
        EXPECT_EQ(s.motion, c.motion) << c.text;
        EXPECT_EQ(!err.str().empty(), c.complains) << c.text;
    }
    // Flipping a sound switch keeps the player's motion choice in the file.
    Settings reread;
    std::ostringstream err;
    reread.apply_ini(with_sound_switches("[settings]\nmotion = 0\n", false, true), err);
    EXPECT_EQ(reread.motion, false);
}

}  // namespace
}  // namespace ht::test
