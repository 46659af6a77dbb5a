// The fixed step: timers, input, per-step logic, gravity, frames, draw; then a screen change.
#include "platform/runtime/runtime.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "platform/runtime/web_trace.hpp"

namespace ht {

// ---- DrawContext --------------------------------------------------------------------------

void DrawContext::sprite(int sprite_id, int frame, double x, double y, double alpha) {
    if (sprite_id < 0 || sprite_id >= sprites_.size()) {
        return;
    }
    out_.cmds.emplace_back(SpriteCmd{sprite_id, frame, x, y, alpha});
}

void DrawContext::sprite(std::string_view name, int frame, double x, double y, double alpha) {
    if (const auto id = sprites_.find(name)) {
        sprite(*id, frame, x, y, alpha);
    }
}

void DrawContext::text(std::string_view font, std::string_view text, double x, double y,
                       Align align, double alpha, const Gradient& colors) {
    out_.cmds.emplace_back(
        TextCmd{std::string(text), std::string(font), x, y, align, alpha, colors, {}, {}, false});
}

void DrawContext::styled_texts(std::span<const StyledText> texts) {
    const auto copy = [this](const StyledText& t, double dx, double dy, const Gradient& colors) {
        out_.cmds.emplace_back(TextCmd{std::string(t.text),
                                       std::string(t.font),
                                       t.x + dx,
                                       t.y + dy,
                                       t.align,
                                       t.alpha,
                                       colors,
                                       {},
                                       {},
                                       true});
    };
    for (const StyledText& t : texts) {
        if (t.style.shadow) {
            copy(t, t.style.shadow->dx, t.style.shadow->dy, t.style.shadow->colors);
        }
    }
    for (const auto& [sx, sy] : {std::array<double, 2>{1, 1}, {-1, -1}, {-1, 1}, {1, -1}}) {
        for (const StyledText& t : texts) {
            if (t.style.outline) {
                const double px = t.style.outline->px;
                copy(t, sx * px, sy * px, solid(t.style.outline->color));
            }
        }
    }
    for (const StyledText& t : texts) {
        out_.cmds.emplace_back(TextCmd{std::string(t.text), std::string(t.font), t.x, t.y, t.align,
                                       t.alpha, t.colors, t.style.outline, t.style.shadow, false});
    }
}

void DrawContext::rect(double x, double y, double w, double h, const Gradient& colors,
                       double alpha) {
    out_.cmds.emplace_back(RectCmd{x, y, w, h, colors, alpha});
}

// ---- Runtime ------------------------------------------------------------------------------

Runtime::Runtime(const SpriteCatalog& sprites, RuntimeContext& context)
    : sprites_(sprites), context_(context) {}

Runtime::~Runtime() = default;

void Runtime::register_kind(std::string name, int depth, Factory factory) {
    if (kinds_.find(name) != kinds_.end()) {
        throw std::logic_error("element kind registered twice: " + name);
    }
    kinds_.emplace(std::move(name), Kind{depth, std::move(factory)});
}

bool Runtime::has_kind(std::string_view name) const {
    return kinds_.find(std::string(name)) != kinds_.end();
}

const Runtime::Kind& Runtime::kind_info(std::string_view name) const {
    const auto it = kinds_.find(std::string(name));
    if (it == kinds_.end()) {
        // A kind that was never registered is a programming error, not a game situation.
        throw std::logic_error("unknown element kind: " + std::string(name));
    }
    return it->second;
}

void Runtime::add_screen(Screen screen) {
    for (const auto& p : screen.placements) {
        kind_info(p.kind);
    }
    if (has_screen(screen.name)) {
        // Replacing a screen silently would hide a mistake in the screen table.
        throw std::logic_error("screen added twice: " + screen.name);
    }
    screens_.push_back(std::move(screen));
}

bool Runtime::has_screen(std::string_view name) const {
    return std::any_of(screens_.begin(), screens_.end(),
                       [&](const Screen& s) { return s.name == name; });
}

void Runtime::goto_screen(std::string_view name) {
    if (!has_screen(name)) {
        throw std::logic_error("unknown screen: " + std::string(name));
    }
    pending_screen_ = std::string(name);
}

const Screen* Runtime::find_screen(std::string_view name) const {
    const auto it = std::find_if(screens_.begin(), screens_.end(),
                                 [&](const Screen& s) { return s.name == name; });
    return it == screens_.end() ? nullptr : &*it;
}

void Runtime::enter_screen(std::string_view name) {
    const Screen* it = find_screen(name);
    if (it == nullptr) {
        throw std::logic_error("unknown screen: " + std::string(name));
    }
    if (const Screen* left = find_screen(screen_); left != nullptr && left->on_leave) {
        left->on_leave(*this);
    }
    // Leaving discards everything with its timers; no removal handler runs.
    elements_.clear();
    releases_.clear();
    keys_.clear();
    // The focus starts afresh on every screen; whether it is drawn carries over.
    focus_id_ = 0;
    held_ = false;
    particles_.clear();
    screen_ = it->name;
    const Screen screen = *it;
    backdrop_ = sprites_.find(screen.backdrop.sprite);
    backdrop_frame_ = screen.backdrop.frame;
    for (const auto& p : screen.placements) {
        create(p.kind, p.x, p.y);
    }
    if (screen.on_enter) {
        screen.on_enter(*this);
    }
}

Element& Runtime::create(std::string_view kind, double x, double y) {
    const Kind& k = kind_info(kind);
    std::unique_ptr<Element> e = k.factory();
    e->kind_ = std::string(kind);
    e->id_ = next_id_++;
    e->rt_ = this;
    e->depth_ = k.depth;
    e->x = x;
    e->y = y;
    elements_.push_back(std::move(e));
    Element& created = *elements_.back();
    // The handler may create more elements; `created` stays valid, it lives on the heap.
    created.on_create();
    return created;
}

void Runtime::for_each(std::string_view kind, const std::function<void(Element&)>& fn) const {
    kind_info(kind);
    // Index walk: a handler may create elements, which join the end and are not visited.
    const std::size_t n = elements_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Element& e = *elements_[i];
        if (!e.removed() && e.kind() == kind) {
            fn(e);
        }
    }
}

