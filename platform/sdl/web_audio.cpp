// The game's sound in a browser. The page's audio graph (web/sound.js) plays it on the browser's
// audio thread: no mixing waits on the page's thread, which a slow phone keeps busy for tens of
// ms at a time around a screen change. Each sound is decoded once, by the browser's own decoder
// off the page's thread, in time the frames spare: the stings a screen may play first, the music
// when it is asked for. The channels and their priorities, the music's loop and the stings'
// ducking are the desktop's. A browser that cannot decode Ogg Vorbis (Safari, for one) plays
// through SDL_mixer instead, which decodes and mixes on the page's thread.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/runtime/web_trace.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/services/mix_levels.hpp"

namespace ht {

namespace {

constexpr int kChannels = 16;

// The page's sound: false where there is none (no page, as under node, or no Web Audio).
EM_JS(int, web_sound_open, (double mix, double ducked_music),
      { return Module.htAudio && Module.htAudio.open(mix, ducked_music) ? 1 : 0; });
EM_JS(int, web_sound_decode, (const char* name, const char* path),
      { return Module.htAudio.decode(UTF8ToString(name), UTF8ToString(path)) ? 1 : 0; });
EM_JS(int, web_sound_decoded, (const char* name),
      { return Module.htAudio.decoded(UTF8ToString(name)); });
EM_JS(int, web_sound_play, (int channel, const char* name, int loop, int sting),
      { return Module.htAudio.play(channel, UTF8ToString(name), !!loop, !!sting) ? 1 : 0; });
EM_JS(int, web_sound_busy, (int channel), { return Module.htAudio.busy(channel) ? 1 : 0; });
EM_JS(void, web_sound_halt_all, (), { Module.htAudio.haltAll(); });
EM_JS(int, web_sound_play_music, (const char* name),
      { return Module.htAudio.playMusic(UTF8ToString(name)) ? 1 : 0; });
EM_JS(void, web_sound_stop_music, (), { Module.htAudio.stopMusic(); });
EM_JS(void, web_sound_hold, (int on), { Module.htAudio.hold(!!on); });
// Whether this browser can decode the game's sounds (Ogg Vorbis) itself.
EM_JS(int, web_sound_vorbis, (), {
    if (typeof document == "undefined") {
        return 0;
    }
    var audio = document.createElement("audio");
    return audio.canPlayType && audio.canPlayType('audio/ogg; codecs="vorbis"') != "" ? 1 : 0;
});
// The page starts a new context's sound when the player has touched the page already: the touch
// that starts sound may have come before the context was made.
EM_JS(void, say_sound_opened, (), {
    if (Module.htSoundOpened) {
        Module.htSoundOpened();
    }
});

// Made at once, silent until the sounds streamed in after the first frame are there (the page
// is silent until its first touch anyway); the switches, the pause and the loop asked for before
// are kept and take effect then.
class WebAudio final : public Audio {
  public:
    WebAudio(std::filesystem::path sounds_dir, std::vector<std::string> music)
        : dir_(std::move(sounds_dir)), music_names_(std::move(music)) {}

    // The streamed sounds are in: the page's sound is made at the first call; each call notes
    // the files that arrived. False: nothing is left to take in.
    bool take_in_arrived() {
        if (!tried_) {
            tried_ = true;
            open_ = web_sound_open(static_cast<double>(kMixVolume) / kFullVolume,
                                   static_cast<double>(kDuckedMusicVolume) / kFullVolume) != 0;
            if (!open_) {
                std::cerr << "horror-trivia: no sound in this browser; playing silent\n";
                return false;
            }
            if (paused_) {
                web_sound_hold(1);
            }
            say_sound_opened();
            if (web_sound_vorbis() == 0) {
                use_mixer();
                return false;
            }
        }
        if (open_ && !mixer_) {
            index_new();
        }
        return false;
    }

    bool open() const { return open_; }

    void play(std::string_view name, int priority) override {
        if (mixer_) {
            mixer_->play(name, priority);
            return;
        }
        if (!open_ || !effects_on_) {
            return;
        }
        const auto it = sounds_.find(std::string(name));
        if (it == sounds_.end() || it->second.is_music) {
            return;
        }
        Sound& s = it->second;
        if (s.state == State::ready) {
            start_effect(it->first, priority);
        } else if (s.state != State::failed) {
            // A tap that came before its decode: it plays once ready, if that is soon.
            late_ = Late{&s, it->first, priority, emscripten_get_now()};
            soon_.erase(std::remove(soon_.begin(), soon_.end(), name), soon_.end());
            soon_.insert(soon_.begin(), std::string(name));
        }
    }

