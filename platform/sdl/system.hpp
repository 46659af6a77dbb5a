// The system around the game: the web browser and the per-user storage folder. This header
// keeps SDL out of its users.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/file_import.hpp"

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

// A page's picker for a player's own question set: the file chosen is written into `storage`'s
// sets/ under a name made from its own (letters, digits and '-' only, so never a path), and
// saved with the page's files. None on a desktop, where the player drops files in that folder.
FileImport own_set_import(const std::filesystem::path& storage);

// Makes saved files outlive the page (a browser's file store); nothing to do on a desktop.
void flush_user_storage();

}  // namespace ht
