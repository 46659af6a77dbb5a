// The shadowed text the menu screens share, so each screen names its shadow and draws none.
#include "screens/text_styles.hpp"

#include "platform/runtime/runtime.hpp"

namespace ht {

void shadowed_text(DrawContext& d, std::string_view font, std::string_view text, double x, double y,
                   Align align, Rgb color, const Shadow& shadow) {
    d.text(font, text, x + shadow.dx, y + shadow.dy, align, 1, shadow.colors);
    d.text(font, text, x, y, align, 1, color);
}

}  // namespace ht
