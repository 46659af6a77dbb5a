// A seeded run pinned to a fixed number, so a change of standard library, of the random
// bounding or of the draw that alters what a seeded game does cannot pass unnoticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Eight questions answered right on the quiz screen, reached straight from the start, so menus
// and other screens play no part. The hash covers every game-state field after each draw: the
// questions picked, the places of their answers, the counters. Re-pin (from the trace this
// prints) when the built-in question set, the draw or the quiz screen's timing is changed on
// purpose, or when the start screen begins to seed or draw random numbers.
TEST(Determinism, ASeededRunOnTheQuizScreenIsPinned) {
    TempFolder storage;
    Session s(storage.path(), 7);
    s.send("goto GAME");
    s.send("step 10");
    std::string trace;
    for (int i = 0; i < 8; ++i) {
        const nlohmann::json game = s.game();
        trace += game.dump() + "\n";
        s.send("release " + right_control(game));
        s.send("step 70");
    }
    const nlohmann::json last = s.state();
    trace += last["game"].dump() + "\n";
    EXPECT_EQ(last["screen"], "GAME");
    EXPECT_EQ(last["game"]["numbercorrect"], 8);
    EXPECT_EQ(fnv1a(trace), 4006123136351059155ull) << trace;
    EXPECT_EQ(s.quit(), 0);
}

}  // namespace
}  // namespace ht::test
