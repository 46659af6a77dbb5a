// The list of asset names the start checks holds every name the game's code asks for.
#include "screens/asset_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace ht {
namespace {

namespace fs = std::filesystem;

// Collects each quoted word from the files in four source folders and sorts it by the sprite
// manifest: a manifest key must be in sprite_names_used(), a word starting with font_ in
// font_names_used(), and other words are ignored. Files are read whole, as bytes, by text_of, and
// listed is a plain search by value. The source tree is read while the test runs, so HT_SOURCE_DIR
// has to point at it.
std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool listed(std::span<const std::string_view> list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

TEST(AssetNames, EveryPictureAndFontNamedInTheCodeIsChecked) {
    const auto manifest =
        nlohmann::json::parse(text_of(HT_SOURCE_DIR "/assets/sprites/manifest.json"));
    const std::regex literal("\"([A-Za-z0-9_]+)\"");
    int seen = 0;
    for (const char* folder : {"screens", "quiz", "scores", "stats"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(HT_SOURCE_DIR) / folder)) {
            const std::string code = text_of(entry.path());
            for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
                const std::string name = (*m)[1];
                if (manifest.contains(name)) {
                    ++seen;
                    EXPECT_TRUE(listed(sprite_names_used(), name))
                        << name << " in " << entry.path();
                } else if (name.rfind("font_", 0) == 0) {
                    EXPECT_TRUE(listed(font_names_used(), name)) << name << " in " << entry.path();
                }
            }
        }
    }
    // Guards the scan itself: if the folders or the pattern stopped matching, the loop would check
    // nothing and still pass.
    EXPECT_GT(seen, 40);
}

}  // namespace
}  // namespace ht
