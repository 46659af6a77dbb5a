// A screen element: state plus handlers the runtime calls in its fixed step order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ht {

class Runtime;
class DrawContext;

class Element {
  public:
    Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;
    virtual ~Element() = default;

    // Handlers; the defaults do nothing, except drawing, which draws the current frame.
    virtual void on_create() {}
    virtual void on_step() {}
    virtual void on_timer(int n) { (void)n; }
    virtual void on_draw(DrawContext& d);
    virtual void on_release() {}
    virtual void on_key(std::string_view key) { (void)key; }
    virtual void on_remove() {}
    // Controls answer the pointer: darker while held down on, lighter while the mouse is over.
    // While shown they also take the keyboard and gamepad focus; taking it is a release.
    virtual bool pressable() const { return false; }
    // The focus starts on a screen's first such control, else on its first control.
    virtual bool is_first_focus() const { return false; }
    // What a screen reader says for the control: its kind without the `btn_` prefix, by default.
    virtual std::string label() const;

    const std::string& kind() const { return kind_; }
    std::uint64_t id() const { return id_; }
    Runtime& rt() const { return *rt_; }

    // Picture: an asset name of the sprite catalogue, or empty for none.
    void set_sprite(std::string_view name);
    const std::string& sprite() const { return sprite_name_; }
    int sprite_id() const { return sprite_id_; }
    int frame_count() const;

    // Timer n runs out k steps after the step (or pause between steps) that set it; k < 1 turns
    // it off.
    void set_timer(int n, int steps);
    // Steps left, or -1 when off.
    int timer_left(int n) const;

    // Marks the element for removal; its removal handler runs now, the sweep comes later.
    void remove();
    bool removed() const { return removed_; }

    double x = 0, y = 0;
    double frame = 0;  // frame position; the frame shown is its whole part
    double speed = 0;  // animation, frames per step
    bool visible = true;
    double alpha = 1;
    double gravity = 0;              // px per step per step
    double gravity_direction = 270;  // degrees, 270 = straight down
    double hspeed = 0, vspeed = 0;   // px per step

  private:
    friend class Runtime;
    std::string kind_;
    std::uint64_t id_ = 0;
    Runtime* rt_ = nullptr;
    std::string sprite_name_;
    int sprite_id_ = -1;
    std::array<std::int64_t, 2> due_{-1, -1};  // step number at which each timer runs out
    bool removed_ = false;
    int depth_ = 0;
};

}  // namespace ht
