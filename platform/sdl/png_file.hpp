// Screenshots to disk: the PNG is made in memory, then written with every write checked.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ht {

// Writes `surface` to `file` as PNG; an error message when any of it could not be written.
std::optional<std::string> save_png(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace ht
