// SDL_mixer sound: the music stream and effect channels with priorities; the music ducks while
// a sting plays. The game's own run loads the mixer library, and opens the device, on a thread
// of their own: neither its linking nor a device that cannot open costs the first frame. A
// browser plays through its own audio graph (web_audio.cpp), and through this only where it
// cannot decode the game's sounds itself.
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/runtime/web_trace.hpp"
#include "platform/services/mix_levels.hpp"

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
static_assert(kFullVolume == MIX_MAX_VOLUME);

// The mixer's calls the game makes, bound at run time (or, in a browser, at link time).
struct Mixer {
    int (*Init)(int) = nullptr;
    void (*Quit)() = nullptr;
    int (*OpenAudio)(int, Uint16, int, int) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int) = nullptr;
    Mix_Music* (*LoadMUS)(const char*) = nullptr;
    void (*FreeChunk)(Mix_Chunk*) = nullptr;
    void (*FreeMusic)(Mix_Music*) = nullptr;
    int (*HaltChannel)(int) = nullptr;
    int (*HaltMusic)() = nullptr;
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int) = nullptr;
    int (*PlayMusic)(Mix_Music*, int) = nullptr;
    int (*Playing)(int) = nullptr;
    void (*Pause)(int) = nullptr;
    void (*Resume)(int) = nullptr;
    void (*PauseMusic)() = nullptr;
    void (*ResumeMusic)() = nullptr;
    int (*VolumeMusic)(int) = nullptr;
    int (*Volume)(int, int) = nullptr;
    int (*RegisterEffect)(int, Mix_EffectFunc_t, Mix_EffectDone_t, void*) = nullptr;
    void* library = nullptr;  // SDL_LoadObject's handle; none when linked in
};

#ifdef __EMSCRIPTEN__
std::optional<Mixer> load_mixer() {
    Mixer m;
    m.Init = Mix_Init;
    m.Quit = Mix_Quit;
    m.OpenAudio = Mix_OpenAudio;
    m.CloseAudio = Mix_CloseAudio;
    m.AllocateChannels = Mix_AllocateChannels;
    m.LoadWAV_RW = Mix_LoadWAV_RW;
    m.LoadMUS = Mix_LoadMUS;
    m.FreeChunk = Mix_FreeChunk;
    m.FreeMusic = Mix_FreeMusic;
    m.HaltChannel = Mix_HaltChannel;
    m.HaltMusic = Mix_HaltMusic;
    m.PlayChannelTimed = Mix_PlayChannelTimed;
    m.PlayMusic = Mix_PlayMusic;
    m.Playing = Mix_Playing;
    m.Pause = Mix_Pause;
    m.Resume = Mix_Resume;
    m.PauseMusic = Mix_PauseMusic;
    m.ResumeMusic = Mix_ResumeMusic;
    m.VolumeMusic = Mix_VolumeMusic;
    m.Volume = Mix_Volume;
    m.RegisterEffect = Mix_RegisterEffect;
    return m;
}
#else
// The system's library, by its stable name; never a path from outside.
#if defined(_WIN32)
constexpr const char* kMixerLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

template <typename F>
bool bind(void* library, F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return f != nullptr;
}

