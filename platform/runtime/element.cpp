// What every element kind inherits: its sprite's frame drawn by default, sprites by name,
// the two timers, the label a screen reader hears, removal.
#include "platform/runtime/element.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/runtime/runtime.hpp"

namespace ht {

void Element::on_draw(DrawContext& d) {
    if (sprite_id_ >= 0) {
        d.sprite(sprite_id_, static_cast<int>(std::floor(frame)), x, y, alpha);
    }
}

void Element::set_sprite(std::string_view name) {
    if (name.empty()) {
        sprite_name_.clear();
        sprite_id_ = -1;
        return;
    }
    const auto id = rt_->sprites().find(name);
    if (!id) {
        throw std::logic_error("unknown sprite: " + std::string(name));
    }
    sprite_name_ = std::string(name);
    sprite_id_ = *id;
}

int Element::frame_count() const {
    return sprite_id_ >= 0 ? rt_->sprites().at(sprite_id_).frames : 0;
}

void Element::set_timer(int n, int steps) {
    if (n < 0 || n > 1) {
        throw std::logic_error("timer index out of range");
    }
    due_[static_cast<std::size_t>(n)] = steps >= 1 ? rt_->now() + steps : -1;
}

int Element::timer_left(int n) const {
    const auto due = due_.at(static_cast<std::size_t>(n));
    return due < 0 ? -1 : static_cast<int>(due - rt_->now());
}

std::string Element::label() const {
    std::string out = kind_.starts_with("btn_") ? kind_.substr(4) : kind_;
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
        }
    }
    return out;
}

void Element::remove() {
    if (removed_) {
        return;
    }
    removed_ = true;
    on_remove();
}

}  // namespace ht
