// SDL_mixer sound: the music stream and effect channels with priorities; the music ducks while
// a sting plays. The game's own run loads the mixer library, and opens the device, on a thread
// of their own (a page: once its sounds are in): neither its linking nor a device that cannot
// open costs the first frame. In a browser the stings are decoded ahead by the browser's own
// decoder, off the page's thread.
#include "platform/sdl/audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/runtime/web_trace.hpp"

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
    int (*RegisterEffect)(int, Mix_EffectFunc_t, Mix_EffectDone_t, void*) = nullptr;
    int (*QuerySpec)(int*, Uint16*, int*) = nullptr;
    Mix_Chunk* (*QuickLoad_RAW)(Uint8*, Uint32) = nullptr;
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
    m.RegisterEffect = Mix_RegisterEffect;
    m.QuerySpec = Mix_QuerySpec;
    m.QuickLoad_RAW = Mix_QuickLoad_RAW;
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
        bind(l, m.VolumeMusic, "Mix_VolumeMusic") &&
        bind(l, m.RegisterEffect, "Mix_RegisterEffect");
    if (!all) {
        SDL_UnloadObject(m.library);
        return std::nullopt;
    }
    return m;
}
#endif

#ifdef __EMSCRIPTEN__
// One sound file decoded by the browser (an OfflineAudioContext at the mixer's rate decodes on a
// thread of its own); a decode at a time. 0: there is no such decoder here (under node), or the
// file cannot be read.
EM_JS(int, start_browser_decode, (const char* path, int rate, int channels), {
    if (!globalThis.OfflineAudioContext || Module.htSoundDecode) {
        return 0;
    }
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        return 0;
    }
    var job = {done : false, buffer : null};
    Module.htSoundDecode = job;
    try {
        // One context for every decode: each new one costs the page's thread its set-up.
        var key = channels + "/" + rate;
        if (!Module.htSoundContext || Module.htSoundContextKey != key) {
            Module.htSoundContext = new OfflineAudioContext(channels, 1, rate);
            Module.htSoundContextKey = key;
        }
        Module.htSoundContext.decodeAudioData(
            bytes.buffer,
            function(buffer) {
                job.buffer = buffer;
                job.done = true;
            },
            function() { job.done = true; });
    } catch (e) {
        job.done = true;
    }
    return 1;
});
// Whether this page can decode sounds itself (not under node).
EM_JS(int, browser_can_decode, (), { return globalThis.OfflineAudioContext ? 1 : 0; });
// The decode under way: -1 still running, 0 failed, else its length in sample frames.
EM_JS(int, browser_decode_frames, (), {
    var job = Module.htSoundDecode;
    if (!job) {
        return 0;
    }
    if (!job.done) {
        return -1;
    }
    if (!job.buffer || job.buffer.length == 0) {
        Module.htSoundDecode = null;
        return 0;
    }
    return job.buffer.length;
});
// Copies the finished decode to `to`, one channel after the other (a mono file to each of the
// channels), and ends it.
EM_JS(void, take_browser_decode, (float* to, int channels), {
    var buffer = Module.htSoundDecode.buffer;
    Module.htSoundDecode = null;
    for (var c = 0; c < channels; ++c) {
        HEAPF32.set(buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1)),
                    (to >> 2) + c * buffer.length);
    }
});
#endif

// The open device: sounds are decoded when first played, music opened when first looped (in a
// browser the effects are decoded ahead, when their files are there).
class SdlAudio final : public Audio {
  private:
    struct Sound {
        std::string path;
        bool is_music = false;
        bool failed = false;  // said once, not tried again
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        bool tried_ahead = false;  // handed to the browser's decoder
        // The samples of a chunk decoded ahead, which the chunk does not own.
        std::vector<Sint16> shorts;
        std::vector<float> floats;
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

    // Notes the sounds that reached the folder since (a browser streams them in after the
    // first frame); the loop asked for before its file was there starts now.
    void index_new() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
            const std::string name = entry.path().stem().string();
            if (entry.path().extension() != ".ogg" || sounds_.count(name) != 0) {
                continue;
            }
            Sound s;
            s.path = entry.path().string();
            s.is_music =
                std::find(music_names_.begin(), music_names_.end(), name) != music_names_.end();
            sounds_.emplace(name, std::move(s));
        }
        if (!missing_loop_.empty() && sounds_.count(missing_loop_) != 0) {
            const std::string name = missing_loop_;
            if (is_on(sounds_.at(name).is_music ? SoundKind::music : SoundKind::effects)) {
                play_loop(name);
            }
        }
    }

