// SDL_OpenURL and SDL_GetPrefPath; in a browser, a new tab and the page's file store.
#include "platform/sdl/system.hpp"

#include <SDL.h>

#include <iostream>

#include "platform/runtime/font_manifest.hpp"
#include "platform/sdl/message_window.hpp"
#include "platform/services/storage.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ht {

#ifdef __EMSCRIPTEN__
namespace {

// A new tab that cannot reach back into the game's page.
EM_JS(void, open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// The page mounted IndexedDB over SDL's pref path; this writes the new files through.
EM_JS(int, reduced_motion_asked, (), {
    if (!window.matchMedia) {
        return 0;
    }
    return window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});

// The copy to IndexedDB is asynchronous anyway; begun in a task of its own, after the step
// that saved, it costs that step's frame nothing, and the saves of one step go together.
EM_JS(void, sync_saves, (), {
    if (Module.htSyncQueued) {
        return;
    }
    Module.htSyncQueued = true;
    setTimeout(
        function() {
            Module.htSyncQueued = false;
            const began = performance.now();
            FS.syncfs(
                false, function(err) {
                    if (err && Module.htSaveFailed) {
                        Module.htSaveFailed(err);
                    }
                });
            if (globalThis.htTrace) {
                performance.measure("syncfs", {start : began, end : performance.now()});
            }
        },
        0);
});

// The player's own question set, picked in the page: read whole (1 MiB at most, a set's own
// bound), named from the file's name with letters, digits and '-' only, written under the
// storage folder's sets/ and saved with the page's other files. The game asks for it after.
EM_JS(void, pick_set_file, (const char* storage), {
    const dir = UTF8ToString(storage) + '/sets';
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.txt,text/plain';
    input.onchange = function() {
        const file = input.files && input.files[0];
        if (!file || file.size > 1048576) {
            if (file) {
                console.warn('horror-trivia: ' + file.name + ' is larger than 1 MiB: not imported');
            }
            return;
        }
        file.arrayBuffer().then(function(bytes) {
            const name = file.name.toLowerCase();
            const base = name.endsWith('.txt') ? name.slice(0, name.length - 4) : name;
            let id = "";
            for (let i = 0; i < base.length && id.length < 32; ++i) {
                const c = base.charAt(i);
                if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                    id += c;
                } else if (id.length > 0 && !id.endsWith('-')) {
                    id += '-';
                }
            }
            while (id.endsWith('-')) {
                id = id.slice(0, id.length - 1);
            }
            if (id.length == 0) {
                id = 'my-set';
            }
            if (id == 'builtin') {
                id = 'my-builtin';
            }
            try {
                FS.mkdir(dir);
            } catch (e) {
                // already there
            }
            FS.writeFile(dir + '/' + id + '.txt', new Uint8Array(bytes));
            Module.htSetArrived = true;
            FS.syncfs(
                false, function(err) {
                    if (err) {
                        console.warn('horror-trivia: the imported set is kept for this visit only');
                    }
                });
        });
    };
    input.click();
});

EM_JS(int, take_set_arrived, (), {
    const arrived = Module.htSetArrived == true;
    Module.htSetArrived = false;
    return arrived ? 1 : 0;
});

}  // namespace
#endif

void open_in_system_browser(const std::string& url) {
#ifdef __EMSCRIPTEN__
    open_tab(url.c_str());
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "horror-trivia: cannot open the browser: " << SDL_GetError() << "\n";
    }
#endif
}

#ifdef __EMSCRIPTEN__
// The page's share sheet where there is one (phones), else the clipboard. Both need the
// player's touch; browsers allow a few seconds after it, and the step runs within them.
EM_JS(int, share_text, (const char* text), {
    var t = UTF8ToString(text);
    var ignore = function(){};
    if (navigator.share) {
        navigator.share({"text" : t}).catch(ignore);
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(ignore);
        return 1;
    }
    return 0;
});
#endif

bool put_on_system_clipboard(const std::string& text) {
#ifdef __EMSCRIPTEN__
    return share_text(text.c_str()) != 0;
#else
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        std::cerr << "horror-trivia: cannot use the clipboard: " << SDL_GetError() << "\n";
        return false;
    }
    return true;
#endif
}

std::optional<std::filesystem::path> user_storage_dir() {
    char* p = SDL_GetPrefPath("HorrorTrivia", "horror-trivia");
    if (p == nullptr) {
        return std::nullopt;
    }
    std::filesystem::path dir(p);
    SDL_free(p);
    return dir;
}

std::optional<std::filesystem::path> beside_binary(const std::filesystem::path& relative) {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::nullopt;
    }
    const std::filesystem::path dir = std::filesystem::path(base) / relative;
    SDL_free(base);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return std::nullopt;
    }
    return dir.lexically_normal();
}

void tell_in_window(const std::string& message, const std::filesystem::path& assets) {
#ifdef __EMSCRIPTEN__
    (void)message;  // the page has no dialog of ours; the console has the line
    (void)assets;
#else
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Horror Trivia", message.c_str(), nullptr) ==
        0) {
        return;
    }
    // The game's own window, in its text font; a damaged font list leaves standard error alone
    // to say it.
    constexpr std::size_t kMaxManifestBytes = 64 * 1024;
    const auto manifest = read_whole_file(assets / "fonts" / "fonts.json", kMaxManifestBytes);
    const auto fonts =
        manifest ? parse_font_manifest(*manifest) : std::unordered_map<std::string, FontSpec>{};
    if (const auto font = fonts.find("font_bobcat"); font != fonts.end()) {
        show_message_window(message, assets / "fonts" / font->second.file);
    }
#endif
}

FileImport own_set_import(const std::filesystem::path& storage) {
#ifdef __EMSCRIPTEN__
    return FileImport([storage] { pick_set_file(storage.c_str()); },
                      [] { return take_set_arrived() != 0; });
#else
    (void)storage;
    return FileImport{};
#endif
}

bool system_prefers_reduced_motion() {
#ifdef __EMSCRIPTEN__
    return reduced_motion_asked() != 0;
#else
    return false;
#endif
}

void flush_user_storage() {
#ifdef __EMSCRIPTEN__
    sync_saves();
#endif
}

}  // namespace ht
