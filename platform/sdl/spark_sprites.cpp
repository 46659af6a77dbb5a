// Spark textures, made as sparks first need them.
#include "platform/sdl/spark_sprites.hpp"

#include <algorithm>
#include <cmath>

namespace ht {

double spark_dot(double dx, double dy) {
    const double t = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
    return std::min(1.0, t * 1.6);
}

SparkSprites::~SparkSprites() {
    clear();
}

void SparkSprites::clear() {
    for (auto& [key, tex] : made_) {
        if (tex != nullptr) {
            SDL_DestroyTexture(tex);
        }
    }
    made_.clear();
    bytes_ = 0;
}

SDL_Texture* SparkSprites::get(int size, std::uint8_t alpha, Rgb color) {
    size = std::clamp(size, 1, kMostSize);
    const std::uint64_t key =
        static_cast<std::uint64_t>(size) | static_cast<std::uint64_t>(alpha) << 8 |
        static_cast<std::uint64_t>(color.r) << 16 | static_cast<std::uint64_t>(color.g) << 24 |
        static_cast<std::uint64_t>(color.b) << 32;
    if (const auto it = made_.find(key); it != made_.end()) {
        return it->second;
    }
    if (made_.size() >= kMost) {
        clear();
    }
    SDL_Texture* tex = nullptr;
    if (SDL_Surface* dot =
            SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888)) {
        const Uint32 rgb = static_cast<Uint32>(color.r) << 16 | static_cast<Uint32>(color.g) << 8 |
                           static_cast<Uint32>(color.b);
        for (int y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dot->pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * dot->pitch);
            for (int x = 0; x < size; ++x) {
                const double dx = (x + 0.5) / size * 2 - 1, dy = (y + 0.5) / size * 2 - 1;
                const auto a = static_cast<Uint32>(
                    std::lround(spark_dot(dx, dy) * static_cast<double>(alpha)));
                row[x] = a << 24 | rgb;
            }
        }
        tex = SDL_CreateTextureFromSurface(renderer_, dot);
        SDL_FreeSurface(dot);
        if (tex != nullptr) {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            bytes_ += static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4;
        }
    }
    made_.emplace(key, tex);
    return tex;
}

}  // namespace ht
