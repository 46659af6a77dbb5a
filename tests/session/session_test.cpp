// The session: the whole start-up runs for every driver, and its verbs end a run as asked.
#include "session/session.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "screens/screen_table.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {
namespace {

Session::Options options_in(const std::filesystem::path& folder) {
    Session::Options o;
    o.storage = folder;
    o.assets = HT_SOURCE_DIR "/assets";
    o.seed = 1;
    o.sprites = &real_sprites();
    return o;
}

// What only the app's start-up did before: a test's session starts the same way.
TEST(Session, StartsAsTheGameDoesFromWhatTheFolderHolds) {
    TempFolder folder("ht-session");
    const auto stale = folder.path() / ".scores.ini.tmp-Ab3dE9";
    std::ofstream(stale) << "half a save";
    std::ofstream(folder.path() / "settings.ini") << "[settings]\nmusic = 0\n";
    std::ostringstream log;
    Session::Options o = options_in(folder.path());
    o.log = &log;
    Session s(std::move(o));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_FALSE(s.audio().is_on(SoundKind::music));
    EXPECT_TRUE(s.audio().is_on(SoundKind::effects));
    EXPECT_EQ(s.rt().screen(), kStartScreen);
    EXPECT_EQ(nlohmann::json::parse(s.command("state"))["screen"], kStartScreen);
    // No window, no pictures: said, and the run goes on.
    EXPECT_NE(s.command("play").find("play needs a window"), std::string::npos);
    EXPECT_NE(s.command("screenshot x.png").find("error"), std::string::npos);
    EXPECT_FALSE(s.exit_requested());
    EXPECT_TRUE(log.str().empty()) << log.str();
}

TEST(Session, AStepBudgetEndsTheRunAtItsLastStep) {
    TempFolder folder("ht-session");
    Session::Options o = options_in(folder.path());
    o.step_budget = 5;
    Session s(std::move(o));
    std::istringstream script("step 3\nstep 100\nstate\n");
    std::ostringstream out;
    EXPECT_EQ(s.run_script(script, out), 0);
    EXPECT_TRUE(s.exit_requested());
    EXPECT_EQ(s.rt().now(), 5);
    EXPECT_TRUE(out.str().empty()) << out.str();  // the run ended before `state`
}

// A page opens its window in a task of its own, before the session: the session draws there and
// opens none of its own, and the caller's window outlives it.
TEST(Session, DrawsIntoTheVideoItsCallerOpened) {
    TempFolder folder("ht-session");
    Session::Options o = options_in(folder.path());
    o.output = Session::Output::offscreen;
    const auto video = Session::open_video(o, real_sprites());
    ASSERT_NE(video, nullptr);
    o.video = video.get();
    EXPECT_EQ(Session::open_video(o, real_sprites()), nullptr);  // one is there already
    {
        Session s(std::move(o));
        EXPECT_EQ(s.video(), video.get());
        const auto shot = folder.path() / "menu.png";
        EXPECT_EQ(s.command("screenshot " + shot.string()).find("error"), std::string::npos);
        EXPECT_GT(std::filesystem::file_size(shot), 0U);
    }
    EXPECT_EQ(video->render_pixels(DrawList{}).size(), std::size_t{800} * 480);
}

}  // namespace
}  // namespace ht::test
