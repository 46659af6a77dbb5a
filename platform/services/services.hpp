// Every service the game calls, bundled so elements reach them through one reference.
#pragma once

#include "platform/services/ads.hpp"
#include "platform/services/audio.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/calendar.hpp"
#include "platform/services/clipboard.hpp"
#include "platform/services/display.hpp"
#include "platform/services/file_import.hpp"
#include "platform/services/random.hpp"
#include "platform/services/settings.hpp"
#include "platform/services/storage.hpp"

namespace ht {

struct Services {
    Audio& audio;
    Storage& storage;
    Random& random;
    AdService& ads;
    Browser& browser;
    Display& display;
    const Settings& settings;
    Clipboard& clipboard;
    Calendar& calendar;
    const FileImport& file_import;
};

}  // namespace ht
