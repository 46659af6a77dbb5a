// Sound switches, saved through the atomic writer with the file's other keys kept.
#include "quiz/sound_switches.hpp"

namespace ht {

void toggle_sound(Game& game, SoundKind kind) {
    Audio& audio = game.svc().audio;
    audio.set_on(kind, !audio.is_on(kind));
    if (!game.svc().settings.remember_sound) {
        return;
    }
    save_settings_edit(
        game.svc().storage, game.svc().settings,
        [&audio](std::string_view old) {
            return with_sound_switches(old, audio.is_on(SoundKind::music),
                                       audio.is_on(SoundKind::effects));
        },
        "the sound switches");
}

}  // namespace ht
