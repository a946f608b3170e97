#pragma once

#include <optional>
#include <string>
#include <vector>

#include "NoteEvent.h"

namespace contentgen {

// Turns a track pattern into notes. A pattern is a list of tokens separated by spaces, one
// token per step: a note name with its octave ("C4", "F#5", "Bb3"), several joined by "+" for a
// chord, "x" for the instrument's own pitch (drums), "-" to hold the previous note one step
// longer and "." for a rest; "|" marks bars for the reader and takes no step. The pattern
// repeats until the track ends.
class PatternParser {
public:
    struct Track {
        std::string pattern;
        double stepSeconds = 0.25;
        double startSeconds = 0.0;
        double endSeconds = 0.0;
        double basePitch = 440.0;
        double velocity = 1.0;
        int transposeSemitones = 0;
        std::size_t instrument = 0;
    };

    // Throws std::runtime_error naming the token when the pattern holds one it cannot read.
    static std::vector<NoteEvent> parse(const Track& track);

    // Frequency of a note name in equal temperament with A4 = 440 Hz; nothing when the name is
    // not a note.
    static std::optional<double> noteFrequency(const std::string& name);
};

}  // namespace contentgen
