// Lines and buttons handed to the page's accessibility layer (web/a11y.js).
#include "platform/sdl/page_announcer.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <nlohmann/json.hpp>
#endif

namespace ht {

#ifdef __EMSCRIPTEN__
namespace {

EM_JS(void, page_say, (const char* line), {
    if (Module.htA11y) {
        Module.htA11y.say(UTF8ToString(line));
    }
});

// The buttons as JSON text: [{"kind":..,"index":..,"label":..}, ...].
EM_JS(void, page_controls, (const char* json), {
    if (Module.htA11y) {
        Module.htA11y.controls(JSON.parse(UTF8ToString(json)));
    }
});

class PageAnnouncer final : public Announcer {
  public:
    void say(std::string_view line) override { page_say(std::string(line).c_str()); }
    void set_controls(const std::vector<ControlButton>& controls) override {
        nlohmann::json list = nlohmann::json::array();
        for (const ControlButton& c : controls) {
            list.push_back({{"kind", c.kind}, {"index", c.index}, {"label", c.label}});
        }
        // Question texts come from the bank file: a damaged one must not break the JSON.
        page_controls(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    }
};

}  // namespace

std::unique_ptr<Announcer> make_page_announcer() {
    return std::make_unique<PageAnnouncer>();
}
#else
std::unique_ptr<Announcer> make_page_announcer() {
    return nullptr;
}
#endif

}  // namespace ht
