// What several screens stand: the controls' words, the way back to the menu, the share control
// and its note, the award items and their band, and the banner's place.
#include "screens/shared_elements.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "quiz/question_report.hpp"
#include "quiz/resets.hpp"
#include "screens/depths.hpp"
#include "screens/fades.hpp"
#include "screens/screen_names.hpp"
#include "screens/text_styles.hpp"

namespace ht {

namespace {
constexpr int kBannerSizeKind = 2;     // the standard 320 x 50 phone banner
constexpr double kAwardSize = 80;      // px, the award pictures' frame
constexpr int kShareNoteSteps = 75;    // how long the share control's note shows
constexpr double kShareNoteRise = 26;  // px above the control
constexpr double kNoteLinePitch = 20;  // px, the report's two-line note
constexpr double kDailyNoteY = 378;    // px, the daily result's report note, over the controls
// The note's own panel, as wide as the control, so it reads as the control's over any picture.
constexpr double kShareNotePanelH = 24, kShareNotePanelPad = 4;  // px
}  // namespace

void PictureControl::on_create() {
    set_sprite(kind());
    frame = 0;
    speed = 0;
}

std::string PictureControl::label() const {
    // The words on the pictures; a kind not listed reads as its name.
    static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
        {"btn_start", "Start"},
        {"btn_highscores", "High scores"},
        {"btn_help", "Help"},
        {"btn_website", "Website"},
        {"btn_exit", "Exit"},
        {"btn_mainmenu", "Main menu"},
        {"ad_continue_to_game", "Continue"},
        {"continue_to_scores", "Continue to the scores"},
        {"btn_daily", "Daily round"},
        {"btn_stats", "Statistics"},
        {"btn_sets", "Question sets"},
        {"btn_sets_prev", "Previous page of sets"},
        {"btn_sets_next", "Next page of sets"},
        {"btn_play", "Play the daily round"},
        {"btn_share", "Share the result"},
    };
    for (const auto& [k, text] : kLabels) {
        if (k == kind()) {
            return std::string(text);
        }
    }
    return GameElement::label();
}

void btn_mainmenu::on_release() {
    reset_score(game());
    rt().remove("score_board");
    rt().remove("help_text");
    start_menu_fade(rt());
    set_timer(0, kScreenChangeSteps);
}

void btn_mainmenu::on_key(std::string_view key) {
    if (key == "Escape") {
        on_release();
    }
}

void btn_share::on_release() {
    for (const Element* e : rt().elements()) {
        if (const auto* source = dynamic_cast<const ShareSource*>(e)) {
            const std::string text = source->share_text();
            const bool put = !text.empty() && game().svc().clipboard.put(text);
            note_ = put            ? "Copied: ready to paste"
                    : text.empty() ? "Nothing to share yet"
                                   : "Could not copy";
            set_timer(0, kShareNoteSteps);
            return;
        }
    }
}

void btn_share::on_timer(int) {
    note_.clear();
}

void btn_share::on_draw(DrawContext& d) {
    Element::on_draw(d);
    if (note_.empty()) {
        return;
    }
    const double w = rt().box(*this).w;
    const double top = y - kShareNoteRise - kShareNotePanelPad;
    d.rect(x, top, w, kShareNotePanelH, solid(kBlack), 0.78);
    d.rect(x, top + kShareNotePanelH - 1, w, 1, solid(Rgb{190, 14, 20}), 0.9);
    shadowed_text(d, font::kSmall, note_, x + w / 2, y - kShareNoteRise, Align::center, kWhite,
                  text_style::kShareNoteShadow);
}

void btn_report::on_create() {
    PictureControl::on_create();
    visible = game().last_missed.has_value();  // the daily result's are made shown
}

void btn_report::report_daily(std::size_t missed, int number) {
    daily_ = missed;
    number_ = number;
    set_sprite("spr_report_flag");
    visible = true;
}

const ReportedQuestion* btn_report::question() const {
    const Game& g = game();
    if (daily_) {
        return *daily_ < g.daily.missed.size() ? &g.daily.missed[*daily_] : nullptr;
    }
    return g.last_missed ? &*g.last_missed : nullptr;
}

void btn_report::on_release() {
    const ReportedQuestion* q = question();
    if (!visible || q == nullptr) {
        return;
    }
    // The daily result's notes share one place: the newest stands alone.
    rt().for_each("btn_report", [](Element& e) {
        if (auto* other = dynamic_cast<btn_report*>(&e)) {
            other->note_.clear();
        }
    });
    set_timer(0, kShareNoteSteps);
    if (reported_) {
        note_ = {"Reported already:", "it is in reports.txt"};
        return;
    }
    Game& g = game();
    const std::string text = report_text(*q, g.today(), HT_VERSION);
    const ReportSaved saved = save_report(g.svc().storage, text);
    const bool copied = g.svc().clipboard.put(text);
    reported_ = saved == ReportSaved::saved;
    if (reported_) {
        note_ = {copied ? "Report copied," : "Report not copied,", "saved in reports.txt"};
    } else {
        note_ = {copied ? "Report copied," : "Report not copied,",
                 saved == ReportSaved::unreadable ? "reports.txt unreadable" : "not saved"};
    }
}

