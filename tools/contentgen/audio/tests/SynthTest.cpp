/*
 * Exercises the sound pipeline stage by stage: note names and patterns become timed notes, JSON
 * becomes a recipe, a recipe becomes 16-bit samples, and samples become MP3 bytes that are decoded
 * again for comparison. The inputs are built in memory, so no resource file is needed. Renderer
 * tests share one sine instrument and a tempo at which a bar lasts exactly one second, or 22050
 * samples, so sample positions can be read as times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Mp3Decoding.h"
#include "Mp3Encoder.h"
#include "PatternParser.h"
#include "SoundRecipe.h"
#include "SoundRenderer.h"

using namespace contentgen;

namespace {

// The body is pasted in after the instruments, so it must be bare key and value pairs without
// outer braces or a trailing comma. The 0.5 s release is what gives notes a tail that outlasts
// their step.
SoundRecipe recipeWith(const std::string& body) {
    return SoundRecipe::fromJson(R"({"output": "t.mp3", "tempo_bpm": 60, "beats_per_bar": 1,
        "instruments": {"tone": {"wave": "sine", "attack": 0.001, "decay": 0.01, "sustain": 1,
                                 "release": 0.5}}, )" +
                                 body + "}");
}

}  // namespace

// The expected values follow from A4 = 440 Hz with a factor of 2^(1/12) per semitone: C4 lies nine
// semitones lower, so 440 * 2^(-9/12) = 261.626.
TEST(PatternParser, NoteNamesInEqualTemperament) {
    struct Case {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0}, {"C4", 261.626}, {"F#5", 739.989}, {"Bb3", 233.082}, {"C0", 16.352}};
    for (const auto& c : cases) {
        auto f = PatternParser::noteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        EXPECT_NEAR(*f, c.hz, 0.01) << c.name;
    }
    // Covers an unknown letter, an octave out of range, a missing octave, lower case and a
    // two-digit octave. Each must give an empty result.
    for (const char* bad : {"H4", "C9", "C", "c4", "C#", "A44", "x"})
        EXPECT_FALSE(PatternParser::noteFrequency(bad)) << bad;
}

TEST(PatternParser, HoldsRestsChordsAndRepeats) {
    PatternParser::Track track;
    track.pattern = "C4 - . | E4+G4";
    track.stepSeconds = 0.5;
    track.endSeconds = 4.0;  // eight steps: the four-step pattern plays twice
    auto notes = PatternParser::parse(track);
    // Each pass yields three notes, C4, E4 and G4, so two passes give six. Index 3 is the second
    // C4, at step 4 * 0.5 s = 2.0 s.
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_DOUBLE_EQ(notes[0].startSeconds, 0.0);
    EXPECT_DOUBLE_EQ(notes[0].holdSeconds, 1.0);   // "-" held it a second step
    EXPECT_DOUBLE_EQ(notes[1].startSeconds, 1.5);  // the rest took a step, "|" none
    EXPECT_DOUBLE_EQ(notes[2].startSeconds, 1.5);
    EXPECT_DOUBLE_EQ(notes[3].startSeconds, 2.0);
    EXPECT_DOUBLE_EQ(notes[5].holdSeconds, 0.5);

    track.pattern = "C4 Q7";
    EXPECT_THROW(PatternParser::parse(track), std::runtime_error);
}

TEST(SoundRenderer, LoopingSoundWrapsItsTailToTheStart) {
    // A note struck on the last beat rings on past the end; in a loop it belongs at the start.
    auto looped = recipeWith(R"("length_bars": 2, "loop": true,
        "tracks": [{"instrument": "tone", "step_beats": 1, "pattern": ". A4"}])");
    auto samples = SoundRenderer::render(looped);
    ASSERT_EQ(samples.size(), 2u * 22050u);
    // The note sounds from 1 s to 2 s and its release runs on to 2.5 s, which wraps to samples 0
    // to 11025. Two neighbouring samples are added so that a zero crossing at one of them cannot
    // fail the test.
    EXPECT_GT(std::abs(samples[2000]) + std::abs(samples[2001]), 1000);

    auto once = recipeWith(R"("length_bars": 2,
        "tracks": [{"instrument": "tone", "step_beats": 1, "pattern": ". A4"}])");
    auto cut = SoundRenderer::render(once);
    // Without the loop nothing is wrapped, so this sample falls in the opening rest.
    EXPECT_EQ(cut[2000], 0);
    EXPECT_EQ(cut.back(), 0);  // faded out, so the end does not click
}

TEST(SoundRenderer, LoudChordsAreNormalisedInsteadOfClipping) {
    auto recipe = recipeWith(R"("length_bars": 1, "peak": 0.8,
        "tracks": [{"instrument": "tone", "step_beats": 1, "velocity": 40,
                    "pattern": "A4+C5+E5+A5+C6"}])");
    int peak = 0;
    for (int16_t s : SoundRenderer::render(recipe)) peak = std::max(peak, std::abs(int(s)));
    // The target is 0.8 * 32767 = 26213.6, and the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(peak, 0.8 * 32767, 2);
}

// In order: broken JSON, a track naming an undefined instrument, a pattern that is not text, and
// an unknown wave.
TEST(SoundRecipe, RejectsRecipesItCannotPlay) {
    EXPECT_THROW(SoundRecipe::fromJson("{"), std::runtime_error);
    EXPECT_THROW(recipeWith(R"("tracks": [{"instrument": "violin", "pattern": "A4"}])"), std::runtime_error);
    EXPECT_THROW(recipeWith(R"("tracks": [{"instrument": "tone", "pattern": 5}])"), std::runtime_error);
    EXPECT_THROW(SoundRecipe::fromJson(R"({"output": "t.mp3", "instruments": {"a": {"wave": "theremin"}},
                                          "tracks": []})"),
                 std::runtime_error);
}

TEST(Mp3Encoder, DecodesToExactlyTheSamplesEncoded) {
    // Without the Info frame a decoder would add the encoder delay as silence at the start.
    std::vector<int16_t> tone(22050 + 123);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / 22050.0));
    // The length of 22173 samples is no multiple of the 576 in an MP3 frame at this rate, so the
    // padding at the end has to be trimmed as well as the delay at the start.
    auto decoded = decodeMp3(Mp3Encoder::encode(tone, 22050, 56)).samples;
    ASSERT_EQ(decoded.size(), tone.size());
    EXPECT_GT(std::abs(decoded[10]) + std::abs(decoded[20]), 500);
}

TEST(Mp3Encoder, RefusesABitrateTooLowToKeepTheLoopInformation) {
    std::vector<int16_t> silence(22050);
    EXPECT_THROW(Mp3Encoder::encode(silence, 22050, 32), std::runtime_error);
}
