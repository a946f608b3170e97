/*
 * Starts SDL_ttf, stops it again and opens font files as faces; if the start failed, openFace
 * returns null without touching the library.
 */
#include "SdlTtfFontBackend.h"

#include "SdlTtfFontFace.h"
#include "engine/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace platform {

SdlTtfFontBackend::SdlTtfFontBackend() {
    _initialised = TTF_Init() == 0;
    if (!_initialised) engine::log("font: SDL_ttf unavailable: %s", TTF_GetError());
}

// Closing a font needs SDL_ttf still running, so the faces opened here must be destroyed first.
SdlTtfFontBackend::~SdlTtfFontBackend() {
    if (_initialised) TTF_Quit();
}

std::unique_ptr<engine::backend::FontFace> SdlTtfFontBackend::openFace(const std::string& path, float pointSize) {
    if (!_initialised) return nullptr;
    // SDL_ttf takes whole sizes: 11.5 becomes 12, and 0.3 is raised from 0 to 1.
    const int size = std::max(1, static_cast<int>(std::lround(pointSize)));
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        engine::log("font: cannot open %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    TTF_SetFontKerning(font, 1);
    return std::make_unique<SdlTtfFontFace>(font);
}

}  // namespace platform
