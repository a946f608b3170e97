#pragma once

#include <string>
#include <vector>

namespace contentgen {

struct PackedFrame {
    std::string name;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// Shelf packing into the smallest power-of-two square-ish sheet (up to 4096) that holds
// every frame unrotated. The order is fixed by size and name, so equal input packs equally.
class AtlasPacker {
public:
    static constexpr int kPadding = 2;
    static constexpr int kMaxSide = 4096;

    // Fills x/y of every frame and returns true with the sheet size, or false when the
    // frames do not fit into kMaxSide x kMaxSide.
    bool pack(std::vector<PackedFrame>& frames, int& sheetWidth, int& sheetHeight) const;

    // The texture-packer XML property list (format 2) describing the packed frames.
    static std::string plist(const std::vector<PackedFrame>& frames, const std::string& textureFile, int sheetWidth,
                             int sheetHeight);

private:
    bool tryWidth(std::vector<PackedFrame>& frames, int width, int& usedHeight) const;
};

}  // namespace contentgen
