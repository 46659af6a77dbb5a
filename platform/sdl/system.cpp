// SDL_mixer sound with priorities, SDL_OpenURL, SDL_GetPrefPath, and the fixed-step loop.
#include "platform/sdl/system.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iostream>
#include <unordered_map>

#include "platform/runtime/runtime.hpp"

namespace ht {

namespace {

constexpr int kChannels = 16;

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
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".ogg") {
                continue;
            }
            const std::string name = entry.path().stem().string();
            const bool is_music = std::find(music.begin(), music.end(), name) != music.end();
            if (is_music) {
                if (Mix_Music* m = Mix_LoadMUS(entry.path().c_str())) {
                    music_.emplace(name, m);
                }
            } else if (Mix_Chunk* c = Mix_LoadWAV(entry.path().c_str())) {
                chunks_.emplace(name, c);
            } else {
                std::cerr << "horror-trivia: cannot load sound " << entry.path() << "\n";
            }
        }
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
        }
    }

    void play_loop(std::string_view name) override {
        if (const auto it = music_.find(std::string(name)); it != music_.end()) {
            Mix_PlayMusic(it->second, -1);
        } else if (const auto c = chunks_.find(std::string(name)); c != chunks_.end()) {
            Mix_PlayChannel(-1, c->second, -1);
        }
    }

  private:
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::array<int, kChannels> priorities_{};
};

}  // namespace

std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "horror-trivia: no sound device (" << SDL_GetError() << "); playing silent\n";
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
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

void open_in_system_browser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "horror-trivia: cannot open the browser: " << SDL_GetError() << "\n";
    }
}

std::optional<std::filesystem::path> user_storage_dir() {
    char* p = SDL_GetPrefPath("HorrorTrivia", "horror-trivia");
    if (p == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path dir(p);
    SDL_free(p);
    return dir;
}

void run_realtime(Video& video, const LoopHooks& hooks) {
    constexpr double kStepSeconds = 1.0 / kStepsPerSecond;
    constexpr int kMaxCatchUp = 5;  // steps; after a stall the game slows rather than races
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = kStepSeconds;  // draw the first step at once
    while (video.poll(hooks.tap, hooks.key)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / freq;
        last = now;
        pending = std::min(pending, kMaxCatchUp * kStepSeconds);
        bool stepped = false;
        while (pending >= kStepSeconds) {
            hooks.step();
            pending -= kStepSeconds;
            stepped = true;
            if (hooks.should_exit()) {
                return;
            }
        }
        if (stepped) {
            hooks.present();
        }
        if (!stepped || !video.vsync()) {
            const double wait = (kStepSeconds - pending) * 1000.0;
            SDL_Delay(static_cast<Uint32>(std::clamp(wait, 1.0, 33.0)));
        }
    }
}

}  // namespace ht