#ifdef __EMSCRIPTEN__
    // A piece of work in time a frame has to spare: the samples of the decode that finished put
    // into the mixer's format, a piece at a time, or the next decode started. False when there
    // is nothing to do now: every effect decoded (or failed, and so decoded when it first plays,
    // as elsewhere), or the browser still decoding one.
    bool decode_ahead() {
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        if (!browser_decodes() || !mixer_spec(rate, format, channels)) {
            return false;
        }
        if (taking_) {
            take_piece(format);
            return true;
        }
        if (decoding_ != nullptr) {
            const int frames = browser_decode_frames();
            if (frames < 0) {
                return false;
            }
            Sound& s = *decoding_;
            decoding_ = nullptr;
            if (frames == 0) {
                play_late(s);  // the browser could not decode it: SDL_mixer does, now
                return true;
            }
            taking_.emplace();
            taking_->sound = &s;
            taking_->frames = static_cast<std::size_t>(frames);
            taking_->channels = static_cast<std::size_t>(channels);
            // Not zeroed first: the browser's samples fill it whole.
            taking_->planar.reset(new float[taking_->frames * taking_->channels]);
            take_browser_decode(taking_->planar.get(), channels);
            return true;
        }
        // Those the screens may play soon first, then every other effect.
        for (const std::string& name : soon_) {
            if (const auto it = sounds_.find(name);
                it != sounds_.end() && start_decode(it->second, rate, channels)) {
                return true;
            }
        }
        for (auto& [name, s] : sounds_) {
            if (start_decode(s, rate, channels)) {
                return true;
            }
        }
        return false;
    }

    // The browser can decode for this mixer (not under node).
    bool browser_decodes() {
        if (!browser_checked_) {
            browser_checked_ = true;
            int rate = 0;
            Uint16 format = 0;
            int channels = 0;
            browser_decodes_ = browser_can_decode() != 0 && mixer_spec(rate, format, channels);
        }
        return browser_decodes_;
    }

    bool start_decode(Sound& s, int rate, int channels) {
        if (s.is_music || s.chunk != nullptr || s.failed || s.tried_ahead) {
            return false;
        }
        s.tried_ahead = true;
        if (start_browser_decode(s.path.c_str(), rate, channels) == 0) {
            return false;
        }
        decoding_ = &s;
        return true;
    }

    // The next piece of the browser's samples (floats, one channel after the other) in the
    // mixer's format and order; with the last one, the sound's chunk.
    void take_piece(Uint16 format) {
        constexpr std::size_t kFramesAPiece = 8192;  // a few ms of a slow phone
        Taking& t = *taking_;
        Sound& s = *t.sound;
        const std::size_t n = t.channels;
        const std::size_t end = std::min(t.frames, t.done + kFramesAPiece);
        const auto convert = [&](auto& out, float scale) {
            out.resize(t.frames * n);
            using Sample = std::decay_t<decltype(out[0])>;
            for (std::size_t c = 0; c < n; ++c) {
                const float* from = t.planar.get() + c * t.frames;
                Sample* to = out.data() + c;
                for (std::size_t i = t.done; i < end; ++i) {
                    const float v = from[i];
                    to[i * n] = static_cast<Sample>((v > 1.0F    ? 1.0F
                                                     : v < -1.0F ? -1.0F
                                                                 : v) *
                                                    scale);
                }
            }
        };
        if (format == AUDIO_F32SYS) {
            convert(s.floats, 1.0F);
        } else {
            convert(s.shorts, 32767.0F);
        }
        t.done = end;
        if (t.done < t.frames) {
            return;
        }
        // A sting asked for before it was ready was decoded in its step meanwhile.
        Mix_Chunk* ours = nullptr;
        if (s.chunk == nullptr && !s.failed) {
            ours = format == AUDIO_F32SYS ? quick_chunk(s.floats) : quick_chunk(s.shorts);
            s.chunk = ours;
        }
        if (ours == nullptr) {
            s.floats = {};
            s.shorts = {};
        }
        taking_.reset();
        play_late(s);
    }

    // The sting asked for before it was ready, if it is this one and not too late.
    void play_late(const Sound& s) {
        if (!late_ || late_->sound != &s) {
            return;
        }
        const Late late = *late_;
        late_.reset();
        if (effects_on_ && SDL_GetTicks() - late.asked_ms <= kLateMs) {
            play(late.name, late.priority);
        }
    }

    // The mixer's output, when it is one the samples can be put into.
    bool mixer_spec(int& rate, Uint16& format, int& channels) const {
        return mix_.QuerySpec(&rate, &format, &channels) != 0 &&
               (format == AUDIO_S16SYS || format == AUDIO_F32SYS) && channels >= 1 && channels <= 2;
    }

    // A sting asked for while the browser's decoder still has it (a tap that came before the
    // files were all in) plays once it is ready, if that is soon, rather than being decoded in
    // the step. False: it can be played, or decoded, now.
    bool play_when_decoded(std::string_view name, int priority) {
        const auto it = sounds_.find(std::string(name));
        if (it == sounds_.end() || it->second.is_music || it->second.chunk != nullptr) {
            return false;
        }
        Sound& s = it->second;
        const bool on_its_way = decoding_ == &s || (taking_ && taking_->sound == &s) ||
                                (!s.tried_ahead && !s.failed && browser_decodes());
        if (!on_its_way) {
            return false;
        }
        late_ = Late{&s, std::string(name), priority, SDL_GetTicks()};
        soon_.erase(std::remove(soon_.begin(), soon_.end(), name), soon_.end());
        soon_.insert(soon_.begin(), std::string(name));
        return true;
    }

    template <typename T>
    Mix_Chunk* quick_chunk(std::vector<T>& samples) {
        return samples.empty()
                   ? nullptr
                   : mix_.QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                        static_cast<Uint32>(samples.size() * sizeof(T)));
    }
