// The sound device opened on its own thread: what the game asked for before it was open is
// handed on once it is; with no device the game plays on silent.
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace ht {
namespace {

const std::filesystem::path kSounds = HT_SOURCE_DIR "/assets/sounds";

// Waits, boundedly, for the mixer to report what the test expects.
template <typename F>
bool eventually(F&& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) {
            return true;
        }
        SDL_Delay(5);
    }
    return false;
}

TEST(LateAudio, TheLoopAndThePauseAskedForBeforeTheDeviceOpenedAreHandedOn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build opens its sound in the call";
#else
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = open_sdl_audio(kSounds, {"intro"});
    ASSERT_NE(audio, nullptr);
    audio->play_loop("intro");
    audio->set_paused(true);
    audio->play("lose1", 1);  // dropped or played: never a crash
    ASSERT_TRUE(eventually([] { return Mix_PlayingMusic() == 1; }));
    EXPECT_TRUE(eventually([] { return Mix_PausedMusic() == 1; }));
    audio->set_paused(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    // Switched off, the music stops; on again, the game asks for it again, as it does.
    audio->set_on(SoundKind::music, false);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    audio->set_on(SoundKind::music, true);
    audio->play_loop("intro");
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    audio->play("lose1", 1);
    EXPECT_TRUE(eventually([] { return Mix_Playing(-1) >= 1; }));
#endif
}

TEST(LateAudio, WithNoDeviceEveryCallDoesNothing) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = open_sdl_audio(kSounds, {"intro"});
    if (audio == nullptr) {
        return;  // opened in the call (a browser build): nothing to call
    }
    audio->play_loop("intro");
    audio->play("lose1", 1);
    audio->set_on(SoundKind::effects, false);
    EXPECT_FALSE(audio->is_on(SoundKind::effects));
    audio->set_paused(true);
    audio.reset();  // waits for the failed open: no thread outlives it
}

}  // namespace
}  // namespace ht
