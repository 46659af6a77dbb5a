// The sets screen: every question set with its title, count and description and a switch each,
// six to a page; a set that cannot be played shows why, in place of its description.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question_sets.hpp"
#include "screens/depths.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/sets_view.hpp"
#include "screens/shared_elements.hpp"
#include "screens/text_styles.hpp"
#include "stats/stats_view.hpp"

namespace ht {

namespace {

// Placements, px.
constexpr Area kPanel{24, 8, 752, 392};
constexpr double kTitleY = 12;
constexpr double kFirstRowY = 52, kRowPitch = 56;
constexpr double kSwitchX = 48, kSwitchDy = 5;
constexpr double kTextX = 148, kCountX = 688;
constexpr double kNameDy = 2, kLineDy = 33;
constexpr double kOffPage = -1000;  // where a switch of another page waits, hidden
// Characters a line holds in its font and room.
constexpr std::size_t kTitleChars = 26;
constexpr std::size_t kLineChars = 74;
constexpr std::size_t kLineCharsBesideNote = 58;

constexpr int kRefusedNoteSteps = 75;  // how long "one set stays on" shows, as SHARE's note

constexpr Rgb kGold{255, 214, 64};
constexpr Rgb kWarn{255, 150, 70};
constexpr Rgb kLight{236, 226, 208};
// A player's set whose header gives no description.
constexpr std::string_view kOwnSetLine = "One of your own sets, from the sets folder.";

// One set's switch: a press turns the set on or off (one stays on); a set that cannot be
// played has a crossed switch that does nothing.
class set_switch final : public GameElement {
  public:
    bool pressable() const override { return true; }
    void on_create() override {
        set_sprite("spr_set_switch");
        speed = 0;
    }
    void show_set(const SetListing& set) {
        id_ = set.id;
        title_ = set.title;
        count_ = set.count;
        playable_ = set_playable(set);
        on_ = set.on;
        show_state();
    }
    bool is_first_focus() const override { return first_; }
    void set_first_focus() { first_ = true; }
    void on_release() override {
        if (!visible || !playable_) {
            return;
        }
        if (switch_set(game(), id_, !on_)) {
            on_ = !on_;
            show_state();
            set_timer(0, 0);
        } else if (on_) {
            set_timer(0, kRefusedNoteSteps);  // the last set on: its row says why
        }
    }
    bool saying_one_stays_on() const { return timer_left(0) > 0; }
    std::string label() const override {
        if (!playable_) {
            return title_ + ": cannot be played";
        }
        return title_ + ", " + questions_count(count_) + (on_ ? ": on" : ": off");
    }

  private:
    void show_state() { frame = !playable_ ? 2 : on_ ? 1 : 0; }

    std::string id_;
    std::string title_;
    int count_ = 0;
    bool playable_ = false;
    bool on_ = false;
    bool first_ = false;
};

// The last row where the platform picks files (a browser): a set of the player's own, picked
// from the device; the list is read again once it has landed.
class btn_import_set final : public PictureControl {
  public:
    void on_release() override {
        if (visible) {
            import_set(game());
        }
    }
    std::string label() const override { return "Add a set of your own from this device"; }
};

// The list: takes the sets once on entering, makes a switch for each, draws the page shown.
class sets_board final : public GameElement {
  public:
    void on_step() override {
        if (reread_sets_on_arrival(game())) {
            refresh();
        }
    }

    void on_create() override { make_rows(); }

    void make_rows() {
        sets_ = list_sets(game());
        for (const SetListing& set : sets_) {
            auto& s = dynamic_cast<set_switch&>(rt().create("set_switch", kSwitchX, kOffPage));
            s.show_set(set);
            switches_.push_back(&s);
        }
        if (!switches_.empty()) {
            switches_.front()->set_first_focus();
        }
        if (can_import_set(game())) {
            import_ = &rt().create("btn_import_set", kSwitchX, kOffPage);
        }
        if (pages() > 1) {
            rt().create("btn_sets_prev", 125, 408);
            rt().create("btn_sets_next", 545, 408);
        }
        show_page(0);
    }

    // A picked set has landed: the rows again, the page kept where it can be.
    void refresh() {
        const int page = page_;
        for (set_switch* s : switches_) {
            s->remove();
        }
        switches_.clear();
        if (import_ != nullptr) {
            import_->remove();
            import_ = nullptr;
        }
        rt().remove("btn_sets_prev");
        rt().remove("btn_sets_next");
        make_rows();
        show_page(std::min(page, pages() - 1));
    }

    int rows() const { return static_cast<int>(sets_.size()) + (import_ != nullptr ? 1 : 0); }
    int pages() const { return set_pages(rows(), kSetsPerPage); }

    void turn(int by) {
        const int n = pages();
        show_page(((page_ + by) % n + n) % n);
    }

