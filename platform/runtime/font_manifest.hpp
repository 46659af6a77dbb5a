// Font metadata from fonts/fonts.json: which file and pixel size each font name opens.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace ht {

struct FontSpec {
    std::string file;
    int size = 24;  // px
};

// {"font_bobcat": {"file": "X.ttf", "size": 26}, ...}; damaged text gives none, and entries
// that are not bare file names are left out.
std::unordered_map<std::string, FontSpec> parse_font_manifest(std::string_view json_text);

}  // namespace ht
