/*
 * Turns font files into faces at whole point sizes. SDL_ttf runs from constructor to destructor,
 * and if it failed to start, openFace returns null. Otherwise openFace takes the file's bytes from
 * fileBytes, which keeps one shared copy per path, and gives the new face its own share of them.
 */
#include "SdlTtfFontBackend.h"

#include "SdlTtfFontFace.h"
#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace platform {

SdlTtfFontBackend::SdlTtfFontBackend() {
    _initialised = TTF_Init() == 0;
    if (!_initialised) engine::log("font: SDL_ttf unavailable: %s", TTF_GetError());
}

SdlTtfFontBackend::~SdlTtfFontBackend() {
    if (_initialised) TTF_Quit();
}

std::unique_ptr<engine::backend::FontFace> SdlTtfFontBackend::openFace(const std::string& path, float pointSize) {
    if (!_initialised) return nullptr;
    // Rounds to the nearest whole size and never below 1: 12.5 opens at 13, 0.3 at 1.
    const int size = std::max(1, static_cast<int>(std::lround(pointSize)));
    std::shared_ptr<const std::vector<uint8_t>> file = fileBytes(path);
    SDL_RWops* stream = file->empty() ? nullptr : SDL_RWFromConstMem(file->data(), int(file->size()));
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
    if (!font) {
        engine::log("font: cannot open %s: %s", path.c_str(), stream ? TTF_GetError() : "unreadable");
        return nullptr;
    }
    TTF_SetFontKerning(font, 1);
    // The stream only points into the bytes, so the face must hold them as long as the font.
    return std::make_unique<SdlTtfFontFace>(font, std::move(file));
}

std::shared_ptr<const std::vector<uint8_t>> SdlTtfFontBackend::fileBytes(const std::string& path) {
    auto& file = _files[path];
    // An unreadable file is read again next time: it may have appeared meanwhile.
    if (!file || file->empty())
        file = std::make_shared<const std::vector<uint8_t>>(engine::FileUtils::readContentFile(path));
    return file;
}

}  // namespace platform
