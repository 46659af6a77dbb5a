// Sound switches, saved through the atomic writer with the file's other keys kept.
#include "quiz/sound_switches.hpp"

#include <iostream>

namespace ht {

void toggle_sound(Game& game, SoundKind kind) {
    Audio& audio = game.svc().audio;
    audio.set_on(kind, !audio.is_on(kind));
    if (!game.svc().settings.remember_sound || game.svc().settings.file_unreadable) {
        return;  // an unreadable file may hold the player's own keys: never written over
    }
    Storage& storage = game.svc().storage;
    const auto old = storage.exists(Settings::kFileName)
                         ? storage.read_text(Settings::kFileName, Storage::kMaxIniBytes)
                         : std::optional<std::string>("");
    if (!old) {
        storage.warn("cannot read " + std::string(Settings::kFileName) +
                     "; the sound switches hold for this run only");
        return;
    }
    const std::string text =
        with_sound_switches(*old, audio.is_on(SoundKind::music), audio.is_on(SoundKind::effects));
    if (!storage.write_text(Settings::kFileName, text)) {
        std::cerr << "horror-trivia: cannot save the sound switches in " << Settings::kFileName
                  << "; they hold for this run\n";
    }
}

}  // namespace ht
