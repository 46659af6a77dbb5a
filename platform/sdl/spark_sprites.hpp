// Sparks for SDL's software renderer: one small texture per size, opacity and colour, drawn
// at its own size. A plain blended copy of such a texture takes SDL's fast blitter, where
// one dot scaled and faded for every spark takes its slowest (several times the work a pixel).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "platform/runtime/draw_list.hpp"

namespace ht {

// The spark dot's opacity at a point, from -1 to 1 across it: round, bright in the middle,
// soft at the rim.
double spark_dot(double dx, double dy);

class SparkSprites {
  public:
    explicit SparkSprites(SDL_Renderer* renderer) : renderer_(renderer) {}
    SparkSprites(const SparkSprites&) = delete;
    SparkSprites& operator=(const SparkSprites&) = delete;
    ~SparkSprites();

    // A size x size dot at the opacity and colour given (blended); nullptr if SDL cannot make one.
    SDL_Texture* get(int size, std::uint8_t alpha, Rgb color);
    std::size_t bytes() const { return bytes_; }

    static constexpr int kMostSize = 64;        // px; larger sparks are drawn at this size
    static constexpr std::size_t kMost = 4096;  // textures kept; past that all go and come back

  private:
    void clear();

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, SDL_Texture*> made_;
    std::size_t bytes_ = 0;
};

}  // namespace ht
