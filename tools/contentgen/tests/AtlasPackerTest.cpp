/*
 * Packs a mixed set of frames, then checks the layout itself, the refusal of an oversized frame,
 * and a round trip in which the engine's own atlas parser reads the generated plist. The packer
 * writes positions into the frames it is given and the sheet size into w and h, so each check on
 * these comes after a successful pack.
 */
#include "AtlasPacker.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <map>

using contentgen::AtlasPacker;
using contentgen::PackedFrame;

namespace {

// Strict comparisons let frames share an edge: with a at x 0 and width 20, b at x 20 gives 20 <
// 20, so they don't overlap.
bool overlap(const PackedFrame& a, const PackedFrame& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<PackedFrame> mixedFrames() {
    std::vector<PackedFrame> frames;
    // The remainders vary both sides without randomness, so each run packs the same sizes; i = 9
    // gives 53 by 252.
    for (int i = 0; i < 40; ++i)
        frames.push_back({"frame_" + std::to_string(i) + ".png", 20 + (i * 37) % 300, 15 + (i * 53) % 240, 0, 0});
    // Spaces and punctuation in names must survive the trip through the plist unchanged.
    frames.push_back({"escape_return_ arrow.png", 130, 74, 0, 0});
    frames.push_back({"finish_text_!.png", 48, 110, 0, 0});
    frames.push_back({"background.png", 640, 1136, 0, 0});
    return frames;
}

}  // namespace

TEST(AtlasPacker, FramesLieInsideTheSheetWithoutOverlapping) {
    auto frames = mixedFrames();
    int w = 0, h = 0;
    ASSERT_TRUE(AtlasPacker().pack(frames, w, h));
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GE(frames[i].x, 0);
        EXPECT_LE(frames[i].x + frames[i].width, w) << frames[i].name;
        EXPECT_LE(frames[i].y + frames[i].height, h) << frames[i].name;
        for (size_t j = i + 1; j < frames.size(); ++j)
            EXPECT_FALSE(overlap(frames[i], frames[j])) << frames[i].name << " / " << frames[j].name;
    }
}

TEST(AtlasPacker, RefusesFramesLargerThanAnySheet) {
    // Only the width breaks the limit, so one side too long must be enough for refusal.
    std::vector<PackedFrame> frames = {{"huge.png", AtlasPacker::kMaxSide + 1, 10, 0, 0}};
    int w = 0, h = 0;
    EXPECT_FALSE(AtlasPacker().pack(frames, w, h));
}

TEST(AtlasPacker, TheEngineReadsBackEveryFrameAsPacked) {
    auto frames = mixedFrames();
    int w = 0, h = 0;
    ASSERT_TRUE(AtlasPacker().pack(frames, w, h));
    std::string xml = AtlasPacker::plist(frames, "sheet.png", w, h);

    engine::SpriteFrameCache::Atlas atlas;
    std::string error;
    ASSERT_TRUE(engine::SpriteFrameCache::parseAtlas(engine::FileUtils::getValueMapFromData(xml.data(), xml.size()),
                                                     atlas, error))
        << error;
    EXPECT_EQ(atlas.textureFile, "sheet.png");
    EXPECT_EQ(atlas.skippedFrames, 0);
    ASSERT_EQ(atlas.frames.size(), frames.size());
    // Matching by name keeps the test independent of the order in which the parser returns frames.
    std::map<std::string, PackedFrame> byName;
    for (const auto& f : frames) byName[f.name] = f;
    for (const auto& read : atlas.frames) {
        // This must come before the lookup below, since operator[] would insert an empty frame for
        // an unknown name.
        ASSERT_TRUE(byName.count(read.name)) << "unexpected frame '" << read.name << "'";
        const PackedFrame& f = byName[read.name];
        EXPECT_FALSE(read.rotated);
        EXPECT_EQ(read.rect.origin.x, f.x) << f.name;
        EXPECT_EQ(read.rect.origin.y, f.y) << f.name;
        EXPECT_EQ(read.rect.size.width, f.width) << f.name;
        EXPECT_EQ(read.rect.size.height, f.height) << f.name;
        EXPECT_EQ(read.originalSize.width, f.width) << f.name;
    }
}