std::optional<Mixer> load_mixer() {
    Mixer m;
    m.library = SDL_LoadObject(kMixerLibrary);
    if (m.library == nullptr) {
        return std::nullopt;
    }
    void* l = m.library;
    const bool all =
        bind(l, m.Init, "Mix_Init") && bind(l, m.Quit, "Mix_Quit") &&
        bind(l, m.OpenAudio, "Mix_OpenAudio") && bind(l, m.CloseAudio, "Mix_CloseAudio") &&
        bind(l, m.AllocateChannels, "Mix_AllocateChannels") &&
        bind(l, m.LoadWAV_RW, "Mix_LoadWAV_RW") && bind(l, m.LoadMUS, "Mix_LoadMUS") &&
        bind(l, m.FreeChunk, "Mix_FreeChunk") && bind(l, m.FreeMusic, "Mix_FreeMusic") &&
        bind(l, m.HaltChannel, "Mix_HaltChannel") && bind(l, m.HaltMusic, "Mix_HaltMusic") &&
        bind(l, m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
        bind(l, m.PlayMusic, "Mix_PlayMusic") && bind(l, m.Playing, "Mix_Playing") &&
        bind(l, m.Pause, "Mix_Pause") && bind(l, m.Resume, "Mix_Resume") &&
        bind(l, m.PauseMusic, "Mix_PauseMusic") && bind(l, m.ResumeMusic, "Mix_ResumeMusic") &&
        bind(l, m.VolumeMusic, "Mix_VolumeMusic") && bind(l, m.Volume, "Mix_Volume") &&
        bind(l, m.RegisterEffect, "Mix_RegisterEffect");
    if (!all) {
        SDL_UnloadObject(m.library);
        return std::nullopt;
    }
    return m;
}
#endif

// The open device: sounds are decoded when first played, music opened when first looped.
class SdlAudio final : public Audio {
  private:
    struct Sound : SoundFile {
        bool failed = false;  // said once, not tried again
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };

  public:
    explicit SdlAudio(const Mixer& mix) : mix_(mix) {}
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio() override {
        mix_.HaltChannel(-1);
        mix_.HaltMusic();
        for (auto& [name, s] : sounds_) {
            if (s.chunk != nullptr) {
                mix_.FreeChunk(s.chunk);
            }
            if (s.music != nullptr) {
                mix_.FreeMusic(s.music);
            }
        }
        mix_.CloseAudio();
        mix_.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (mix_.library != nullptr) {
            SDL_UnloadObject(mix_.library);
        }
    }

    // Notes every sound under `dir` (NAME.ogg); nothing is decoded yet.
    void index(const std::filesystem::path& dir, const std::vector<std::string>& music) {
        dir_ = dir;
        music_names_ = music;
        index_new();
    }

    // Notes the sounds that reached the folder since; the loop asked for before its file was
    // there starts now.
    void index_new() {
        add_sound_files(sounds_, dir_, music_names_);
        if (!missing_loop_.empty() && sounds_.count(missing_loop_) != 0) {
            const std::string name = missing_loop_;
            if (is_on(sounds_.at(name).is_music ? SoundKind::music : SoundKind::effects)) {
                play_loop(name);
            }
        }
    }

    void play(std::string_view name, int priority) override {
        Mix_Chunk* chunk = chunk_of(name);
        if (chunk == nullptr) {
            return;
        }
        std::array<bool, kChannels> busy{};
        for (int c = 0; c < kChannels; ++c) {
            busy[static_cast<std::size_t>(c)] = mix_.Playing(c) != 0;
        }
        const auto picked = pick_channel(busy, priorities_, priority);
        if (!picked) {
            return;
        }
        const int channel = static_cast<int>(*picked);
        mix_.HaltChannel(channel);
        if (mix_.PlayChannelTimed(channel, chunk, 0, -1) >= 0) {
            priorities_[static_cast<std::size_t>(channel)] = priority;
            duck_while_playing(channel);
        }
    }

    void play_loop(std::string_view name) override {
        missing_loop_.clear();
        const auto it = sounds_.find(std::string(name));
        if (it == sounds_.end()) {
            missing_loop_ = name;
            return;
        }
        Sound& s = it->second;
        if (s.is_music) {
            if (s.music == nullptr && !s.failed) {
                const TraceSpan span("sound-load");
                s.music = mix_.LoadMUS(s.path.c_str());
                s.failed = s.music == nullptr;
            }
            if (s.music != nullptr) {
                mix_.PlayMusic(s.music, -1);
            }
        } else if (Mix_Chunk* chunk = chunk_of(name)) {
            mix_.PlayChannelTimed(-1, chunk, -1, -1);
        }
    }

    void set_on(SoundKind kind, bool on) override {
        (kind == SoundKind::music ? music_on_ : effects_on_) = on;
        if (on) {
            return;
        }
        if (kind == SoundKind::music) {
            mix_.HaltMusic();
        } else {
            mix_.HaltChannel(-1);
        }
    }
    bool is_on(SoundKind kind) const override {
        return kind == SoundKind::music ? music_on_ : effects_on_;
    }

    void set_paused(bool paused) override {
        if (paused) {
            mix_.Pause(-1);
            mix_.PauseMusic();
        } else {
            mix_.Resume(-1);
            mix_.ResumeMusic();
        }
    }

  private:
    std::filesystem::path dir_;
    std::vector<std::string> music_names_;
    std::string missing_loop_;  // asked for to loop before its file arrived

    // SDL_mixer drops a channel's effects when it finishes or is halted, calling their done
    // hook on the audio thread: a pass-through effect is how we learn a sting is over.
    void duck_while_playing(int channel) {
        if (mix_.RegisterEffect(channel, pass_through, sting_done, this) == 0) {
            return;
        }
        if (stings_.fetch_add(1) == 0) {
            mix_.VolumeMusic(kDuckedMusicVolume);
        }
    }
    static void pass_through(int, void*, int, void*) {}
    static void sting_done(int, void* self) {
        auto* audio = static_cast<SdlAudio*>(self);
        if (audio->stings_.fetch_sub(1) == 1) {
            audio->mix_.VolumeMusic(kMixVolume);
        }
    }

    // An effect decoded the first time it plays: a game that never plays it never pays for it.
    Mix_Chunk* chunk_of(std::string_view name) {
        const auto it = sounds_.find(std::string(name));
        if (it == sounds_.end() || it->second.is_music) {
            return nullptr;
        }
        Sound& s = it->second;
        if (s.chunk == nullptr && !s.failed) {
            const TraceSpan span("sound-load");
            s.chunk = mix_.LoadWAV_RW(SDL_RWFromFile(s.path.c_str(), "rb"), 1);
            s.failed = s.chunk == nullptr;
            if (s.failed) {
                std::cerr << "horror-trivia: cannot load sound " << s.path << "\n";
            }
        }
        return s.chunk;
    }

    Mixer mix_;
    std::atomic<int> stings_{0};
    bool music_on_ = true;
    bool effects_on_ = true;
    std::unordered_map<std::string, Sound> sounds_;  // nodes stay put: decoding_ points into it
    std::array<int, kChannels> priorities_{};
};

// Loads the mixer and opens the device; nullptr and one line on stderr when there is none.
std::unique_ptr<SdlAudio> open_device(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music) {
    const std::optional<Mixer> mix = load_mixer();
    if (!mix) {
        std::cerr << "horror-trivia: no sound library (" << SDL_GetError() << "); playing silent\n";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "horror-trivia: no sound device (" << SDL_GetError() << "); playing silent\n";
        if (mix->library != nullptr) {
            SDL_UnloadObject(mix->library);
        }
        return nullptr;
    }
    mix->Init(MIX_INIT_OGG);
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        std::cerr << "horror-trivia: no sound device (" << SDL_GetError() << "); playing silent\n";
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (mix->library != nullptr) {
            SDL_UnloadObject(mix->library);
        }
        return nullptr;
    }
    mix->AllocateChannels(kChannels);
    mix->Volume(-1, kMixVolume);
    mix->VolumeMusic(kMixVolume);
    auto audio = std::make_unique<SdlAudio>(*mix);
    audio->index(sounds_dir, music);
    return audio;
}

}  // namespace

