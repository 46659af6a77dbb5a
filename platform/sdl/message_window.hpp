// A message in a small window of the game's own, drawn with its own font: for a desktop whose
// message dialog cannot be shown (a bare X server has no core fonts for it).
#pragma once

#include <filesystem>
#include <string>

namespace ht {

// Shows `message` until the player closes the window, presses OK, Enter, Space or Escape.
// False when no window can be opened, or none that anyone could see, or the font cannot be read.
bool show_message_window(const std::string& message, const std::filesystem::path& font_file);

}  // namespace ht
