/*
 * Turns recipe text into a SoundRecipe that is ready to render. The order of the steps matters:
 * tempo and length come first because tracks are placed in bars and beats, and instruments come
 * before tracks because notes refer to them by index. Notes are appended track by track, so the
 * list as a whole is not sorted by time. A bad value throws, so a partly filled recipe is not
 * returned.
 */
#include "SoundRecipe.h"

#include <map>
#include <stdexcept>

#include "PatternParser.h"
#include "RecipeJson.h"

namespace contentgen {

SoundRecipe SoundRecipe::fromJson(const std::string& text) {
    picojson::value doc;
    std::string error = picojson::parse(doc, text);
    if (!error.empty()) throw std::runtime_error("not JSON: " + error);
    if (!doc.is<picojson::object>()) throw std::runtime_error("the recipe must be an object");
    const auto& root = doc.get<picojson::object>();

    SoundRecipe recipe;
    recipe.output = stringAt(root, "output");
    recipe.sampleRate = static_cast<int>(numberOr(root, "sample_rate", recipe.sampleRate));
    recipe.bitrateKbps = static_cast<int>(numberOr(root, "bitrate_kbps", recipe.bitrateKbps));
    if (auto loop = root.find("loop"); loop != root.end()) {
        if (!loop->second.is<bool>()) throw std::runtime_error("\"loop\" must be true or false");
        recipe.loop = loop->second.get<bool>();
    }
    recipe.peak = numberOr(root, "peak", recipe.peak);
    recipe.fadeOutSeconds = numberOr(root, "fade_out_seconds", recipe.fadeOutSeconds);

    // At the default 120 beats per minute a beat lasts 0.5 seconds and a bar of four beats lasts
    // 2.
    double beatSeconds = 60.0 / numberOr(root, "tempo_bpm", 120.0);
    double barSeconds = beatSeconds * numberOr(root, "beats_per_bar", 4.0);
    // A length in seconds wins over one in bars; with neither, the sound lasts one bar.
    recipe.lengthSeconds = root.count("length_seconds") ? numberOr(root, "length_seconds", 1.0)
                                                        : numberOr(root, "length_bars", 1.0) * barSeconds;
    if (recipe.lengthSeconds <= 0.0 || recipe.sampleRate <= 0)
        throw std::runtime_error("length and sample rate must be positive");

    // Maps a name to its position in recipe.instruments. Notes store only that position, so the
    // vector must not be reordered once tracks have been read.
    std::map<std::string, std::size_t> instrumentIndex;
    for (const auto& [name, settings] : objectAt(root, "instruments")) {
        if (!settings.is<picojson::object>()) throw std::runtime_error("instrument \"" + name + "\" must be an object");
        instrumentIndex[name] = recipe.instruments.size();
        recipe.instruments.push_back(Instrument::fromJson(settings.get<picojson::object>()));
    }

    // The key is required, but an empty array is accepted and leaves the recipe without notes.
    auto tracks = root.find("tracks");
    if (tracks == root.end() || !tracks->second.is<picojson::array>())
        throw std::runtime_error("\"tracks\" must be an array");
    for (const auto& item : tracks->second.get<picojson::array>()) {
        if (!item.is<picojson::object>()) throw std::runtime_error("a track must be an object");
        const auto& t = item.get<picojson::object>();
        std::string name = stringAt(t, "instrument");
        auto inst = instrumentIndex.find(name);
        if (inst == instrumentIndex.end()) throw std::runtime_error("unknown instrument \"" + name + "\"");

        PatternParser::Track track;
        track.pattern = stringAt(t, "pattern");
        // With the default tempo and step, 0.5 * 0.5 gives a token every 0.25 seconds.
        track.stepSeconds = numberOr(t, "step_beats", 0.5) * beatSeconds;
        track.startSeconds = numberOr(t, "from_bar", 0.0) * barSeconds;
        // Bars count from zero and the end bar is exclusive: with 2 second bars, from_bar 1 and
        // to_bar 3 cover seconds 2 to 6. Without to_bar the track runs to the end of the sound.
        track.endSeconds = t.count("to_bar") ? numberOr(t, "to_bar", 0.0) * barSeconds : recipe.lengthSeconds;
        track.basePitch = numberOr(t, "pitch_hz", 440.0);
        track.velocity = numberOr(t, "velocity", 1.0);
        track.transposeSemitones = static_cast<int>(numberOr(t, "transpose", 0.0));
        track.instrument = inst->second;
        auto notes = PatternParser::parse(track);
        recipe.notes.insert(recipe.notes.end(), notes.begin(), notes.end());
    }
    return recipe;
}

}  // namespace contentgen
