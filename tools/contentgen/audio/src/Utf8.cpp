#include "Utf8.h"

#include <stdexcept>

namespace contentgen {

std::vector<uint32_t> utf8CodePoints(const std::string& text) {
    std::vector<uint32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) throw std::runtime_error("malformed UTF-8");
        uint32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) throw std::runtime_error("malformed UTF-8");
            cp = (cp << 6) | (next & 0x3f);
        }
        // The game's own rule for valid text: the shortest form, no surrogate halves,
        // nothing past U+10FFFF. A recipe is ours, so anything else stops the build.
        const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < smallest[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
            throw std::runtime_error("malformed UTF-8");
        points.push_back(cp);
        i += extra + 1;
    }
    return points;
}

}  // namespace contentgen