#endif

    void play(std::string_view name, int priority) override {
#ifdef __EMSCRIPTEN__
        if (play_when_decoded(name, priority)) {
            return;
        }
#endif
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

    void may_play(std::string_view name) override {
        if (std::find(soon_.begin(), soon_.end(), name) == soon_.end()) {
            soon_.emplace_back(name);
        }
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
            audio->mix_.VolumeMusic(MIX_MAX_VOLUME);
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
    std::vector<std::string> soon_;                  // may play soon: decoded ahead first
    std::array<int, kChannels> priorities_{};
#ifdef __EMSCRIPTEN__
    Sound* decoding_ = nullptr;  // in the browser's decoder now
    bool browser_checked_ = false;
    bool browser_decodes_ = false;
    // A decode back from the browser, being put into the mixer's format.
    struct Taking {
        Sound* sound = nullptr;
        std::unique_ptr<float[]> planar;
        std::size_t frames = 0;
        std::size_t channels = 0;
        std::size_t done = 0;  // frames converted
    };
    std::optional<Taking> taking_;
    // The sting asked for before its decode was ready; dropped when that takes longer than
    // kLateMs (a sting that late would answer nothing).
    struct Late {
        Sound* sound = nullptr;
        std::string name;
        int priority = 0;
        Uint32 asked_ms = 0;
    };
    static constexpr Uint32 kLateMs = 500;
    std::optional<Late> late_;
#endif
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
    auto audio = std::make_unique<SdlAudio>(*mix);
    audio->index(sounds_dir, music);
    return audio;
}

#ifdef __EMSCRIPTEN__
// The page starts a new device's sound when the player has touched the page already: the touch
// that starts sound may have come before the device opened.
EM_JS(void, say_sound_opened, (), {
    if (Module.htSoundOpened) {
        Module.htSoundOpened();
    }
});
#endif

// Sound that arrives a little after the game starts: until the device is open, effects are
// dropped and the switches, the pause and the loops asked for are kept, then handed on. On a
// desktop it opens on a thread of its own at once; in a page (no threads) it opens when the
// sounds streamed in after the first frame are there: nothing could play before, the page is
// silent until its first touch anyway, and the first frame does not wait for the device.
class LateAudio final : public Audio {
  public:
    LateAudio(std::filesystem::path sounds_dir, std::vector<std::string> music)
        : dir_(std::move(sounds_dir)), music_(std::move(music)) {
#ifndef __EMSCRIPTEN__
        opener_ = std::thread([this] {
            open_now(true);
            // SDL keeps this thread's last error; the thread is not SDL's, so it frees it here.
            SDL_TLSCleanup();
        });
#endif
    }
    LateAudio(const LateAudio&) = delete;
    LateAudio& operator=(const LateAudio&) = delete;
    ~LateAudio() override {
#ifndef __EMSCRIPTEN__
        opener_.join();
#endif
        device_.reset();
    }

#ifdef __EMSCRIPTEN__
    // The streamed sounds are in: the device opens in one call, the loops asked for start in
    // the next (each is a long piece of work on a slow phone: two frames, not one); later calls
    // note new sounds. True while a call is still to come.
    bool take_in_arrived() {
        if (!tried_) {
            open_now(false);
            if (device_ != nullptr) {
                say_sound_opened();
            }
            return device_ != nullptr;
        }
        if (device_ != nullptr) {
            if (!loops_started_) {
                loops_started_ = true;
                for (const std::string& loop : loops_) {
                    device_->play_loop(loop);
                }
            }
            device_->index_new();
        }
        return false;
    }
#endif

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
        if (device_ != nullptr && loops_started_) {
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
    void may_play(std::string_view name) override {
        const std::lock_guard lock(mutex_);
        if (std::find(soon_.begin(), soon_.end(), name) == soon_.end()) {
            soon_.emplace_back(name);
        }
        if (device_ != nullptr) {
            device_->may_play(name);
        }
    }
#ifdef __EMSCRIPTEN__
    bool decode_ahead() {
        return device_ != nullptr && device_->decode_ahead();
    }
#endif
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
    // `with_loops`: the loops asked for start now, else at the next take_in_arrived.
    void open_now(bool with_loops) {
        auto device = open_device(dir_, music_);
        const std::lock_guard lock(mutex_);
        tried_ = true;
        if (device != nullptr) {
            device->set_on(SoundKind::music, music_on_);
            device->set_on(SoundKind::effects, effects_on_);
            if (with_loops) {
                for (const std::string& loop : loops_) {
                    device->play_loop(loop);
                }
            }
            if (paused_) {
                device->set_paused(true);
            }
            for (const std::string& name : soon_) {
                device->may_play(name);
            }
        }
        loops_started_ = with_loops;
        device_ = std::move(device);
    }

    const std::filesystem::path dir_;
    const std::vector<std::string> music_;
    mutable std::mutex mutex_;
    std::unique_ptr<SdlAudio> device_;  // once open
    bool tried_ = false;                // the device was asked for
    bool loops_started_ = false;        // the loops asked for were handed on
    bool music_on_ = true;
    bool effects_on_ = true;
    bool paused_ = false;
    std::vector<std::string> loops_;
    std::vector<std::string> soon_;  // may play soon, handed on when the device opens
#ifndef __EMSCRIPTEN__
    std::thread opener_;  // started once everything above exists
#endif
};

}  // namespace

bool load_arrived_sound(Audio& device) {
    if (auto* sdl = dynamic_cast<SdlAudio*>(&device)) {
        sdl->index_new();
    }
#ifdef __EMSCRIPTEN__
    if (auto* late = dynamic_cast<LateAudio*>(&device)) {
        return late->take_in_arrived();
    }
#endif
    return false;  // they decode ahead in spare time (decode_sound_ahead), or when first played
}

bool decode_sound_ahead(Audio& device) {
#ifdef __EMSCRIPTEN__
    const TraceSpan span("sound-ahead");
    if (auto* late = dynamic_cast<LateAudio*>(&device)) {
        return late->decode_ahead();
    }
    auto* sdl = dynamic_cast<SdlAudio*>(&device);
    return sdl != nullptr && sdl->decode_ahead();
#else
    static_cast<void>(device);
    return false;  // a sound decodes when it first plays
#endif
}

std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music) {
    return open_device(sounds_dir, music);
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

}  // namespace ht
