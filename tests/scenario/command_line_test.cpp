// The command line and the scripted contract, through the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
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

TEST(CommandLine, EveryUsageErrorIsSaidInTheGamesWordsWithOneStatus) {
    TempFolder storage;
    const std::string dir = " --storage '" + storage.path().string() + "'";
    for (const std::string& args : std::vector<std::string>{
             "--bogus", "--seed -1", "--seed 18446744073709551616", "--renderer fast", "--storage",
             "--assets /nonexistent/folder", "--headless" + dir, "extra"}) {
        const RunResult r = run_game(args);
        EXPECT_EQ(r.exit_code, 2) << args;
        EXPECT_EQ(r.err.rfind("horror-trivia: ", 0), 0u) << args << ": " << r.err;
        EXPECT_NE(r.err.find("--help"), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
    const RunResult help = run_game("--help");
    EXPECT_EQ(help.out.find("TEXT"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("software|accelerated|auto"), std::string::npos) << help.out;
}

TEST(CommandLine, VersionNamesTheProjectVersionAndTheCommit) {
    const RunResult r = run_game("--version");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::regex form(R"(horror-trivia (\S+) \(commit ([0-9a-f]{12}(-dirty)?|unknown)\)\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.out, m, form)) << r.out;
    EXPECT_EQ(m[1], HT_VERSION);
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

TEST(CommandLine, ASeedIsTakenOnlyWhenItIsAWholeNumberInRange) {
    TempFolder storage;
    const auto run = [&](const std::string& seed) {
        return run_game("--headless --storage '" + storage.path().string() + "' --seed " + seed +
                        " --script - ");
    };
    const RunResult refused = run("abc");
    ASSERT_NE(refused.exit_code, 0);
    // Out of range, signed or fractional seeds are refused as "abc" is, never clamped onto
    // another seed's game.
    for (const char* seed :
         {"18446744073709551616", "99999999999999999999999", "-1", "+5", "1.5", "0x10", "''"}) {
        const RunResult r = run(seed);
        EXPECT_EQ(r.exit_code, refused.exit_code) << seed;
        EXPECT_NE(r.err.find("--seed"), std::string::npos) << seed << ": " << r.err;
    }
    for (const char* seed : {"0", "18446744073709551615", "007"}) {
        EXPECT_EQ(run(seed).exit_code, 0) << seed;
    }
}

TEST(CommandLine, QuitWithWordsAfterItIsRefusedAndTheRunGoesOn) {
    TempFolder storage;
    const RunResult r = run_script("quit now\nstate\nquit\nstate\n", storage.path());
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(r.replies.size(), 2u) << r.out;
    EXPECT_EQ(r.replies[0]["error"], "usage: quit");
    EXPECT_EQ(r.replies[1]["screen"], "Main");
}

TEST(CommandLine, WithNoDisplayTheGameSaysItCannotOpenAWindow) {
    // No display named, and one named where no server answers: each said as it is.
    const struct {
        const char* env;
        const char* said;
    } kCases[] = {
        {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "no display found"},
        {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:197",
         "could not be opened (DISPLAY=:197)"},
    };
    for (const auto& c : kCases) {
        TempFolder storage;
        const auto err = storage.path() / "err.txt";
        // Bounded: the fault was a game running unseen until killed.
        const std::string cmd = std::string(c.env) + " timeout 20 '" + std::string(HT_GAME_EXE) +
                                "' --mute --storage '" + storage.path().string() + "' 2>'" +
                                err.string() + "' </dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_NE(WEXITSTATUS(status), 124) << "still running after 20 s";
        EXPECT_NE(file_text(err).find("cannot open a window"), std::string::npos) << file_text(err);
        EXPECT_NE(file_text(err).find(c.said), std::string::npos) << file_text(err);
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

TEST(SoundSwitches, ASettingsFileThatCannotBeReadIsKeptAndSaidOnceAndTheSwitchHolds) {
    TempFolder storage;
    const auto ini = storage.path() / "settings.ini";
    {
        std::ofstream out(ini, std::ios::binary);
        out << "[settings]\nwebsite_url = https://mine.example/\n";
        out << std::string(1024 * 1024, ';');  // over an INI file's 1 MiB
    }
    const std::string before = file_text(ini);
    // A save of the file that a crash cut short goes at the start, like the others'.
    const auto stale = storage.path() / ".settings.ini.tmp-Xy12Zw";
    std::ofstream(stale) << "[settings]\nmusic = 0\n";
    const RunResult r = run_script(
        "sounds\nkey M\nkey S\nstep\nrelease btn_start\nstep\nsounds\nquit\n", storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(file_text(ini), before);
    EXPECT_FALSE(std::filesystem::exists(stale));
    ASSERT_EQ(r.replies.size(), 2u) << r.out;
    EXPECT_EQ(r.replies[1]["sounds"], nlohmann::json::array());  // both off for this run
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("cannot read settings.ini"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace ht::test
