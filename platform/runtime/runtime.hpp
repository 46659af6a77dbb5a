// The 2D runtime: element kinds, screens, timers, animation, gravity, touch, the fixed step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/context.hpp"
#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/element.hpp"
#include "platform/runtime/particles.hpp"
#include "platform/runtime/pointer.hpp"
#include "platform/runtime/screen.hpp"
#include "platform/runtime/sprite_catalog.hpp"

namespace ht {

inline constexpr int kStepsPerSecond = 30;  // the game's one clock: every duration is in steps
inline constexpr int kSurfaceWidth = 800;   // logical px
inline constexpr int kSurfaceHeight = 480;  // logical px

struct StyledText {
    std::string_view font;
    std::string_view text;
    double x = 0, y = 0;
    Align align = Align::left;
    double alpha = 1;
    Gradient colors = solid(kWhite);
    TextStyle style;
};

class DrawContext {
  public:
    DrawContext(DrawList& out, const SpriteCatalog& sprites) : out_(out), sprites_(sprites) {}

    void sprite(int sprite_id, int frame, double x, double y, double alpha = 1);
    void sprite(std::string_view name, int frame, double x, double y, double alpha = 1);
    void text(std::string_view font, std::string_view text, double x, double y, Align align,
              double alpha, const Gradient& colors);
    void text(std::string_view font, std::string_view text, double x, double y, Align align,
              double alpha, Rgb color) {
        this->text(font, text, x, y, align, alpha, solid(color));
    }
    // Styled texts: every shadow's copy, then every outline's copies (each shift for all the
    // texts before the next), each at its place, then the fills, which draw the copies.
    void styled_texts(std::span<const StyledText> texts);
    void rect(double x, double y, double w, double h, const Gradient& colors, double alpha);

  private:
    DrawList& out_;
    const SpriteCatalog& sprites_;
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    bool contains(double px, double py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
};

// One band of the focus frame: the outline of `outer`, `width` px wide, inwards.
struct FocusBand {
    Box outer;
    double width = 0;
    Rgb color;
    double alpha = 1;
};
inline constexpr double kFocusReach = 10;  // px: how far the frame stands out of its control

class Runtime {
  public:
    using Factory = std::function<std::unique_ptr<Element>()>;

    Runtime(const SpriteCatalog& sprites, RuntimeContext& context);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Kinds. Larger depth is drawn first (further back). A name registers once; twice throws.
    void register_kind(std::string name, int depth, Factory factory);
    bool has_kind(std::string_view name) const;
    template <class T>
    void register_kind(std::string name, int depth) {
        register_kind(std::move(name), depth, [] { return std::make_unique<T>(); });
    }

    // Screens. A name is added once; twice throws, so no screen is silently replaced.
    void add_screen(Screen screen);
    bool has_screen(std::string_view name) const;
    const std::vector<Screen>& screens() const { return screens_; }
    // Enters a screen at once (start-up); in play use goto_screen.
    void enter_screen(std::string_view name);
    // Takes effect at the end of the current (or next) step.
    void goto_screen(std::string_view name);
    const std::string& screen() const { return screen_; }
    void request_exit() { exit_requested_ = true; }
    bool exit_requested() const { return exit_requested_; }

    // Creation joins the end of the element list and runs the creation handler now.
    Element& create(std::string_view kind, double x, double y);

    // Kind-addressed operations: every element of the kind on the screen; none, nothing.
    void show(std::string_view kind);
    void hide(std::string_view kind);
    void set_timer(std::string_view kind, int n, int steps);
    void set_sprite(std::string_view kind, std::string_view sprite);
    void set_frame(std::string_view kind, double frame);
    void set_speed(std::string_view kind, double speed);
    void remove(std::string_view kind);
    int count(std::string_view kind) const;
    Element* first(std::string_view kind) const;
    Element* nth(std::string_view kind, int index) const;
    void for_each(std::string_view kind, const std::function<void(Element&)>& fn) const;
    template <class T>
    T* first_as(std::string_view kind) const {
        return dynamic_cast<T*>(first(kind));
    }

    // Removes every element whose box contains the point.
    void remove_at(double px, double py);
    Box box(const Element& e) const;

