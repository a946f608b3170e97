/*
 * Arranges frames on one texture sheet in horizontal shelves and describes the result as a
 * property list. pack sorts the caller's vector, then tries ever wider sheets, with tryWidth
 * writing positions into the frames on each attempt. plist only reads those positions, so it has
 * to run after a successful pack with the sheet size that pack returned.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <sstream>

namespace contentgen {

// Fills a shelf from left to right and opens a new one below when the next frame does not fit. A
// false result can leave some frames already placed, which is harmless because the next attempt
// overwrites them.
bool AtlasPacker::tryWidth(std::vector<PackedFrame>& frames, int width, int& usedHeight) const {
    int x = 0, y = 0, shelf = 0;
    for (auto& f : frames) {
        // Such a frame would not fit even on an empty shelf.
        if (f.width + kPadding > width) return false;
        if (x + f.width + kPadding > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.width + kPadding;
        shelf = std::max(shelf, f.height + kPadding);
    }
    usedHeight = y + shelf;
    return true;
}

bool AtlasPacker::pack(std::vector<PackedFrame>& frames, int& sheetWidth, int& sheetHeight) const {
    // With the tallest first, the first frame of a shelf sets its height and later ones waste
    // little space. Breaking ties by name keeps the layout independent of the input order as long
    // as names differ.
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.height != b.height) return a.height > b.height;
        return a.name < b.name;
    });
    for (int width = 256; width <= kMaxSide; width *= 2) {
        int used = 0;
        if (!tryWidth(frames, width, used)) continue;
        // Heights are powers of two from 64 up, so 300 used rows give 512.
        int height = 64;
        while (height < used) height *= 2;
        if (height > kMaxSide) continue;
        // At width 256 with 700 rows used, the height would be 1024, more than twice the width, so
        // 512 is tried next. At the largest width the tall sheet is accepted.
        if (height > width * 2 && width < kMaxSide) continue;  // prefer a squarer sheet
        sheetWidth = width;
        sheetHeight = height;
        return true;
    }
    // The sheet size is left untouched here, but the frames have been reordered and may hold
    // positions from a failed attempt.
    return false;
}

namespace {

// These three are enough because the text goes between tags, where quotes need no escaping.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string AtlasPacker::plist(const std::vector<PackedFrame>& frames, const std::string& textureFile, int sheetWidth,
                               int sheetHeight) {
    // Sorts pointers, so the output is ordered by name while the caller's frames stay in packing
    // order.
    std::vector<const PackedFrame*> byName;
    for (const auto& f : frames) byName.push_back(&f);
    std::sort(byName.begin(), byName.end(),
              [](const PackedFrame* a, const PackedFrame* b) { return a->name < b->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PackedFrame* f : byName) {
        // One size serves the frame, its colour rectangle and its source size, because frames are
        // stored untrimmed and unrotated with no offset.
        std::string size = "{" + std::to_string(f->width) + "," + std::to_string(f->height) + "}";
        o << "        <key>" << xmlEscape(f->name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f->x << "," << f->y << "}," << size
          << "}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0}," << size << "}</string>\n"
          << "            <key>sourceSize</key>\n            <string>" << size << "</string>\n        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureFile) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << sheetWidth << "," << sheetHeight << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureFile)
      << "</string>\n    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace contentgen
