// The SDL_mixer backend on SDL's dummy sound device: the music ducks while a sting plays and
// comes back when the last one ends or is stopped; opened on its own thread, what the game asked
// for before the device was open is handed on once it is.
#include "platform/sdl/audio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/backend_probe.hpp"
#include "platform/services/mix_levels.hpp"

namespace ht {
namespace {

const std::filesystem::path kSounds = HT_SOURCE_DIR "/assets/sounds";

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        use_sdl_driver("SDL_AUDIODRIVER", "dummy");
        audio_ = open_sdl_audio(kSounds, {"intro"});
        if (audio_ == nullptr) {
            GTEST_SKIP() << "no dummy sound device";
        }
        audio_->play_loop("intro");
    }
    void TearDown() override { audio_.reset(); }

    // Waits (bounded) for every effect channel to fall silent, as the dummy device plays on.
    static bool all_stings_end() {
        for (int i = 0; i < 400 && mixer_state().effects_playing != 0; ++i) {
            pause_ms(25);
        }
        return mixer_state().effects_playing == 0;
    }

    std::unique_ptr<Audio> audio_;
};

TEST_F(SdlAudioTest, TheMusicDucksUnderAStingAndReturnsWhenItEnds) {
    EXPECT_TRUE(mixer_state().music_at_full_volume);
    audio_->play("lose4", 1);
    audio_->play("intro1", 1);
    EXPECT_FALSE(mixer_state().music_at_full_volume);
    ASSERT_TRUE(all_stings_end());
    EXPECT_TRUE(mixer_state().music_at_full_volume);
}

TEST_F(SdlAudioTest, StoppedStingsGiveTheMusicBack) {
    audio_->play("lose2", 1);
    audio_->play("lose3", 1);
    EXPECT_FALSE(mixer_state().music_at_full_volume);
    audio_->set_on(SoundKind::effects, false);
    EXPECT_TRUE(mixer_state().music_at_full_volume);
}

// The mix, summed offline as the mixer sums it: every sting at the effects' volume over the
// ducked music, started at every half second of the loop, stays under full scale. The bound
// (the two peaks added) holds at any start at all.
TEST_F(SdlAudioTest, NoStingOverTheDuckedMusicGoesPastFullScale) {
    EXPECT_EQ(mixer_state().effects_volume, kMixVolume);
    EXPECT_TRUE(mixer_state().music_at_full_volume);
    const auto music = decode_with_mixer(kSounds / "intro.ogg");
    ASSERT_TRUE(music);
    const auto peak = [](const std::vector<std::int16_t>& v) {
        int p = 0;
        for (const std::int16_t x : v) {
            p = std::max(p, std::abs(static_cast<int>(x)));
        }
        return p;
    };
    constexpr long kFullScale = 32767;
    constexpr std::size_t kHalfSecond = 44100 / 2 * 2;  // interleaved stereo samples
    for (const char* name : {"intro1", "intro2", "intro3", "intro4", "intro5", "lose1", "lose2",
                             "lose3", "lose4", "lose5"}) {
        SCOPED_TRACE(name);
        const auto sting = decode_with_mixer(kSounds / (std::string(name) + ".ogg"));
        ASSERT_TRUE(sting);
        EXPECT_LE(static_cast<long>(peak(*sting)) * kMixVolume +
                      static_cast<long>(peak(*music)) * kDuckedMusicVolume,
                  kFullScale * kFullVolume);
        // Each scaled once, as the mixer scales each before adding them.
        const auto scaled = [](const std::vector<std::int16_t>& v, int volume) {
            std::vector<long> out(v.size());
            std::transform(v.begin(), v.end(), out.begin(),
                           [volume](std::int16_t x) { return x * volume / kFullVolume; });
            return out;
        };
        const std::vector<long> s = scaled(*sting, kMixVolume);
        const std::vector<long> m = scaled(*music, kDuckedMusicVolume);
        long worst = 0;
        for (std::size_t start = 0; start < m.size(); start += kHalfSecond) {
            for (std::size_t i = 0, j = start; i < s.size();
                 ++i, j = j + 1 == m.size() ? 0 : j + 1) {
                worst = std::max(worst, std::abs(s[i] + m[j]));
            }
        }
        EXPECT_LE(worst, kFullScale);
        EXPECT_GT(worst, kFullScale / 2);  // a sum, not silence
    }
}

// Waits, boundedly, for the mixer to report what the test expects.
template <typename F>
bool eventually(F&& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) {
            return true;
        }
        pause_ms(5);
    }
    return false;
}

TEST(LateAudio, TheLoopAndThePauseAskedForBeforeTheDeviceOpenedAreHandedOn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build opens its sound in the call";
#else
    use_sdl_driver("SDL_AUDIODRIVER", "dummy");
    auto audio = open_sdl_audio_later(kSounds, {"intro"});
    ASSERT_NE(audio, nullptr);
    audio->play_loop("intro");
    audio->set_paused(true);
    audio->play("lose1", 1);  // dropped or played: never a crash
    // The mixer is read only once its thread has opened it (a mixer closed by an earlier test
    // is half set up while it opens again).
    ASSERT_TRUE(eventually([&] { return sound_device_open(*audio); }));
    ASSERT_TRUE(eventually([] { return mixer_state().music_playing; }));
    EXPECT_TRUE(eventually([] { return mixer_state().music_paused; }));
    audio->set_paused(false);
    EXPECT_FALSE(mixer_state().music_paused);
    // Switched off, the music stops; on again, the game asks for it again, as it does.
    audio->set_on(SoundKind::music, false);
    EXPECT_FALSE(mixer_state().music_playing);
    audio->set_on(SoundKind::music, true);
    audio->play_loop("intro");
    EXPECT_TRUE(mixer_state().music_playing);
    audio->play("lose1", 1);
    EXPECT_TRUE(eventually([] { return mixer_state().effects_playing >= 1; }));
#endif
}

TEST(LateAudio, WithNoDeviceEveryCallDoesNothing) {
    use_sdl_driver("SDL_AUDIODRIVER", "no-such-driver");
    auto audio = open_sdl_audio_later(kSounds, {"intro"});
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
