// The start's asset check: a game that could not draw its text or a picture a screen names
// says which file and stops, before a window shows anything. This header keeps SDL out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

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

// The same check a piece at a time, for a page (one thread: a long task holds the whole page
// up): the names, the files and the font list first, then each font opened in a step and its
// test string drawn a part a step. The catalog and the name lists must outlive it.
class AssetCheck {
  public:
    // `chars_per_step`: how much of a font's test string one step draws.
    AssetCheck(std::filesystem::path assets, const SpriteCatalog& sprites,
               std::span<const std::string_view> sprites_used,
               std::span<const std::string_view> fonts_used, std::size_t chars_per_step = 24);
    AssetCheck(const AssetCheck&) = delete;
    AssetCheck& operator=(const AssetCheck&) = delete;
    ~AssetCheck();
    // One piece; true once the whole check has passed. Throws as check_assets does.
    bool step();

  private:
    struct FontCheck;  // the font being checked
    void begin();

    std::filesystem::path assets_;
    const SpriteCatalog& sprites_;
    std::span<const std::string_view> sprites_used_;
    std::span<const std::string_view> fonts_used_;
    std::vector<std::filesystem::path> fonts_;  // to open and draw
    std::size_t chars_per_step_;
    std::size_t next_ = 0;  // of fonts_
    std::unique_ptr<FontCheck> font_;
    bool begun_ = false;
    bool ttf_ = false;  // SDL_ttf started for the check
};

}  // namespace ht