    void on_draw(DrawContext& d) override {
        d.rect(kPanel.x, kPanel.y, kPanel.w, kPanel.h, solid(kBlack), 0.72);
        std::string title = "QUESTION SETS";
        if (pages() > 1) {
            title += "  " + std::to_string(page_ + 1) + "/" + std::to_string(pages());
        }
        shadowed_text(d, font::kBobcat, title, 400, kTitleY, Align::center, kWhite,
                      text_style::kSetsTitleShadow);
        const std::size_t first = static_cast<std::size_t>(page_ * kSetsPerPage);
        for (std::size_t i = first; i < sets_.size() && i < first + kSetsPerPage; ++i) {
            const double top = kFirstRowY + kRowPitch * static_cast<double>(i - first);
            draw_row(d, sets_[i], top, switches_[i]->saying_one_stays_on());
        }
        if (import_ != nullptr && import_->visible) {
            const double top = import_->y - kSwitchDy;
            line(d, font::kBobcat, "Your own set", kTextX, top + kNameDy, Align::left, kWhite);
            line(d, font::kSmall, "A text file of questions from this device (see the about page).",
                 kTextX, top + kLineDy, Align::left, kLight);
        }
    }

  private:
    static void line(DrawContext& d, std::string_view font, const std::string& text, double x,
                     double y, Align align, Rgb color) {
        shadowed_text(d, font, text, x, y, align, color, text_style::kSetsShadow);
    }

    static void draw_row(DrawContext& d, const SetListing& set, double top, bool last_on) {
        line(d, font::kBobcat, shorten(set.title, kTitleChars), kTextX, top + kNameDy, Align::left,
             kWhite);
        line(d, font::kSmall, questions_count(set.count), kCountX, top + kNameDy + 6, Align::center,
             kGold);
        if (!set_playable(set)) {
            const std::string why =
                set.problems.empty() ? "No question in it can be played." : set.problems.front();
            line(d, font::kSmall, shorten(why, kLineChars), kTextX, top + kLineDy, Align::left,
                 kWarn);
            return;
        }
        if (last_on) {
            line(d, font::kSmall, "One set stays on: switch another one on first.", kTextX,
                 top + kLineDy, Align::left, kWarn);
            return;
        }
        const int skipped = skipped_records(set);
        const std::size_t room = skipped > 0 ? kLineCharsBesideNote : kLineChars;
        const std::string about =
            set.description.empty() && !set.shipped ? std::string(kOwnSetLine) : set.description;
        line(d, font::kSmall, shorten(about, room), kTextX, top + kLineDy, Align::left, kLight);
        if (skipped > 0) {
            line(d, font::kSmall, questions_count(skipped) + " skipped", kCountX, top + kLineDy,
                 Align::center, kWarn);
        }
    }

    void show_page(int page) {
        page_ = page;
        const auto place = [&](Element& e, std::size_t row) {
            const int at = static_cast<int>(row) - page * kSetsPerPage;
            const bool here = at >= 0 && at < kSetsPerPage;
            e.visible = here;
            e.y = here ? kFirstRowY + kSwitchDy + kRowPitch * at : kOffPage;
        };
        for (std::size_t i = 0; i < switches_.size(); ++i) {
            place(*switches_[i], i);
        }
        if (import_ != nullptr) {
            place(*import_, switches_.size());
        }
    }

    std::vector<SetListing> sets_;
    std::vector<set_switch*> switches_;
    Element* import_ = nullptr;  // the last row, where the platform picks files
    int page_ = 0;
};

sets_board* board_of(Runtime& rt) {
    return rt.first_as<sets_board>("sets_board");
}

// The page controls, when the sets fill more than one page; each goes round at the end.
class PageTurn : public PictureControl {
  public:
    explicit PageTurn(int by) : by_(by) {}
    void on_release() override {
        if (sets_board* b = board_of(rt())) {
            b->turn(by_);
        }
    }

  private:
    int by_;
};

class btn_sets_prev final : public PageTurn {
  public:
    btn_sets_prev() : PageTurn(-1) {}
};

class btn_sets_next final : public PageTurn {
  public:
    btn_sets_next() : PageTurn(1) {}
};

}  // namespace

void install_sets(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<sets_board>("sets_board", depth::kText);
    rt.register_kind<set_switch>("set_switch", depth::kControl);
    rt.register_kind<btn_sets_prev>("btn_sets_prev", depth::kControl);
    rt.register_kind<btn_sets_next>("btn_sets_next", depth::kControl);
    rt.register_kind<btn_import_set>("btn_import_set", depth::kControl);
    Screen sets{screen::kSets,
                {
                    {"sets_board", 0, 0},
                    {"btn_mainmenu", 270, 408},
                    {"menu_fade", 0, 0},
                    {"room_fade_in", 0, 0},
                }};
    sets.backdrop = {"menubg", 0};
    rt.add_screen(std::move(sets));
}

}  // namespace ht
