// Reads fonts.json: an entry without a file name, or naming a file outside fonts/, is left out.
#include "platform/runtime/font_manifest.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/services/storage.hpp"

namespace ht {

std::unordered_map<std::string, FontSpec> parse_font_manifest(std::string_view json_text) {
    std::unordered_map<std::string, FontSpec> out;
    const auto doc = nlohmann::json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return out;
    }
    for (const auto& [name, entry] : doc.items()) {
        if (entry.is_object() && entry.contains("file") && entry["file"].is_string()) {
            FontSpec desc;
            desc.file = entry["file"].get<std::string>();
            if (entry.contains("size") && entry["size"].is_number_integer()) {
                desc.size = std::clamp(entry["size"].get<int>(), 4, 400);
            }
            if (Storage::is_bare_name(desc.file)) {
                out.emplace(name, desc);
            }
        }
    }
    return out;
}

}  // namespace ht
