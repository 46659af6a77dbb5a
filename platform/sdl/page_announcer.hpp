// The browser page's screen-reader backend: a visually hidden live region and hidden buttons
// (web/a11y.js). This header keeps emscripten out of its users.
#pragma once

#include <memory>

#include "platform/services/announcer.hpp"

namespace ht {

// The page's backend in a browser build; none on a desktop.
std::unique_ptr<Announcer> make_page_announcer();

}  // namespace ht