    void play_loop(std::string_view name) override {
        if (mixer_) {
            mixer_->play_loop(name);
            return;
        }
        loop_ = std::string(name);
        start_loop();
    }

    void set_on(SoundKind kind, bool on) override {
        (kind == SoundKind::music ? music_on_ : effects_on_) = on;
        if (mixer_) {
            mixer_->set_on(kind, on);
            return;
        }
        if (on || !open_) {
            return;
        }
        if (kind == SoundKind::music) {
            loop_.reset();  // asked for again when the music comes back on
            web_sound_stop_music();
        } else {
            late_.reset();
            web_sound_halt_all();
        }
    }
    bool is_on(SoundKind kind) const override {
        return kind == SoundKind::music ? music_on_ : effects_on_;
    }

    void may_play(std::string_view name) override {
        if (mixer_) {
            return;  // SDL_mixer decodes a sound when it first plays
        }
        if (std::find(soon_.begin(), soon_.end(), name) == soon_.end()) {
            soon_.emplace_back(name);
        }
    }

    void set_paused(bool paused) override {
        paused_ = paused;
        if (mixer_) {
            mixer_->set_paused(paused);
        } else if (open_) {
            web_sound_hold(paused ? 1 : 0);
        }
    }

    // A piece of work in time a frame has to spare: a decode that finished taken in, or the
    // next one started. The music decodes beside the effects (it is long: a tap's sting must
    // not wait behind it); the effects one at a time, the stings the screen may play first.
    // False when there is nothing to do now.
    bool decode_ahead() {
        if (!open_ || mixer_) {
            return false;
        }
        for (Decode& d : decoding_) {
            if (d.sound == nullptr) {
                continue;
            }
            const int done = web_sound_decoded(d.name.c_str());
            if (done < 0) {
                continue;  // the browser is still at it
            }
            Sound& s = *d.sound;
            d.sound = nullptr;
            s.state = done == 1 ? State::ready : State::failed;
            if (s.state == State::failed && !decoded_any_) {
                // The browser says it takes Ogg Vorbis but decodes none of ours.
                use_mixer();
                return true;
            }
            decoded_any_ = true;
            if (s.state == State::failed) {
                std::cerr << "horror-trivia: cannot decode sound " << s.path << "\n";
            }
            became_ready(s);
            return true;
        }
        if (loop_ && start_decode(*loop_)) {
            return true;
        }
        for (const std::string& name : soon_) {
            if (start_decode(name)) {
                return true;
            }
        }
        for (const auto& [name, s] : sounds_) {
            if (!s.is_music && start_decode(name)) {
                return true;
            }
        }
        return false;
    }

  private:
    enum class State { waiting, decoding, ready, failed };
    struct Sound : SoundFile {
        State state = State::waiting;
    };

    // SDL_mixer from here on, with the switches, the pause and the loop asked for so far.
    void use_mixer() {
        std::cerr << "horror-trivia: this browser cannot decode the sounds; the game's own "
                     "mixer plays them\n";
        late_.reset();
        mixer_ = open_mixer_audio(dir_, music_names_);
        if (!mixer_) {
            open_ = false;
            return;
        }
        mixer_->set_on(SoundKind::music, music_on_);
        mixer_->set_on(SoundKind::effects, effects_on_);
        if (paused_) {
            web_sound_hold(0);  // the mixer holds its sounds itself
            mixer_->set_paused(true);
        }
        if (loop_) {
            mixer_->play_loop(*loop_);
            loop_.reset();
        }
    }

    // The sounds that reached the folder since the last look (NAME.ogg).
    void index_new() { add_sound_files(sounds_, dir_, music_names_); }

