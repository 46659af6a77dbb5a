// The help screen: how to play, in red with a blue and a white edge, over a dark panel.
#include <array>
#include <string_view>

#include "quiz/game_element.hpp"
#include "screens/depths.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/text_styles.hpp"

namespace ht {

namespace {

constexpr std::string_view kFont = font::kBobcat;
constexpr double kCentreX = kSurfaceWidth / 2.0;  // px, the middle of the surface
constexpr double kFirstTop = 53;                  // px, the white pass's first line
constexpr double kLineSpacing = 50;               // px

// The panel that keeps the text readable over the backdrop.
class help_panel final : public GameElement {
  public:
    void on_draw(DrawContext& d) override { d.rect(x, y, 720, 370, solid(kBlack), 0.7); }
};

class help_text final : public GameElement {
  public:
    void on_draw(DrawContext& d) override {
        const auto& colors = text_style::kHelpPasses.colors;
        draw_pass(d, 0, colors[0], "...");
        draw_pass(d, 1, colors[1], "... ");
        draw_pass(d, 2, colors[2], "... ");
    }

  private:
    static void draw_pass(DrawContext& d, int pass, Rgb color, const char* dots) {
        const std::array<const char*, 7> lines{"How to play - Pick the right answer!",
                                               "There are 10 questions per level!",
                                               "There are 10 levels!",
                                               "You get one cheat per level!",
                                               "Answer 100 questions in a row to win!",
                                               dots,
                                               dots};
        const double x = kCentreX + text_style::kHelpPasses.dx * pass;
        const double top = kFirstTop + text_style::kHelpPasses.dy * pass;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            d.text(kFont, lines[i], x, top + kLineSpacing * static_cast<double>(i), Align::center,
                   1, color);
        }
    }
};

}  // namespace

void install_help(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<help_panel>("help_panel", depth::kPanel);
    rt.register_kind<help_text>("help_text", depth::kText);
    Screen help{screen::kHelp,
                {
                    {"help_panel", 40, 30},
                    {"help_text", 0, 0},
                    {"btn_mainmenu", 270, 408},
                    {"menu_fade", 0, 0},
                    {"room_fade_in", 0, 0},
                }};
    help.backdrop = {"menubg", 0};
    rt.add_screen(std::move(help));
}

}  // namespace ht