void Runtime::show(std::string_view kind) {
    for_each(kind, [](Element& e) { e.visible = true; });
}

void Runtime::hide(std::string_view kind) {
    for_each(kind, [](Element& e) { e.visible = false; });
}

void Runtime::set_timer(std::string_view kind, int n, int steps) {
    for_each(kind, [&](Element& e) { e.set_timer(n, steps); });
}

void Runtime::set_sprite(std::string_view kind, std::string_view sprite) {
    for_each(kind, [&](Element& e) { e.set_sprite(sprite); });
}

void Runtime::set_frame(std::string_view kind, double frame) {
    for_each(kind, [&](Element& e) { e.frame = frame; });
}

void Runtime::set_speed(std::string_view kind, double speed) {
    for_each(kind, [&](Element& e) { e.speed = speed; });
}

void Runtime::remove(std::string_view kind) {
    for_each(kind, [](Element& e) { e.remove(); });
}

int Runtime::count(std::string_view kind) const {
    int n = 0;
    for_each(kind, [&](Element&) { ++n; });
    return n;
}

Element* Runtime::first(std::string_view kind) const {
    return nth(kind, 0);
}

Element* Runtime::nth(std::string_view kind, int index) const {
    kind_info(kind);
    int seen = 0;
    for (const auto& e : elements_) {
        if (!e->removed() && e->kind() == kind) {
            if (seen == index) {
                return e.get();
            }
            ++seen;
        }
    }
    return nullptr;
}

std::vector<Element*> Runtime::elements() const {
    std::vector<Element*> out;
    out.reserve(elements_.size());
    for (const auto& e : elements_) {
        if (!e->removed()) {
            out.push_back(e.get());
        }
    }
    return out;
}

Box Runtime::box(const Element& e) const {
    if (e.sprite_id() < 0) {
        return Box{e.x, e.y, 0, 0};
    }
    const SpriteInfo& s = sprites_.at(e.sprite_id());
    return Box{e.x - s.origin_x, e.y - s.origin_y, static_cast<double>(s.drawn_width()),
               static_cast<double>(s.drawn_height())};
}