std::unique_ptr<Audio> open_mixer_audio(const std::filesystem::path& sounds_dir,
                                        const std::vector<std::string>& music) {
    return open_device(sounds_dir, music);
}

#ifndef __EMSCRIPTEN__
namespace {

// Sound that arrives a little after the game starts: until the device is open, effects are
// dropped and the switches, the pause and the loops asked for are kept, then handed on. It opens
// on a thread of its own at once: the first frame does not wait for the device.
class LateAudio final : public Audio {
  public:
    LateAudio(std::filesystem::path sounds_dir, std::vector<std::string> music)
        : dir_(std::move(sounds_dir)), music_(std::move(music)) {
        opener_ = std::thread([this] {
            open_now();
            // SDL keeps this thread's last error; the thread is not SDL's, so it frees it here.
            SDL_TLSCleanup();
        });
    }
    LateAudio(const LateAudio&) = delete;
    LateAudio& operator=(const LateAudio&) = delete;
    ~LateAudio() override {
        opener_.join();
        device_.reset();
    }

    void play(std::string_view name, int priority) override {
        const std::lock_guard lock(mutex_);
        if (device_ != nullptr) {
            device_->play(name, priority);
        }
    }
    void play_loop(std::string_view name) override {
        const std::lock_guard lock(mutex_);
        if (std::find(loops_.begin(), loops_.end(), name) == loops_.end()) {
            loops_.emplace_back(name);
        }
        if (device_ != nullptr) {
            device_->play_loop(name);
        }
    }
    void set_on(SoundKind kind, bool on) override {
        const std::lock_guard lock(mutex_);
        (kind == SoundKind::music ? music_on_ : effects_on_) = on;
        if (kind == SoundKind::music && !on) {
            loops_.clear();  // asked for again when the music comes back on
        }
        if (device_ != nullptr) {
            device_->set_on(kind, on);
        }
    }
    bool is_on(SoundKind kind) const override {
        const std::lock_guard lock(mutex_);
        return kind == SoundKind::music ? music_on_ : effects_on_;
    }
    void set_paused(bool paused) override {
        const std::lock_guard lock(mutex_);
        paused_ = paused;
        if (device_ != nullptr) {
            device_->set_paused(paused);
        }
    }
    bool open() const {
        const std::lock_guard lock(mutex_);
        return device_ != nullptr;
    }

