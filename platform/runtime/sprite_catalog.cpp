// Reads the sprite manifest into the catalogue; a damaged entry or a file outside sprites/
// stops the load with the entry's name.
#include "platform/runtime/sprite_catalog.hpp"

#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "platform/services/storage.hpp"

namespace ht {

namespace {

int positive_int(const nlohmann::json& obj, const char* key, int fallback,
                 const std::string& name) {
    if (!obj.contains(key)) {
        return fallback;
    }
    const auto& v = obj.at(key);
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100000) {
        throw std::runtime_error("sprite manifest: " + name + "." + key +
                                 " must be a whole number from 1 to 100000");
    }
    return static_cast<int>(v.get<long long>());
}

// A file name with no folder in it, so the manifest can name nothing outside sprites/.
std::string bare_file_name(const nlohmann::json& v, const std::string& what) {
    const std::string f = v.is_string() ? v.get<std::string>() : std::string();
    if (!Storage::is_bare_name(f)) {
        throw std::runtime_error("sprite manifest: " + what + " must be a bare file name");
    }
    return f;
}

}  // namespace

SpriteCatalog SpriteCatalog::parse(std::string_view json_text) {
    nlohmann::json doc = nlohmann::json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        throw std::runtime_error("sprite manifest: not a JSON object");
    }
    SpriteCatalog cat;
    for (const auto& [name, entry] : doc.items()) {
        if (!entry.is_object()) {
            throw std::runtime_error("sprite manifest: " + name + " is not an object");
        }
        SpriteInfo s;
        s.name = name;
        s.frames = positive_int(entry, "frames", 1, name);
        if (entry.contains("files")) {
            const auto& files = entry.at("files");
            if (!files.is_array() || files.size() != static_cast<std::size_t>(s.frames)) {
                throw std::runtime_error("sprite manifest: " + name +
                                         ".files must list one file a frame");
            }
            for (const auto& f : files) {
                s.frame_files.push_back(bare_file_name(f, name + ".files"));
            }
        } else if (entry.contains("file")) {
            s.file = bare_file_name(entry.at("file"), name + ".file");
        } else {
            throw std::runtime_error("sprite manifest: " + name + ".file missing");
        }
        s.width = positive_int(entry, "width", 1, name);
        s.height = positive_int(entry, "height", 1, name);
        s.columns = positive_int(entry, "columns", s.frames, name);
        s.scale = positive_int(entry, "scale", 1, name);
        if (entry.contains("origin")) {
            const auto& o = entry.at("origin");
            if (!o.is_array() || o.size() != 2 || !o[0].is_number() || !o[1].is_number()) {
                throw std::runtime_error("sprite manifest: " + name + ".origin must be [x, y]");
            }
            s.origin_x = o[0].get<double>();
            s.origin_y = o[1].get<double>();
        }
        cat.add(std::move(s));
    }
    return cat;
}

SpriteCatalog SpriteCatalog::load(const std::filesystem::path& assets, std::ostream& log) {
    if (const auto manifest =
            read_whole_file(assets / "sprites" / "manifest.json", Storage::kMaxReadBytes)) {
        return parse(*manifest);
    }
    log << "horror-trivia: no sprite manifest under " << assets << "; pictures are missing\n";
    return {};
}

SpriteCatalog SpriteCatalog::load_checked(const std::filesystem::path& assets) {
    const auto file = assets / "sprites" / "manifest.json";
    const auto manifest = read_whole_file(file, Storage::kMaxReadBytes);
    if (!manifest) {
        throw std::runtime_error("damaged or missing asset " + file.string() + ": cannot read it");
    }
    return parse(*manifest);
}

void SpriteCatalog::add(SpriteInfo info) {
    const auto it = index_.find(info.name);
    if (it != index_.end()) {
        sprites_[static_cast<std::size_t>(it->second)] = std::move(info);
        return;
    }
    index_.emplace(info.name, static_cast<int>(sprites_.size()));
    sprites_.push_back(std::move(info));
}

std::optional<int> SpriteCatalog::find(std::string_view name) const {
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace ht
