// The built sounds, decoded: lengths that fit the game's timing, loops without gaps, no clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Mp3Decoding.h"

namespace {

DecodedSound decodeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeMp3(bytes);
}

double rms(const std::vector<int16_t>& s, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

struct Sound {
    const char* file;
    double minSeconds, maxSeconds;
    bool loops;
};

// Escape: the 40-second countdown plus the one-second fade after time is up.
// Rescue: ends before a clear at normal speed reaches the ending, about 34.1 s after the
// rescue starts (see docs/CONTENT.md), so the clear music can take over right there.
const Sound kSounds[] = {
    {"music/BGM/Title_BGM.mp3", 20, 60, true},    {"music/BGM/Clear_BGM.mp3", 10, 60, true},
    {"music/BGM/Escape_BGM.mp3", 41, 45, false},  {"music/BGM/Rescue_BGM.mp3", 32.5, 34.0, false},
    {"music/SE/SE_button.mp3", 0.05, 0.4, false}, {"music/SE/SE_CutRope.mp3", 0.2, 1.0, false},
    {"music/SE/SE_Failure.mp3", 1.0, 3.5, false}, {"music/SE/SE_FinishEscape.mp3", 0.5, 2.0, false},
    {"music/SE/SE_GetItem.mp3", 0.3, 1.2, false}, {"music/SE/SE_StartEscape.mp3", 0.5, 2.0, false},
};

void PrintTo(const Sound& value, std::ostream* os) { *os << value.file; }

}  // namespace

class SoundContent : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundContent, PlaysForItsLengthWithoutClipping) {
    const Sound& sound = GetParam();
    DecodedSound d = decodeFile(std::string(TAVREL_RESOURCES_DIR) + "/" + sound.file);
    ASSERT_FALSE(d.samples.empty()) << sound.file << " is missing or not an MP3";
    EXPECT_EQ(d.channels, 1);
    EXPECT_EQ(d.rate, 22050);
    EXPECT_GE(d.seconds(), sound.minSeconds);
    EXPECT_LE(d.seconds(), sound.maxSeconds);

    int peak = 0;
    for (int16_t s : d.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 32000) << "clipped";
    EXPECT_GT(peak, 10000) << "too quiet";
}

TEST_P(SoundContent, StartsAtOnceAndLoopsMeetWithoutAGap) {
    const Sound& sound = GetParam();
    DecodedSound d = decodeFile(std::string(TAVREL_RESOURCES_DIR) + "/" + sound.file);
    ASSERT_GT(d.samples.size(), 2205u);
    const std::size_t window = d.rate / 50;  // 20 ms
    EXPECT_GT(rms(d.samples, 0, window), 100) << "silence at the start";
    if (sound.loops) {
        EXPECT_GT(rms(d.samples, d.samples.size() - window, window), 100) << "silence before the loop point";
    }
}

INSTANTIATE_TEST_SUITE_P(Built, SoundContent, ::testing::ValuesIn(kSounds), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(name.rfind('/') + 1);
    return name.substr(0, name.find('.'));
});
