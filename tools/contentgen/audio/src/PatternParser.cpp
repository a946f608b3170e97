/*
 * Expands a text pattern into timed notes. parse() cuts the pattern into tokens, walks from the
 * track's start to its end in equal steps and picks each token by step number modulo the token
 * count, which makes the pattern repeat. Chord tokens are split into names, noteFrequency() turns
 * these into pitches, and the transposition is applied last, to "x" as well.
 */
#include "PatternParser.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace contentgen {
namespace {

std::vector<std::string> splitTokens(const std::string& pattern) {
    std::vector<std::string> tokens;
    std::istringstream in(pattern);
    std::string token;
    while (in >> token) {
        if (token != "|") tokens.push_back(token);
    }
    return tokens;
}

// "C4+E4" gives "C4" and "E4". A stray plus, as in "C4+", gives an empty name, which parse() then
// reports as an unknown note.
std::vector<std::string> splitChord(const std::string& token) {
    std::vector<std::string> names;
    std::string::size_type from = 0;
    while (true) {
        auto plus = token.find('+', from);
        names.push_back(token.substr(from, plus - from));
        if (plus == std::string::npos) return names;
        from = plus + 1;
    }
}

double transpose(double frequency, int semitones) { return frequency * std::pow(2.0, semitones / 12.0); }

}  // namespace

std::optional<double> PatternParser::noteFrequency(const std::string& name) {
    static const int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitoneOfLetter[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // Exactly one octave digit must remain, so "C#", "C10" and "C9" are refused. The length test
    // comes first and keeps the index within the name.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return std::nullopt;
    int octave = name[pos] - '0';
    // A4 gives 5 * 12 + 9 = 69, the reference for 440 Hz. An accidental may cross the octave:
    // "Cb4" gives 59, the same as B3.
    int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<NoteEvent> PatternParser::parse(const Track& track) {
    std::vector<std::string> tokens = splitTokens(track.pattern);
    std::vector<NoteEvent> events;
    if (tokens.empty() || track.stepSeconds <= 0.0) return events;

    std::vector<std::size_t> sounding;  // indices into events of the last notes struck
    std::size_t step = 0;
    // Time is computed from the step number and not summed, so rounding errors do not build up.
    // The small margin stops an extra step from starting at the end time.
    for (double t = track.startSeconds; t < track.endSeconds - 1e-9;
         t = track.startSeconds + static_cast<double>(++step) * track.stepSeconds) {
        const std::string& token = tokens[step % tokens.size()];
        if (token == "-") {
            // Lengthens notes already emitted, so "C4 - ." with 0.25 second steps gives one note
            // held for 0.5. After a rest there is nothing to extend, while a leading "-" on a
            // repeat extends the last notes of the previous pass.
            for (std::size_t i : sounding) events[i].holdSeconds += track.stepSeconds;
            continue;
        }
        sounding.clear();
        if (token == ".") continue;
        for (const std::string& name : splitChord(token)) {
            double frequency = track.basePitch;
            if (name != "x") {
                auto note = noteFrequency(name);
                if (!note) throw std::runtime_error("unknown note \"" + name + "\" in pattern");
                frequency = *note;
            }
            sounding.push_back(events.size());
            events.push_back({t, track.stepSeconds, transpose(frequency, track.transposeSemitones), track.velocity,
                              track.instrument});
        }
    }
    return events;
}

}  // namespace contentgen