    // The pointer over the surface (none: it left, or the finger lifted). It only changes how
    // controls look: pressed while it is down on one, hovered while it is up over one.
    void set_pointer(std::optional<PointerAt> pointer) { pointer_ = pointer; }
    const std::optional<PointerAt>& pointer() const { return pointer_; }
    bool pressed(const Element& e) const;
    bool hovered(const Element& e) const;

    // Input, delivered in the next step's touch phase. A touch hides the focus.
    void queue_release(double px, double py);
    void queue_release_to(const Element& e);
    void queue_key(std::string key);

    // Focus: the shown controls in reading order (top to bottom, left to right). Arrow keys,
    // Tab and Shift+Tab move it, Return, Space and Keypad Enter take the focused control
    // through its release handler; it is drawn only once such a key has been used.
    std::vector<Element*> focus_order() const;
    // The focused control (the screen's first focus when the last one went away), or none.
    Element* focused();
    // The same without remembering it (for read-only callers).
    const Element* focus_target() const;
    bool focus_shown() const { return focus_shown_; }
    // The frame around `e`, outermost band first, every band kept on the surface (a control at
    // its edge keeps its frame whole, drawn over its glow there).
    static std::vector<FocusBand> focus_frame(const Box& control);
    void hide_focus() { focus_shown_ = false; }
    // Puts the focus, shown, on `e` when it is one of the focus order (a screen reader moved
    // there); else nothing changes.
    bool focus_on(const Element& e);

    // Held: steps run nothing and keep their number, only the screen is drawn.
    void set_held(bool held) { held_ = held; }
    bool held() const { return held_; }
    bool screen_pausable() const;

    // Reduced motion: drawing only, never state. Decorations read it in their draw handlers.
    void set_reduced_motion(bool on) { reduced_motion_ = on; }
    bool reduced_motion() const { return reduced_motion_; }

    // Run after every step (the screen reader reads the game's state there).
    void set_after_step(std::function<void()> fn) { after_step_ = std::move(fn); }

    // Effects.
    void burst(double x, double y, Rgb color) { particles_.burst(x, y, color); }
    const ParticleSystem& particles() const { return particles_; }

    // An extra draw pass after the elements (the ad banner overlay).
    void set_overlay(std::function<void(DrawList&)> overlay) { overlay_ = std::move(overlay); }

    // One whole step, its draw phase included.
    void step();
    // Number of the step running now, or of the last one completed between steps.
    std::int64_t now() const { return now_; }

    const DrawList& draw_list() const { return draw_list_; }
    const SpriteCatalog& sprites() const { return sprites_; }
    RuntimeContext& context() const { return context_; }
    // Live elements in creation order.
    std::vector<Element*> elements() const;

  private:
    struct Kind {
        int depth = 0;
        Factory factory;
    };
    struct Release {
        bool targeted = false;
        std::uint64_t target = 0;
        double x = 0, y = 0;
    };

    const Kind& kind_info(std::string_view name) const;
    const Screen* find_screen(std::string_view name) const;
    void sweep();
    void run_timers();
    void deliver_input();
    void run_steps();
    void apply_gravity();
    void advance_frames();
    void draw();
    // The pressed or hovered look on what a pressable element just drew.
    void show_pointer_on(const Element& e, std::size_t first_cmd);
    void change_screen_if_asked();
    bool take_focus_key(const std::string& key);
    Element* focus_towards(const std::vector<Element*>& order, Element* from, int dy) const;
    void draw_focus(DrawContext& ctx, const Element& e) const;

    const SpriteCatalog& sprites_;
    RuntimeContext& context_;
    std::unordered_map<std::string, Kind> kinds_;
    std::vector<Screen> screens_;
    std::vector<std::unique_ptr<Element>> elements_;
    std::vector<Release> releases_;
    std::vector<std::string> keys_;
    std::optional<std::string> pending_screen_;
    std::string screen_;
    std::optional<int> backdrop_;
    int backdrop_frame_ = 0;
    bool exit_requested_ = false;
    std::int64_t now_ = 0;
    std::uint64_t next_id_ = 1;
    ParticleSystem particles_;
    DrawList draw_list_;
    std::function<void(DrawList&)> overlay_;
    std::function<void()> after_step_;
    std::uint64_t focus_id_ = 0;
    bool focus_shown_ = false;
    bool held_ = false;
    bool reduced_motion_ = false;
    std::optional<PointerAt> pointer_;
};

}  // namespace ht
