// Damage: tiles marked by changed boxes, grouped into disjoint rectangles.
#include "platform/sdl/damage.hpp"

#include <algorithm>
#include <cmath>

namespace ht {

PixelBox touched_pixels(double x, double y, double w, double h) {
    return {static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
            static_cast<int>(std::ceil(x + w)) + 1, static_cast<int>(std::ceil(y + h)) + 1};
}

Damage::Damage(int width, int height)
    : width_(width),
      height_(height),
      cols_((width + kTile - 1) / kTile),
      rows_((height + kTile - 1) / kTile),
      marks_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), 0) {}

void Damage::clear() {
    std::fill(marks_.begin(), marks_.end(), 0);
    marked_ = 0;
    regions_.clear();
    dirty_ = false;
}

bool Damage::clip(const PixelBox& box, TileSpan& out) const {
    const int x0 = std::max(box.x0, 0), y0 = std::max(box.y0, 0);
    const int x1 = std::min(box.x1, width_), y1 = std::min(box.y1, height_);
    if (x0 >= x1 || y0 >= y1) {
        return false;
    }
    out = {x0 / kTile, y0 / kTile, (x1 + kTile - 1) / kTile, (y1 + kTile - 1) / kTile};
    return true;
}

void Damage::add(const PixelBox& box) {
    TileSpan t{};
    if (!clip(box, t)) {
        return;
    }
    for (int ty = t.ty0; ty < t.ty1; ++ty) {
        for (int tx = t.tx0; tx < t.tx1; ++tx) {
            unsigned char& m = marks_[static_cast<std::size_t>(ty * cols_ + tx)];
            marked_ += m == 0 ? 1 : 0;
            m = 1;
        }
    }
    dirty_ = true;
}

const std::vector<PixelBox>& Damage::regions() {
    if (!dirty_) {
        return regions_;
    }
    dirty_ = false;
    regions_.clear();
    // Each group of touching tiles becomes its bounding rectangle (a box marks a block of
    // tiles, so it lies in one group)...
    seen_.assign(marks_.size(), 0);
    std::vector<TileSpan> spans;
    for (int start = 0; start < cols_ * rows_; ++start) {
        if (marks_[static_cast<std::size_t>(start)] == 0 ||
            seen_[static_cast<std::size_t>(start)] != 0) {
            continue;
        }
        TileSpan s{cols_, rows_, 0, 0};
        stack_.assign(1, start);
        seen_[static_cast<std::size_t>(start)] = 1;
        while (!stack_.empty()) {
            const int t = stack_.back();
            stack_.pop_back();
            const int tx = t % cols_, ty = t / cols_;
            s = {std::min(s.tx0, tx), std::min(s.ty0, ty), std::max(s.tx1, tx + 1),
                 std::max(s.ty1, ty + 1)};
            const int next[4][2] = {{tx - 1, ty}, {tx + 1, ty}, {tx, ty - 1}, {tx, ty + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= cols_ || n[1] >= rows_) {
                    continue;
                }
                const auto k = static_cast<std::size_t>(n[1] * cols_ + n[0]);
                if (marks_[k] != 0 && seen_[k] == 0) {
                    seen_[k] = 1;
                    stack_.push_back(static_cast<int>(k));
                }
            }
        }
        spans.push_back(s);
    }
    // ...and rectangles that overlap are merged until none do.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < spans.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < spans.size(); ++j) {
                const TileSpan& a = spans[i];
                const TileSpan& b = spans[j];
                if (a.tx0 < b.tx1 && b.tx0 < a.tx1 && a.ty0 < b.ty1 && b.ty0 < a.ty1) {
                    spans[i] = {std::min(a.tx0, b.tx0), std::min(a.ty0, b.ty0),
                                std::max(a.tx1, b.tx1), std::max(a.ty1, b.ty1)};
                    spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    for (const TileSpan& s : spans) {
        regions_.push_back({s.tx0 * kTile, s.ty0 * kTile, std::min(s.tx1 * kTile, width_),
                            std::min(s.ty1 * kTile, height_)});
    }
    return regions_;
}

bool Damage::inside_one(const PixelBox& box) const {
    TileSpan t{};
    if (!clip(box, t)) {
        return false;
    }
    const PixelBox c{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width_),
                     std::min(box.y1, height_)};
    return std::any_of(regions_.begin(), regions_.end(), [&c](const PixelBox& r) {
        return c.x0 >= r.x0 && c.y0 >= r.y0 && c.x1 <= r.x1 && c.y1 <= r.y1;
    });
}

bool Damage::touches(const PixelBox& box) const {
    return std::any_of(regions_.begin(), regions_.end(),
                       [&box](const PixelBox& r) { return r.overlaps(box); });
}

int Damage::area() const {
    int n = 0;
    for (const PixelBox& r : regions_) {
        n += r.area();
    }
    return n;
}

}  // namespace ht