  private:
    void open_now() {
        auto device = open_device(dir_, music_);
        const std::lock_guard lock(mutex_);
        if (device != nullptr) {
            device->set_on(SoundKind::music, music_on_);
            device->set_on(SoundKind::effects, effects_on_);
            for (const std::string& loop : loops_) {
                device->play_loop(loop);
            }
            if (paused_) {
                device->set_paused(true);
            }
        }
        device_ = std::move(device);
    }

    const std::filesystem::path dir_;
    const std::vector<std::string> music_;
    mutable std::mutex mutex_;
    std::unique_ptr<SdlAudio> device_;  // once open
    bool music_on_ = true;
    bool effects_on_ = true;
    bool paused_ = false;
    std::vector<std::string> loops_;
    std::thread opener_;  // started once everything above exists
};

}  // namespace

bool load_arrived_sound(Audio& device) {
    if (auto* sdl = dynamic_cast<SdlAudio*>(&device)) {
        sdl->index_new();
    }
    return false;  // each decodes when it first plays
}

bool decode_sound_ahead(Audio& device) {
    static_cast<void>(device);
    return false;  // a sound decodes when it first plays
}

std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music) {
    return open_mixer_audio(sounds_dir, music);
}

bool sound_device_open(const Audio& audio) {
    if (const auto* late = dynamic_cast<const LateAudio*>(&audio)) {
        return late->open();
    }
    return dynamic_cast<const SdlAudio*>(&audio) != nullptr;
}

std::unique_ptr<Audio> open_sdl_audio_later(const std::filesystem::path& sounds_dir,
                                            const std::vector<std::string>& music) {
    return std::make_unique<LateAudio>(sounds_dir, music);
}

#endif

}  // namespace ht
