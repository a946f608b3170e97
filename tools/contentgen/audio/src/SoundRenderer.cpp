/*
 * Adds every note into one buffer of doubles, where the sum may exceed full scale, and converts to
 * 16 bits only at the end. The fade is applied before the peak is measured, so normalising relates
 * to what is actually heard.
 */
#include "SoundRenderer.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

std::vector<int16_t> SoundRenderer::render(const SoundRecipe& recipe) {
    const double rate = recipe.sampleRate;
    const std::size_t length = static_cast<std::size_t>(std::llround(recipe.lengthSeconds * rate));
    std::vector<double> mix(length, 0.0);
    std::vector<float> voice;

    // Counts up per note from a fixed start, so notes differ in their noise yet each run repeats
    // it. Inserting a note shifts the seeds of those after it.
    uint32_t seed = 1;
    for (const NoteEvent& note : recipe.notes) {
        const Instrument& instrument = recipe.instruments[note.instrument];
        instrument.render(voice, rate, note.frequency, note.holdSeconds, note.velocity, seed++);
        std::size_t start = static_cast<std::size_t>(std::llround(note.startSeconds * rate));
        for (std::size_t i = 0; i < voice.size(); ++i) {
            std::size_t at = start + i;
            if (at >= length) {
                if (!recipe.loop) break;
                // With a length of 1000, position 1030 lands on 30; a tail longer than the loop
                // wraps repeatedly.
                at %= length;
            }
            mix[at] += voice[i];
        }
    }

    if (!recipe.loop) {
        std::size_t fade = std::min(length, static_cast<std::size_t>(recipe.fadeOutSeconds * rate));
        // Works backwards from the last sample, which becomes zero. A fade of 4 samples ends with
        // the factors 0.75, 0.5, 0.25 and 0.
        for (std::size_t i = 0; i < fade; ++i) mix[length - 1 - i] *= static_cast<double>(i) / fade;
    }

    double peak = 0.0;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // Silence gets scale zero, which avoids dividing by a zero peak.
    double scale = peak > 0.0 ? recipe.peak * 32767.0 / peak : 0.0;
    std::vector<int16_t> samples(length);
    for (std::size_t i = 0; i < length; ++i) samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale));
    return samples;
}

}  // namespace contentgen
