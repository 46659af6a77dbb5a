// The system around the game: the web browser and the per-user storage folder. This header
// keeps SDL out of its users.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ht {

void open_in_system_browser(const std::string& url);

// Puts a text on the system clipboard; in a browser, the system share sheet where the browser
// has one, else the clipboard. False when it was refused.
bool put_on_system_clipboard(const std::string& text);

// The per-user folder for the game's files, created if needed.
std::optional<std::filesystem::path> user_storage_dir();

// The folder `relative` to the folder of the running binary, if it exists.
std::optional<std::filesystem::path> beside_binary(const std::filesystem::path& relative);

// A message the player must read before the game closes (it cannot start, or a save is lost):
// a dialog over the desktop, else a window of the game's own drawn with a font of `assets`;
// nothing where there is no display to show it on.
void tell_in_window(const std::string& message, const std::filesystem::path& assets);

// The system asks for reduced motion (a browser's prefers-reduced-motion); false where it
// cannot say.
bool system_prefers_reduced_motion();

// Makes saved files outlive the page (a browser's file store); nothing to do on a desktop.
void flush_user_storage();

}  // namespace ht
