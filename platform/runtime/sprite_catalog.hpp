// Picture metadata from the sprite manifest: sizes and frame plans, no pixels.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ht {

struct SpriteInfo {
    std::string name;
    std::string file;                      // one strip of every frame, or
    std::vector<std::string> frame_files;  // one file a frame, so a frame decodes alone
    int frames = 1;
    int width = 0;  // stored frame size
    int height = 0;
    int columns = 1;                    // frames per row in the file
    int scale = 1;                      // drawn size = stored size * scale
    double origin_x = 0, origin_y = 0;  // in drawn pixels

    int drawn_width() const { return width * scale; }
    int drawn_height() const { return height * scale; }
    const std::string& file_of(int frame) const {
        return frame_files.empty() ? file : frame_files.at(static_cast<std::size_t>(frame));
    }
    // Top-left corner of a frame in its file.
    int frame_x(int frame) const { return frame_files.empty() ? (frame % columns) * width : 0; }
    int frame_y(int frame) const { return frame_files.empty() ? (frame / columns) * height : 0; }
};

class SpriteCatalog {
  public:
    // Parses manifest JSON text; throws std::runtime_error with a clear message on bad input.
    static SpriteCatalog parse(std::string_view json_text);
    // The manifest under `assets`/sprites, parsed; a missing one is said on `log` and gives an
    // empty catalog (pictures are left out), a damaged one throws as parse does.
    static SpriteCatalog load(const std::filesystem::path& assets, std::ostream& log);
    // The same for a start that checks its assets: a missing manifest throws too, naming it.
    static SpriteCatalog load_checked(const std::filesystem::path& assets);

    void add(SpriteInfo info);
    std::optional<int> find(std::string_view name) const;
    const SpriteInfo& at(int id) const { return sprites_.at(static_cast<std::size_t>(id)); }
    int size() const { return static_cast<int>(sprites_.size()); }
    const std::vector<SpriteInfo>& all() const { return sprites_; }

  private:
    std::vector<SpriteInfo> sprites_;
    std::unordered_map<std::string, int> index_;
};

}  // namespace ht
