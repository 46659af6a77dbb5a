// SDL_OpenURL and SDL_GetPrefPath.
#include "platform/sdl/system.hpp"

#include <SDL.h>

#include <iostream>

namespace ht {

void open_in_system_browser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "horror-trivia: cannot open the browser: " << SDL_GetError() << "\n";
    }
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

}  // namespace ht