void Runtime::remove_at(double px, double py) {
    const std::size_t n = elements_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Element& e = *elements_[i];
        if (!e.removed() && box(e).contains(px, py)) {
            e.remove();
        }
    }
}

void Runtime::queue_release(double px, double py) {
    focus_shown_ = false;
    releases_.push_back({false, 0, px, py});
}

void Runtime::queue_release_to(const Element& e) {
    releases_.push_back({true, e.id(), 0, 0});
}

void Runtime::queue_key(std::string key) {
    keys_.push_back(std::move(key));
}

// ---- The step -----------------------------------------------------------------------------

bool Runtime::screen_pausable() const {
    const Screen* s = find_screen(screen_);
    return s != nullptr && s->pausable;
}

void Runtime::step() {
    if (held_) {
        draw();
        if (after_step_) {
            after_step_();
        }
        return;
    }
    ++now_;
    {
        const TraceSpan span("timers");
        run_timers();
    }
    sweep();
    {
        const TraceSpan span("input");
        deliver_input();
    }
    sweep();
    {
        const TraceSpan span("per-step");
        run_steps();
    }
    sweep();
    apply_gravity();
    advance_frames();
    particles_.step();
    draw();
    sweep();
    {
        const TraceSpan span("screen");
        change_screen_if_asked();
    }
    if (after_step_) {
        const TraceSpan span("after-step");
        after_step_();
    }
}

void Runtime::sweep() {
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->removed(); });
}

void Runtime::run_timers() {
    const std::size_t n = elements_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Element& e = *elements_[i];
        for (std::size_t t = 0; t < 2 && !e.removed(); ++t) {
            if (e.due_[t] >= 0 && e.due_[t] <= now_) {
                e.due_[t] = -1;
                e.on_timer(static_cast<int>(t));
            }
        }
    }
}

void Runtime::deliver_input() {
    std::vector<Release> releases;
    releases.swap(releases_);
    for (const Release& r : releases) {
        const std::size_t n = elements_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Element& e = *elements_[i];
            if (e.removed()) {
                continue;
            }
            const bool hit = r.targeted ? e.id() == r.target : box(e).contains(r.x, r.y);
            if (hit) {
                e.on_release();
            }
        }
    }
    std::vector<std::string> keys;
    keys.swap(keys_);
    for (const std::string& k : keys) {
        const std::size_t n = elements_.size();
        if (take_focus_key(k)) {
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (!elements_[i]->removed()) {
                elements_[i]->on_key(k);
            }
        }
    }
}

void Runtime::run_steps() {
    const std::size_t n = elements_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!elements_[i]->removed()) {
            elements_[i]->on_step();
        }
    }
}

void Runtime::apply_gravity() {
    for (const auto& e : elements_) {
        if (e->removed()) {
            continue;
        }
        if (e->gravity != 0) {
            const double rad = e->gravity_direction * std::numbers::pi / 180.0;
            // Screen y grows downwards, so a direction of 270 degrees adds to vspeed.
            e->hspeed += e->gravity * std::cos(rad);
            e->vspeed -= e->gravity * std::sin(rad);
        }
        e->x += e->hspeed;
        e->y += e->vspeed;
    }
}

void Runtime::advance_frames() {
    for (const auto& e : elements_) {
        const int frames = e->frame_count();
        if (e->removed() || frames <= 0 || e->speed == 0) {
            continue;
        }
        e->frame += e->speed;
        const double n = static_cast<double>(frames);
        if (e->frame >= n || e->frame < 0) {
            e->frame = std::fmod(e->frame, n);
            if (e->frame < 0) {
                e->frame += n;
            }
        }
    }
}

