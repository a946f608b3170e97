#pragma once
// SDL2_image, for the rare picture that is not a PNG (PNGs go through libpng): opened on the
// first such picture, so a run of PNG content never loads it nor its JPEG, TIFF and WebP
// libraries.

#include <SDL.h>

#include <string>

namespace platform {

struct SdlImageApi {
    SDL_Surface* (*loadRw)(SDL_RWops* source, int freeSource) = nullptr;

    // The table, loaded once per process; null with the reason in `whyNot`.
    static const SdlImageApi* load(std::string& whyNot);
};

}  // namespace platform
