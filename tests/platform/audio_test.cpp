// The SDL_mixer backend on SDL's dummy sound device: the music ducks while a sting plays and
// comes back when the last one ends or is stopped.
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

namespace ht {
namespace {

const std::filesystem::path kSounds = HT_SOURCE_DIR "/assets/sounds";

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio_ = open_sdl_audio(kSounds, {"intro"});
        if (audio_ == nullptr) {
            GTEST_SKIP() << "no dummy sound device";
        }
        audio_->play_loop("intro");
    }
    void TearDown() override { audio_.reset(); }

    // Waits (bounded) for every effect channel to fall silent, as the dummy device plays on.
    static bool all_stings_end() {
        for (int i = 0; i < 400 && Mix_Playing(-1) != 0; ++i) {
            SDL_Delay(25);
        }
        return Mix_Playing(-1) == 0;
    }

    std::unique_ptr<Audio> audio_;
};

TEST_F(SdlAudioTest, TheMusicDucksUnderAStingAndReturnsWhenItEnds) {
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio_->play("lose4", 1);
    audio_->play("intro1", 1);
    EXPECT_LT(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    ASSERT_TRUE(all_stings_end());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudioTest, StoppedStingsGiveTheMusicBack) {
    audio_->play("lose2", 1);
    audio_->play("lose3", 1);
    EXPECT_LT(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio_->set_on(SoundKind::effects, false);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

}  // namespace
}  // namespace ht
