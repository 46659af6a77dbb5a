// The display: keeping it awake, and the drawing surface's logical size.
#pragma once

#include <functional>

#include "platform/runtime/runtime.hpp"

namespace ht {

class Display {
  public:
    explicit Display(std::function<void()> keep_awake = {}) : keep_awake_(std::move(keep_awake)) {}
    void keep_awake() {
        kept_awake_ = true;
        if (keep_awake_) {
            keep_awake_();
        }
    }
    bool kept_awake() const { return kept_awake_; }
    int width() const { return kSurfaceWidth; }
    int height() const { return kSurfaceHeight; }

  private:
    std::function<void()> keep_awake_;
    bool kept_awake_ = false;
};

}  // namespace ht
