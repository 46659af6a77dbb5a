// SDL_mixer sound: the music stream and effect channels with priorities; the music ducks while
// a sting plays.
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

namespace ht {

namespace {

constexpr int kChannels = 16;
#ifdef __EMSCRIPTEN__
// A browser runs the mixer on the page's own thread, between frames that may take tens of ms on
// a slow phone: a buffer of about 90 ms keeps the sound going through them.
constexpr int kBufferFrames = 4096;  // sample frames
#else
constexpr int kBufferFrames = 1024;  // sample frames
#endif
// The music drops 6 dB under a sting, so the sting is heard over it without being louder.
constexpr int kDuckedMusicVolume = MIX_MAX_VOLUME / 2;

class SdlAudio final : public Audio {
  public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [name, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        for (auto& [name, music] : music_) {
            Mix_FreeMusic(music);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void load(const std::filesystem::path& dir, const std::vector<std::string>& music) {
        dir_ = dir;
        music_names_ = music;
        while (load_next()) {
        }
    }

    // Loads one sound of the folder not tried yet; false when none is left.
    bool load_next() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() != ".ogg" || tried_.count(name) != 0) {
                continue;
            }
            tried_.insert(name);
            const bool is_music =
                std::find(music_names_.begin(), music_names_.end(), name) != music_names_.end();
            if (is_music) {
                if (Mix_Music* m = Mix_LoadMUS(entry.path().c_str())) {
                    music_.emplace(name, m);
                }
            } else if (Mix_Chunk* c = Mix_LoadWAV(entry.path().c_str())) {
                chunks_.emplace(name, c);
            } else {
                std::cerr << "horror-trivia: cannot load sound " << entry.path() << "\n";
            }
            if (name == missing_loop_ && is_on(is_music ? SoundKind::music : SoundKind::effects)) {
                play_loop(name);
            }
            return true;
        }
        return false;
    }

    void play(std::string_view name, int priority) override {
        const auto it = chunks_.find(std::string(name));
        if (it == chunks_.end()) {
            return;
        }
        std::array<bool, kChannels> busy{};
        for (int c = 0; c < kChannels; ++c) {
            busy[static_cast<std::size_t>(c)] = Mix_Playing(c) != 0;
        }
        const auto picked = pick_channel(busy, priorities_, priority);
        if (!picked) {
            return;
        }
        const int channel = static_cast<int>(*picked);
        Mix_HaltChannel(channel);
        if (Mix_PlayChannel(channel, it->second, 0) >= 0) {
            priorities_[static_cast<std::size_t>(channel)] = priority;
            duck_while_playing(channel);
        }
    }

    void play_loop(std::string_view name) override {
        missing_loop_.clear();
        if (const auto it = music_.find(std::string(name)); it != music_.end()) {
            Mix_PlayMusic(it->second, -1);
        } else if (const auto c = chunks_.find(std::string(name)); c != chunks_.end()) {
            Mix_PlayChannel(-1, c->second, -1);
        } else {
            missing_loop_ = name;
        }
    }

    void set_on(SoundKind kind, bool on) override {
        (kind == SoundKind::music ? music_on_ : effects_on_) = on;
        if (on) {
            return;
        }
        if (kind == SoundKind::music) {
            Mix_HaltMusic();
        } else {
            Mix_HaltChannel(-1);
        }
    }
    bool is_on(SoundKind kind) const override {
        return kind == SoundKind::music ? music_on_ : effects_on_;
    }

    void set_paused(bool paused) override {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

  private:
    std::filesystem::path dir_;
    std::vector<std::string> music_names_;
    std::string missing_loop_;               // asked for to loop before its file arrived
    std::unordered_set<std::string> tried_;  // loaded, or failed to

    // SDL_mixer drops a channel's effects when it finishes or is halted, calling their done
    // hook on the audio thread: a pass-through effect is how we learn a sting is over.
    void duck_while_playing(int channel) {
        if (Mix_RegisterEffect(channel, pass_through, sting_done, this) == 0) {
            return;
        }
        if (stings_.fetch_add(1) == 0) {
            Mix_VolumeMusic(kDuckedMusicVolume);
        }
    }
    static void pass_through(int, void*, int, void*) {}
    static void sting_done(int, void* self) {
        auto* audio = static_cast<SdlAudio*>(self);
        if (audio->stings_.fetch_sub(1) == 1) {
            Mix_VolumeMusic(MIX_MAX_VOLUME);
        }
    }

    std::atomic<int> stings_{0};
    bool music_on_ = true;
    bool effects_on_ = true;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::array<int, kChannels> priorities_{};
};

}  // namespace

bool load_arrived_sound(Audio& device) {
    auto* sdl = dynamic_cast<SdlAudio*>(&device);
    return sdl != nullptr && sdl->load_next();
}

std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "horror-trivia: no sound device (" << SDL_GetError() << "); playing silent\n";
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        std::cerr << "horror-trivia: no sound device (" << Mix_GetError() << "); playing silent\n";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    auto audio = std::make_unique<SdlAudio>();
    audio->load(sounds_dir, music);
    return audio;
}

}  // namespace ht
