// The command line and the scripted contract, through the real executable.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

TEST(CommandLine, StartsOnMainAndGotoTakesEffectAfterOneStep) {
    TempFolder storage;
    const RunResult r = run_script("state\ngoto GAME\nstep\nstate\n", storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.replies.size(), 2u) << r.out;
    EXPECT_EQ(r.replies[0]["screen"], "Main");
    EXPECT_EQ(r.replies[0]["step"], 0);
    EXPECT_EQ(r.replies[0]["exit"], false);
    for (const char* field : {"current_score", "current_level", "numbercorrect", "stillplaying",
                              "doublescoreprevention", "alphafadevalue", "a", "scores",
                              "totalnumberofquestions", "numberofusedquestions", "ad_x", "ad_y"}) {
        EXPECT_TRUE(r.replies[0]["game"].contains(field)) << field;
    }
    EXPECT_EQ(r.replies[1]["screen"], "GAME");
    EXPECT_EQ(r.replies[1]["step"], 1);
}

TEST(CommandLine, TheSameSeededScriptGivesTheSameBytes) {
    const std::string script = "goto GAME\nstep 40\nstate\ntexts\nsounds\nads\n";
    TempFolder s1, s2;
    const RunResult a = run_script(script, s1.path());
    const RunResult b = run_script(script, s2.path());
    ASSERT_EQ(a.exit_code, 0) << a.err;
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST(CommandLine, AnErrorIsRepliedAndMakesTheExitStatusOne) {
    TempFolder storage;
    const RunResult r = run_script("bogus\nstate\n", storage.path());
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(r.replies.size(), 2u);
    EXPECT_TRUE(r.replies[0].contains("error"));
    EXPECT_EQ(r.replies[1]["screen"], "Main");
}

TEST(CommandLine, HelpAndVersionPrintToStdoutAndExitZero) {
    const RunResult help = run_game("--help");
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    const RunResult version = run_game("--version");
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_NE(version.out.find("horror-trivia"), std::string::npos);
}

TEST(CommandLine, ScreenshotWritesAPng) {
    TempFolder storage;
    const auto png = storage.path() / "shot.png";
    const RunResult r = run_script("step\nscreenshot " + png.string() + "\n", storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(png));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    std::ifstream in(png, std::ios::binary);
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenInFullIsAnError) {
    TempFolder storage;
    const std::string files[] = {"/dev/full", (storage.path() / "no" / "x.png").string()};
    for (const std::string& file : files) {
        const RunResult r = run_script("step\nscreenshot " + file + "\nstate\n", storage.path());
        EXPECT_EQ(r.exit_code, 1) << file;
        ASSERT_EQ(r.replies.size(), 2u) << r.out;
        EXPECT_NE(r.replies[0].value("error", "").find("cannot write"), std::string::npos)
            << r.replies[0];
    }
}

TEST(CommandLine, ABadWebsiteUrlIsRefusedOnStderr) {
    TempFolder storage;
    const RunResult r = run_script("quit\n", storage.path(), "--website-url file:///etc/passwd");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("website_url"), std::string::npos);
}

TEST(CommandLine, ExitFromTheMenuEndsAScriptedRunCleanly) {
    TempFolder storage;
    const RunResult r =
        run_script("step\nrelease btn_exit\nstep 14\nstate\nstep 5\nstate\n", storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The run ends in the step the program exits; nothing after it is read.
    ASSERT_EQ(r.replies.size(), 1u) << r.out;
    EXPECT_EQ(r.replies[0]["exit"], false);
    EXPECT_TRUE(std::filesystem::exists(storage.path() / "scores.ini"));
}

TEST(CommandLine, ATapOnTheBannerOpensTheWebsiteAndReachesNothingBeneath) {
    TempFolder storage;
    const RunResult r =
        run_script("release btn_start\nstep 16\ntap 400 240\nstep\nbrowser\nstate\n",
                   storage.path(), "--website-url https://example.org/");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.replies.size(), 2u) << r.out;
    EXPECT_EQ(r.replies[0]["opened"], nlohmann::json::array({"https://example.org/"}));
    EXPECT_EQ(r.replies[1]["screen"], "adscreen");
}

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SoundSwitches, AreRestoredAtTheNextStartAndMuteTouchesNothing) {
    TempFolder storage;
    const auto ini = storage.path() / "settings.ini";
    // First run: music off from the menu.
    RunResult r = run_script("key M\nstep\nquit\n", storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(file_text(ini).find("music = 0"), std::string::npos) << file_text(ini);
    // Second run: no music starts; the effects still sound.
    r = run_script("sounds\nrelease btn_start\nstep\nsounds\n", storage.path(), "", 3);
    ASSERT_EQ(r.replies.size(), 2u) << r.out;
    EXPECT_EQ(r.replies[0]["sounds"], nlohmann::json::array());
    // --mute: nothing plays and the file stays as it was, whatever the player switches.
    const std::string before = file_text(ini);
    r = run_script("key S\nstep\nkey M\nstep\nsounds\n", storage.path(), "--mute");
    ASSERT_EQ(r.replies.size(), 1u) << r.out;
    EXPECT_EQ(r.replies[0]["sounds"].size(), 1u);  // the music switched on for this run only
    EXPECT_EQ(file_text(ini), before);
}

TEST(SoundSwitches, ADamagedSettingsFileGivesTheDefaultsAndStaysUntilASwitchChanges) {
    TempFolder storage;
    const auto ini = storage.path() / "settings.ini";
    const std::string damaged = "[settings]\nmusic = loud\n\x01\xfe";
    std::ofstream(ini, std::ios::binary) << damaged;
    RunResult r = run_script("step\nsounds\nquit\n", storage.path());
    ASSERT_EQ(r.replies.size(), 1u) << r.out;
    EXPECT_EQ(r.replies[0]["sounds"][0]["name"], "intro");
    EXPECT_EQ(file_text(ini), damaged);
    r = run_script("key S\nstep\nquit\n", storage.path());
    EXPECT_NE(file_text(ini).find("effects = 0"), std::string::npos);
}

}  // namespace
}  // namespace ht::test
