// The floor the game's frame is measured against: the least an SDL2 program pays per frame.
// It loads one 800 x 480 picture, then each frame clears, copies it full-screen and presents.
//
//   frame_floor PICTURE.png FRAMES [--realtime]
//
// Without --realtime the frames run back to back (for instruction counts); with it they are
// paced at 30 a second, as the game's loop paces them (for CPU use of a window left alone).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

constexpr int kWidth = 800;  // px
constexpr int kHeight = 480;
constexpr Uint32 kFrameMs = 33;  // about 30 frames a second

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: frame_floor PICTURE.png FRAMES [--realtime]\n";
        return 2;
    }
    const long frames = std::strtol(argv[2], nullptr, 10);
    const bool realtime = argc > 3 && std::strcmp(argv[3], "--realtime") == 0;

    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "frame_floor: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kWidth, kHeight, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::cerr << "frame_floor: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_Texture* texture = IMG_LoadTexture(renderer, argv[1]);
    if (texture == nullptr) {
        std::cerr << "frame_floor: " << IMG_GetError() << "\n";
        return 1;
    }

    bool open = true;
    for (long i = 0; i < frames && open; ++i) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev) != 0) {
            open = open && ev.type != SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        if (i == 0) {
            // The benchmark times exec to this line: the first frame on screen.
            std::cout << "presented" << std::endl;
        }
        if (realtime) {
            SDL_Delay(kFrameMs);
        }
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
