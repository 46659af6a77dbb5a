// Where a frame differs from the last one shown: boxes marked on a grid of tiles, handed back as
// disjoint rectangles to redraw. No SDL here, so it is tested on its own.
#pragma once

#include <vector>

namespace ht {

// A rectangle of whole pixels, right and bottom edges excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int area() const { return (x1 - x0) * (y1 - y0); }
    bool overlaps(const PixelBox& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// The whole pixels a box drawn at fractional coordinates may touch, a pixel of margin included
// (rasterisers round either way).
PixelBox touched_pixels(double x, double y, double w, double h);

class Damage {
  public:
    static constexpr int kTile = 16;  // px

    Damage(int width, int height);

    void clear();
    // Marks a box (clipped to the surface; one wholly outside marks nothing).
    void add(const PixelBox& box);
    bool empty() const { return marked_ == 0; }
    // Disjoint rectangles covering every marked tile, such that each box added since clear()
    // lies wholly inside one of them: a picture drawn scaled is never cut by a region's edge.
    const std::vector<PixelBox>& regions();
    // True when the box, clipped to the surface, lies wholly inside one region; false for one
    // that overlaps none. Valid after regions().
    bool inside_one(const PixelBox& box) const;
    bool touches(const PixelBox& box) const;
    int area() const;

  private:
    struct TileSpan {
        int tx0, ty0, tx1, ty1;  // tiles, right and bottom excluded
    };
    bool clip(const PixelBox& box, TileSpan& out) const;

    int width_, height_, cols_, rows_;
    std::vector<unsigned char> marks_;  // cols_ x rows_
    int marked_ = 0;
    bool dirty_ = true;  // regions_ out of date
    std::vector<PixelBox> regions_;
    std::vector<int> stack_;
    std::vector<unsigned char> seen_;
};

}  // namespace ht
