// The game's own message window: the text wrapped in the game's font over its dark panel, and
// one OK button. Drawn once; redrawn only when the window asks (exposed, resized).
#include "platform/sdl/message_window.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace ht {

namespace {

constexpr int kWidth = 560;                     // px
constexpr int kMargin = 28;                     // px
constexpr int kTextSize = 18;                   // px
constexpr int kButtonWidth = 120;               // px
constexpr int kButtonHeight = 44;               // px
constexpr SDL_Color kPanel{24, 8, 10, 255};     // the menu's near-black red
constexpr SDL_Color kText{240, 232, 214, 255};  // bone
constexpr SDL_Color kButton{150, 16, 22, 255};  // blood red
constexpr SDL_Color kButtonRim{240, 232, 214, 255};

struct Deleters {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
template <typename T>
using Owned = std::unique_ptr<T, Deleters>;

Owned<SDL_Texture> texture_of(SDL_Renderer* renderer, Owned<SDL_Surface> surface) {
    return surface ? Owned<SDL_Texture>(SDL_CreateTextureFromSurface(renderer, surface.get()))
                   : nullptr;
}

void fill(SDL_Renderer* renderer, const SDL_Rect& rect, SDL_Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer, &rect);
}

void draw_at(SDL_Renderer* renderer, SDL_Texture* texture, int x, int y) {
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const SDL_Rect to{x, y, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &to);
}

bool inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// With no display SDL falls back to a driver whose windows nobody sees (offscreen, dummy): a
// window there would wait for an OK that can never come.
bool seen_by_anyone(const char* driver) {
    return driver != nullptr && std::string_view(driver) != "offscreen" &&
           std::string_view(driver) != "dummy";
}

// The subsystems this window needs, for as long as it shows; SDL counts them, so a game that
// has them open already keeps them.
struct Libraries {
    bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    bool ttf = ok && TTF_Init() == 0;
    ~Libraries() {
        if (ttf) {
            TTF_Quit();
        }
        if (ok) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    Libraries() = default;
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
};

}  // namespace

bool show_message_window(const std::string& message, const std::filesystem::path& font_file) {
    const Libraries libraries;
    if (!libraries.ttf || !seen_by_anyone(SDL_GetCurrentVideoDriver())) {
        return false;
    }
    const Owned<TTF_Font> font(TTF_OpenFont(font_file.c_str(), kTextSize));
    if (!font) {
        return false;
    }
    const auto text_width = static_cast<Uint32>(kWidth - 2 * kMargin);
    std::string sentence = message;  // the log's line, as a sentence
    if (!sentence.empty() && sentence.front() >= 'a' && sentence.front() <= 'z') {
        sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
    }
    if (!sentence.empty() && sentence.back() != '.') {
        sentence += '.';
    }
    Owned<SDL_Surface> text_surface(
        TTF_RenderUTF8_Blended_Wrapped(font.get(), sentence.c_str(), kText, text_width));
    Owned<SDL_Surface> ok_surface(TTF_RenderUTF8_Blended(font.get(), "OK", kText));
    if (!text_surface || !ok_surface) {
        return false;
    }
    const int text_height = text_surface->h;
    const int height = kMargin + text_height + kMargin + kButtonHeight + kMargin;
    const Owned<SDL_Window> window(SDL_CreateWindow("Horror Trivia", SDL_WINDOWPOS_CENTERED,
                                                    SDL_WINDOWPOS_CENTERED, kWidth, height,
                                                    SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        return false;
    }
    const Owned<SDL_Renderer> renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) {
        return false;
    }
    SDL_RenderSetLogicalSize(renderer.get(), kWidth, height);
    const Owned<SDL_Texture> text = texture_of(renderer.get(), std::move(text_surface));
    const Owned<SDL_Texture> ok = texture_of(renderer.get(), std::move(ok_surface));
    if (!text || !ok) {
        return false;
    }
    const SDL_Rect button{(kWidth - kButtonWidth) / 2, height - kMargin - kButtonHeight,
                          kButtonWidth, kButtonHeight};
    const auto draw = [&] {
        fill(renderer.get(), SDL_Rect{0, 0, kWidth, height}, kPanel);
        draw_at(renderer.get(), text.get(), kMargin, kMargin);
        fill(renderer.get(), SDL_Rect{button.x - 2, button.y - 2, button.w + 4, button.h + 4},
             kButtonRim);
        fill(renderer.get(), button, kButton);
        int w = 0;
        int h = 0;
        SDL_QueryTexture(ok.get(), nullptr, nullptr, &w, &h);
        draw_at(renderer.get(), ok.get(), button.x + (button.w - w) / 2,
                button.y + (button.h - h) / 2);
        SDL_RenderPresent(renderer.get());
    };
    draw();
    for (SDL_Event event; SDL_WaitEvent(&event) != 0;) {
        switch (event.type) {
            case SDL_QUIT:
                return true;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    return true;
                }
                draw();
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = event.key.keysym.sym;
                if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE ||
                    key == SDLK_ESCAPE) {
                    return true;
                }
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                float x = 0;
                float y = 0;
                SDL_RenderWindowToLogical(renderer.get(), event.button.x, event.button.y, &x, &y);
                if (inside(button, static_cast<int>(x), static_cast<int>(y))) {
                    return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return true;
}

}  // namespace ht
