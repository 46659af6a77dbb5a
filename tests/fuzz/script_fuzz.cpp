// Fuzzes the whole script channel on a headless game: any input is a script run from the
// start screen, which must end in replies, never a crash, a hang or a sanitizer report.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "session/session.hpp"

namespace {

namespace fs = std::filesystem;

// Steps one input may run: enough for a few games, few enough for thousands of inputs a second.
constexpr int kStepBudget = 3000;

class FixedClock final : public ht::Clock {
  public:
    std::uint64_t seed_value(std::int64_t) override { return ++calls_ * 7919; }

  private:
    std::uint64_t calls_ = 0;
};

// One storage folder for the whole fuzzing run, on tmpfs where there is one (saves fsync).
const fs::path& storage_folder() {
    static const fs::path folder = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "ht-script-fuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            abort();
        }
        return fs::path(tmpl);
    }();
    return folder;
}

const ht::SpriteCatalog& sprites() {
    static std::ostringstream log;
    static const ht::SpriteCatalog catalog = ht::SpriteCatalog::load(HT_SOURCE_DIR "/assets", log);
    return catalog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ht;
    // Every input starts from an empty folder, as a first run does.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(storage_folder(), ec)) {
        fs::remove_all(entry.path(), ec);
    }
    std::ostringstream log;
    FixedClock clock;
    Session::Options o;
    o.storage = storage_folder();
    o.assets = HT_SOURCE_DIR "/assets";
    o.seed = 1;
    o.clock = &clock;
    o.log = &log;
    o.sprites = &sprites();
    o.step_budget = kStepBudget;
    Session session(std::move(o));
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    session.run_script(in, out);
    return 0;
}
