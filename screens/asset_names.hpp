// The pictures and fonts the screens ask for by name, so the start can check the manifests
// hold them all before a screen needs one.
#pragma once

#include <span>
#include <string_view>

namespace ht {

std::span<const std::string_view> sprite_names_used();
std::span<const std::string_view> font_names_used();

}  // namespace ht
