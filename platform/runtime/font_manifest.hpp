// Font metadata from fonts/fonts.json: which file and pixel size each font name opens.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

namespace ht {

struct FontSpec {
    std::string file;
    int size = 24;  // px
};

// {"font_bobcat": {"file": "X.ttf", "size": 26}, ...}; a missing or damaged file gives none.
std::unordered_map<std::string, FontSpec> load_font_manifest(const std::filesystem::path& assets);

}  // namespace ht