    bool start_decode(const std::string& name) {
        const auto it = sounds_.find(name);
        if (it == sounds_.end() || it->second.state != State::waiting) {
            return false;
        }
        Sound& s = it->second;
        Decode& slot = decoding_[s.is_music ? 1 : 0];
        if (slot.sound != nullptr) {
            return false;
        }
        if (web_sound_decode(name.c_str(), s.path.c_str()) == 0) {
            s.state = State::failed;
            std::cerr << "horror-trivia: cannot read sound " << s.path << "\n";
            return false;
        }
        s.state = State::decoding;
        slot = Decode{&s, name};
        return true;
    }

    void became_ready(const Sound& s) {
        if (late_ && late_->sound == &s) {
            const Late late = *late_;
            late_.reset();
            if (s.state == State::ready && effects_on_ &&
                emscripten_get_now() - late.asked_ms <= kLateMs) {
                start_effect(late.name, late.priority);
            }
        }
        start_loop();
    }

    // The sting on the channel its priority earns, if any.
    void start_effect(const std::string& name, int priority) {
        std::array<bool, kChannels> busy{};
        for (int c = 0; c < kChannels; ++c) {
            busy[static_cast<std::size_t>(c)] = web_sound_busy(c) != 0;
        }
        const auto picked = pick_channel(busy, priorities_, priority);
        if (picked && web_sound_play(static_cast<int>(*picked), name.c_str(), 0, 1) != 0) {
            priorities_[*picked] = priority;
        }
    }

    // The loop asked for, once it can play: music on the music's own way (ducked under stings),
    // an effect looping on a free channel.
    void start_loop() {
        if (!open_ || !loop_) {
            return;
        }
        const auto it = sounds_.find(*loop_);
        if (it == sounds_.end() || it->second.state == State::failed) {
            return;  // its file is on its way, or it cannot play
        }
        const Sound& s = it->second;
        if (s.state != State::ready || !is_on(s.is_music ? SoundKind::music : SoundKind::effects)) {
            return;
        }
        if (s.is_music) {
            web_sound_play_music(it->first.c_str());
        } else {
            for (int c = 0; c < kChannels; ++c) {
                if (web_sound_busy(c) == 0) {
                    web_sound_play(c, it->first.c_str(), 1, 0);
                    priorities_[static_cast<std::size_t>(c)] = 0;
                    break;
                }
            }
        }
        loop_.reset();
    }

    const std::filesystem::path dir_;
    const std::vector<std::string> music_names_;
    bool tried_ = false;  // the page's sound was asked for
    bool open_ = false;
    bool decoded_any_ = false;      // the browser decoded one of ours
    std::unique_ptr<Audio> mixer_;  // where the browser decodes none
    bool music_on_ = true;
    bool effects_on_ = true;
    bool paused_ = false;
    std::unordered_map<std::string, Sound> sounds_;  // nodes stay put: decoding_ points into them
    std::vector<std::string> soon_;                  // may play soon: decoded first
    std::optional<std::string> loop_;                // asked for, not yet playing
    std::array<int, kChannels> priorities_{};
    // In the browser's decoder now: an effect, and the music.
    struct Decode {
        Sound* sound = nullptr;
        std::string name;
    };
    std::array<Decode, 2> decoding_;
    // The sting asked for before its decode was ready; dropped when that takes longer than
    // kLateMs (a sting that late would answer nothing).
    struct Late {
        const Sound* sound = nullptr;
        std::string name;
        int priority = 0;
        double asked_ms = 0;
    };
    static constexpr double kLateMs = 500;
    std::optional<Late> late_;
};

}  // namespace

bool load_arrived_sound(Audio& device) {
    auto* web = dynamic_cast<WebAudio*>(&device);
    return web != nullptr && web->take_in_arrived();
}

bool decode_sound_ahead(Audio& device) {
    const TraceSpan span("sound-ahead");
    auto* web = dynamic_cast<WebAudio*>(&device);
    return web != nullptr && web->decode_ahead();
}

std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music) {
    auto audio = std::make_unique<WebAudio>(sounds_dir, music);
    audio->take_in_arrived();
    if (!audio->open()) {
        return nullptr;
    }
    return audio;
}

bool sound_device_open(const Audio& audio) {
    const auto* web = dynamic_cast<const WebAudio*>(&audio);
    return web != nullptr && web->open();
}

std::unique_ptr<Audio> open_sdl_audio_later(const std::filesystem::path& sounds_dir,
                                            const std::vector<std::string>& music) {
    return std::make_unique<WebAudio>(sounds_dir, music);
}

}  // namespace ht
