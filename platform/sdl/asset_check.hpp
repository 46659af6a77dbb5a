// The start's asset check: a game that could not draw its text or a picture a screen names
// says which file and stops, before a window shows anything. This header keeps SDL out.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/runtime/sprite_catalog.hpp"

namespace ht {

// Opens every font of fonts/fonts.json and draws a test string with it; checks that every
// sprite and font name in `sprites_used` / `fonts_used` is in its manifest and that every
// picture file the sprite manifest names is there (on a desktop: a page streams its pictures in
// after the first frame). Throws std::runtime_error naming the first
// missing or damaged file.
void check_assets(const std::filesystem::path& assets, const SpriteCatalog& sprites,
                  std::span<const std::string_view> sprites_used,
                  std::span<const std::string_view> fonts_used);

}  // namespace ht