void Runtime::draw() {
    draw_list_.clear();
    DrawContext ctx(draw_list_, sprites_);
    if (backdrop_) {
        ctx.sprite(*backdrop_, backdrop_frame_, 0, 0);
    }
    particles_.draw(draw_list_, reduced_motion_);
    std::vector<std::pair<int, Element*>> order;
    order.reserve(elements_.size());
    for (const auto& e : elements_) {
        if (!e->removed() && e->visible) {
            order.emplace_back(e->depth_, e.get());
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    const Element* focus = focus_shown_ ? focused() : nullptr;
    for (auto& [depth, e] : order) {
        const std::size_t first = draw_list_.cmds.size();
        e->on_draw(ctx);
        show_pointer_on(*e, first);
        // Right over its own control, so flashes and fades still cover it.
        if (e == focus) {
            draw_focus(ctx, *e);
        }
    }
    if (overlay_) {
        overlay_(draw_list_);
    }
}

bool Runtime::pressed(const Element& e) const {
    return pointer_ && pointer_->down && e.visible && e.pressable() &&
           box(e).contains(pointer_->x, pointer_->y);
}

bool Runtime::hovered(const Element& e) const {
    return pointer_ && !pointer_->down && e.visible && e.pressable() &&
           box(e).contains(pointer_->x, pointer_->y);
}

void Runtime::show_pointer_on(const Element& e, std::size_t first_cmd) {
    constexpr double kPressedShade = 0.72;  // colour multiplier while held down
    constexpr double kHoverGlow = 0.45;     // opacity of the lightening copy under the mouse
    const bool down = pressed(e);
    const bool over = !down && hovered(e);
    if (!down && !over) {
        return;
    }
    for (std::size_t i = first_cmd; i < draw_list_.cmds.size(); ++i) {
        if (auto* s = std::get_if<SpriteCmd>(&draw_list_.cmds[i])) {
            (down ? s->shade : s->glow) = down ? kPressedShade : kHoverGlow;
        }
    }
}

void Runtime::change_screen_if_asked() {
    if (!pending_screen_) {
        return;
    }
    const std::string name = std::move(*pending_screen_);
    pending_screen_.reset();
    enter_screen(name);
}

// ---- Focus --------------------------------------------------------------------------------

namespace {

double centre_x(const Box& b) {
    return b.x + b.w / 2;
}
double centre_y(const Box& b) {
    return b.y + b.h / 2;
}

}  // namespace

std::vector<Element*> Runtime::focus_order() const {
    std::vector<std::pair<Box, Element*>> shown;
    for (const auto& e : elements_) {
        if (e->removed() || !e->visible || !e->pressable()) {
            continue;
        }
        const Box b = box(*e);
        if (b.w > 0 && b.h > 0) {
            shown.emplace_back(b, e.get());
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return centre_y(a.first) < centre_y(b.first);
    });
    // Controls whose middles lie within half a control's height of a row's first are one row.
    std::vector<Element*> out;
    out.reserve(shown.size());
    for (std::size_t row = 0; row < shown.size();) {
        const Box& head = shown[row].first;
        std::size_t end = row + 1;
        while (end < shown.size() && centre_y(shown[end].first) - centre_y(head) <
                                         std::min(head.h, shown[end].first.h) / 2) {
            ++end;
        }
        const auto first = shown.begin() + static_cast<std::ptrdiff_t>(row);
        const auto last = shown.begin() + static_cast<std::ptrdiff_t>(end);
        std::stable_sort(first, last, [](const auto& a, const auto& b) {
            return centre_x(a.first) < centre_x(b.first);
        });
        for (auto it = first; it != last; ++it) {
            out.push_back(it->second);
        }
        row = end;
    }
    return out;
}

const Element* Runtime::focus_target() const {
    const std::vector<Element*> order = focus_order();
    for (Element* e : order) {
        if (e->id() == focus_id_) {
            return e;
        }
    }
    const auto first = std::find_if(order.begin(), order.end(),
                                    [](const Element* e) { return e->is_first_focus(); });
    return first != order.end() ? *first : order.empty() ? nullptr : order.front();
}

Element* Runtime::focused() {
    // The target is one of this runtime's own elements, none of them const.
    auto* target = const_cast<Element*>(focus_target());
    focus_id_ = target != nullptr ? target->id() : 0;
    return target;
}

bool Runtime::focus_on(const Element& e) {
    const std::vector<Element*> order = focus_order();
    if (std::find(order.begin(), order.end(), &e) == order.end()) {
        return false;
    }
    focus_id_ = e.id();
    focus_shown_ = true;
    return true;
}

// The nearest control above (dy < 0) or below (dy > 0), sideways distance counting double;
// none there: the focus stays.
Element* Runtime::focus_towards(const std::vector<Element*>& order, Element* from, int dy) const {
    const Box f = box(*from);
    Element* best = from;
    double best_cost = 0;
    for (Element* e : order) {
        const Box b = box(*e);
        const double ahead = (centre_y(b) - centre_y(f)) * dy;
        if (ahead < f.h / 2) {
            continue;
        }
        const double cost = ahead + 2 * std::abs(centre_x(b) - centre_x(f));
        if (best == from || cost < best_cost) {
            best = e;
            best_cost = cost;
        }
    }
    return best;
}

bool Runtime::take_focus_key(const std::string& key) {
    const bool take = key == "Return" || key == "Space" || key == "Keypad Enter";
    const bool move = key == "Up" || key == "Down" || key == "Left" || key == "Right" ||
                      key == "Tab" || key == "Shift+Tab";
    if (!take && !move) {
        return false;
    }
    Element* focus = focused();
    if (!focus_shown_) {
        // The first key only shows where the focus is; a take still reaches the key handlers
        // that had it before (the continue controls).
        focus_shown_ = true;
        return move;
    }
    if (focus == nullptr) {
        return move;
    }
    if (take) {
        focus->on_release();
        return true;
    }
    const std::vector<Element*> order = focus_order();
    const auto at =
        static_cast<std::size_t>(std::find(order.begin(), order.end(), focus) - order.begin());
    const std::size_t n = order.size();
    Element* next = focus;
    if (key == "Tab" || key == "Right") {
        next = order[(at + 1) % n];
    } else if (key == "Shift+Tab" || key == "Left") {
        next = order[(at + n - 1) % n];
    } else {
        next = focus_towards(order, focus, key == "Up" ? -1 : 1);
    }
    focus_id_ = next->id();
    return true;
}

// A frame no control's own rim looks like, all outside the control so its label stays clear:
// a dark gap off the control's bone rim, a thick bone band, a thick blood-red band, and a red
// glow fading out from it.
std::vector<FocusBand> Runtime::focus_frame(const Box& control) {
    struct Ring {
        double from, to;  // px outside the control
        Rgb color;
        double alpha;
    };
    constexpr Rgb kInk{10, 4, 6};
    constexpr Rgb kBone{245, 232, 210};
    constexpr Rgb kBlood{200, 16, 22};
    constexpr Ring kRings[] = {
        {8, kFocusReach, kBlood, 0.4}, {5, 8, kBlood, 1}, {2, 5, kBone, 1}, {0, 2, kInk, 0.85}};
    std::vector<FocusBand> bands;
    for (const Ring& r : kRings) {
        const double left = std::max(0.0, control.x - r.to);
        const double top = std::max(0.0, control.y - r.to);
        const double right = std::min<double>(kSurfaceWidth, control.x + control.w + r.to);
        const double bottom = std::min<double>(kSurfaceHeight, control.y + control.h + r.to);
        bands.push_back({{left, top, right - left, bottom - top}, r.to - r.from, r.color, r.alpha});
    }
    return bands;
}

void Runtime::draw_focus(DrawContext& ctx, const Element& e) const {
    for (const FocusBand& band : focus_frame(box(e))) {
        const Box& o = band.outer;
        const double t = band.width;
        const Gradient c = solid(band.color);
        ctx.rect(o.x, o.y, o.w, t, c, band.alpha);
        ctx.rect(o.x, o.y + o.h - t, o.w, t, c, band.alpha);
        ctx.rect(o.x, o.y + t, t, o.h - 2 * t, c, band.alpha);
        ctx.rect(o.x + o.w - t, o.y + t, t, o.h - 2 * t, c, band.alpha);
    }
}

}  // namespace ht