void btn_report::on_timer(int) {
    note_.clear();
}

void btn_report::on_draw(DrawContext& d) {
    Element::on_draw(d);
    if (note_.empty()) {
        return;
    }
    if (daily_) {
        // One line for the row of flags, where it covers no mark.
        shadowed_text(d, font::kSmall, note_[0] + " " + note_[1], 400, kDailyNoteY, Align::center,
                      kWhite, text_style::kShareNoteShadow);
        return;
    }
    const double cx = x + rt().box(*this).w / 2;
    for (std::size_t i = 0; i < note_.size(); ++i) {
        const double top =
            y - kShareNoteRise - kNoteLinePitch * static_cast<double>(note_.size() - 1 - i);
        shadowed_text(d, font::kSmall, note_[i], cx, top, Align::center, kWhite,
                      text_style::kShareNoteShadow);
    }
}

std::string btn_report::label() const {
    const std::string what =
        daily_ ? "Report question " + std::to_string(number_) : std::string("Report this question");
    return reported_ ? what + ": reported" : what;
}

void ContinueControl::on_key(std::string_view key) {
    if (visible && (key == "Return" || key == "Space" || key == "Keypad Enter")) {
        on_release();
    }
}

void btn_mainmenu::on_timer(int) {
    rt().goto_screen(screen::kMain);
}

void AwardItem::on_create() {
    set_sprite(award_.sprite);
    frame = 0;
    speed = 0;
}

void light_awards(Runtime& rt, int award) {
    for (const Award& a : kAwards) {
        if (award >= a.threshold) {
            rt.set_frame(a.kind, 1);
        }
    }
}

void award_band::on_draw(DrawContext& d) {
    constexpr int kLayers = 5;
    constexpr double kInset = 3;    // px per layer
    constexpr double kWidth = 784;  // px, the nine awards and their gaps with a margin
    constexpr double kHeight = 96;  // px
    for (int i = 0; i < kLayers; ++i) {
        const double in = kInset * i;
        d.rect(x + in, y + in, kWidth - 2 * in, kHeight - 2 * in, solid(kBlack), 0.15);
    }
}

void show_reward::on_create() {
    // Between levels the running score counts; at the start of a game and after it, the best.
    award_ = gs().numbercorrect == 0 ? game().scores[0] : gs().current_score;
}

void show_reward::on_step() {
    light_awards(rt(), award_);
}

std::vector<Placement> with_award_items(Placement lighter, AwardGrid grid,
                                        std::initializer_list<Placement> rest) {
    constexpr double kGap = 6;  // px between items
    std::vector<Placement> out{std::move(lighter)};
    for (std::size_t i = 0; i < kAwards.size(); ++i) {
        const auto col = static_cast<double>(static_cast<int>(i) % grid.per_row);
        const auto row = static_cast<double>(static_cast<int>(i) / grid.per_row);
        out.push_back({std::string(kAwards[i].kind), grid.x + col * (kAwardSize + kGap),
                       grid.y + row * (kAwardSize + kGap)});
    }
    out.insert(out.end(), rest);
    return out;
}

HouseTip level_tip(int level) {
    static constexpr std::array<HouseTip, 3> kInTurn{HouseTip::one_slip, HouseTip::eye,
                                                     HouseTip::awards};
    return kInTurn[static_cast<std::size_t>(std::max(0, level - 1)) % kInTurn.size()];
}

void place_banner(Game& game, HouseTip tip) {
    AdService& ads = game.svc().ads;
    const Display& display = game.svc().display;
    ads.prefer_tip(tip);
    ads.add_banner(game.svc().settings.ad_unit_id, kBannerSizeKind, 0, 0);
    game.ad_x = (display.width() - ads.banner_width()) / 2;
    game.ad_y = (display.height() - ads.banner_height()) / 2;
    ads.move_banner(game.ad_x, game.ad_y);
}

void remove_banner_if_shown(Game& game) {
    if (game.svc().ads.banner_shown()) {
        game.svc().ads.remove_banner();
    }
}

void register_shared_kinds(Runtime& rt) {
    rt.register_kind<btn_mainmenu>("btn_mainmenu", depth::kControl);
    rt.register_kind<btn_share>("btn_share", depth::kControl);
    rt.register_kind<btn_report>("btn_report", depth::kControl);
    rt.register_kind<show_reward>("show_reward", depth::kText);
    rt.register_kind<award_band>("award_band", depth::kPanel);
    rt.register_kind<award_knife>("award_knife", depth::kIndicator);
    rt.register_kind<award_hatchet>("award_hatchet", depth::kIndicator);
    rt.register_kind<award_bullets>("award_bullets", depth::kIndicator);
    rt.register_kind<award_gun>("award_gun", depth::kIndicator);
    rt.register_kind<award_syringe>("award_syringe", depth::kIndicator);
    rt.register_kind<award_noose>("award_noose", depth::kIndicator);
    rt.register_kind<award_wrench>("award_wrench", depth::kIndicator);
    rt.register_kind<award_screwdriver>("award_screwdriver", depth::kIndicator);
    rt.register_kind<award_trophy>("award_trophy", depth::kIndicator);
    register_fades(rt);
}

}  // namespace ht
