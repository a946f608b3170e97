#pragma once
// Outline fonts through SDL2_ttf. Holds TTF_Init for as long as it lives.

#include "engine/backend/FontBackend.h"

namespace platform {

class SdlTtfFontBackend : public engine::backend::FontBackend {
public:
    SdlTtfFontBackend();
    ~SdlTtfFontBackend() override;

    SdlTtfFontBackend(const SdlTtfFontBackend&) = delete;
    SdlTtfFontBackend& operator=(const SdlTtfFontBackend&) = delete;

    std::unique_ptr<engine::backend::FontFace> openFace(const std::string& path, float pointSize) override;

private:
    bool _initialised = false;
};

}  // namespace platform
