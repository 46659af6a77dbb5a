// Sound switches, saved through the atomic writer with the file's other keys kept.
#include "quiz/sound_switches.hpp"

#include <iostream>

namespace ht {

void toggle_sound(Game& game, SoundKind kind) {
    Audio& audio = game.svc().audio;
    audio.set_on(kind, !audio.is_on(kind));
    if (!game.svc().settings.remember_sound) {
        return;
    }
    Storage& storage = game.svc().storage;
    // An unreadable or damaged file gives way only now, when the player has made a choice.
    const std::string old = storage.read_text(Settings::kFileName).value_or("");
    const std::string text =
        with_sound_switches(old, audio.is_on(SoundKind::music), audio.is_on(SoundKind::effects));
    if (!storage.write_text(Settings::kFileName, text)) {
        std::cerr << "horror-trivia: cannot save the sound switches in " << Settings::kFileName
                  << "; they hold for this run\n";
    }
}

}  // namespace ht
