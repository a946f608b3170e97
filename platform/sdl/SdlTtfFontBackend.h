#pragma once
// Outline fonts through SDL2_ttf. Holds TTF_Init for as long as it lives. A font file is
// read whole once and every face of it reads its glyphs from memory.

#include "engine/text/FontBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class SdlTtfFontBackend : public engine::backend::FontBackend {
public:
    SdlTtfFontBackend();
    ~SdlTtfFontBackend() override;

    SdlTtfFontBackend(const SdlTtfFontBackend&) = delete;
    SdlTtfFontBackend& operator=(const SdlTtfFontBackend&) = delete;

    std::unique_ptr<engine::backend::FontFace> openFace(const std::string& path, float pointSize) override;

private:
    std::shared_ptr<const std::vector<uint8_t>> fileBytes(const std::string& path);

    bool _initialised = false;
    std::unordered_map<std::string, std::shared_ptr<const std::vector<uint8_t>>> _files;
};

}  // namespace platform
