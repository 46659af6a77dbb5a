// What one step's draw phase produced: the renderers turn it into pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ht {

struct Rgb {
    std::uint8_t r = 255, g = 255, b = 255;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGrey{128, 128, 128};

// Corner colours of a text: top-left, top-right, bottom-right, bottom-left.
using Gradient = std::array<Rgb, 4>;

inline constexpr Gradient solid(Rgb c) {
    return {c, c, c, c};
}

enum class Align { left, center };

// Copies of a text in one colour, shifted `px` diagonally each way, drawn under its fill.
struct Outline {
    Rgb color = kWhite;
    double px = 0;
    friend bool operator==(const Outline&, const Outline&) = default;
};

// One copy of a text in its own colours, shifted by (dx, dy) px, drawn under the outline.
struct Shadow {
    Gradient colors = solid(kBlack);
    double dx = 0, dy = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// How a text is set off from what lies behind it; the game's styles are named in one place.
struct TextStyle {
    std::optional<Outline> outline;
    std::optional<Shadow> shadow;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct SpriteCmd {
    int sprite = -1;  // index into the sprite catalogue
    int frame = 0;
    double x = 0, y = 0;
    double alpha = 1;
    double shade = 1;  // colour multiplier: below 1 darker (a control held down)
    double glow = 0;   // opacity of a lightening copy added on top (the mouse over a control)
    friend bool operator==(const SpriteCmd&, const SpriteCmd&) = default;
};

struct TextCmd {
    std::string text;
    std::string font;
    double x = 0, y = 0;  // top of the text; left edge or centre by align
    Align align = Align::left;
    double alpha = 1;
    Gradient colors = solid(kWhite);
    // On a fill: the painter draws its shadow and outline with it, as one picture.
    std::optional<Outline> outline;
    std::optional<Shadow> shadow;
    // A copy of a styled text (an outline's or a shadow's), listed so the texts reply shows
    // every copy; its fill draws it.
    bool style_copy = false;
    friend bool operator==(const TextCmd&, const TextCmd&) = default;
};

struct Particle {
    double x = 0, y = 0;
    double size = 2;
    Rgb color = kWhite;
    double alpha = 1;
    friend bool operator==(const Particle&, const Particle&) = default;
};

struct ParticlesCmd {
    std::vector<Particle> particles;
    friend bool operator==(const ParticlesCmd&, const ParticlesCmd&) = default;
};

// A filled rectangle with four-corner colours (panels, dimming).
struct RectCmd {
    double x = 0, y = 0, w = 0, h = 0;
    Gradient colors = solid(kBlack);
    double alpha = 1;
    friend bool operator==(const RectCmd&, const RectCmd&) = default;
};

struct BannerCmd {
    std::string image;  // file under the ads folder
    double x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const BannerCmd&, const BannerCmd&) = default;
};

using DrawCmd = std::variant<SpriteCmd, TextCmd, ParticlesCmd, RectCmd, BannerCmd>;

// Exact equality, fractions included: any change at all must reach the screen.
struct DrawList {
    std::vector<DrawCmd> cmds;
    void clear() { cmds.clear(); }
    friend bool operator==(const DrawList&, const DrawList&) = default;
};

}  // namespace ht
