#pragma once

#include <string>
#include <vector>

#include "Instrument.h"
#include "NoteEvent.h"

namespace contentgen {

// A sound as written in a recipe file under Resources/audio: where it goes, how it is encoded,
// how long it lasts, whether it loops, its instruments and the notes they play.
class SoundRecipe {
public:
    // Reads a recipe document; throws std::runtime_error with the reason when it is not one.
    static SoundRecipe fromJson(const std::string& text);

    std::string output;  // path under the Resources folder, e.g. "music/SE/SE_button.mp3"
    int sampleRate = 22050;
    int bitrateKbps = 56;
    double lengthSeconds = 1.0;
    bool loop = false;   // note tails wrap round to the start so the loop point is seamless
    double peak = 0.85;  // the loudest sample after normalising, as a fraction of full scale
    double fadeOutSeconds = 0.03;
    std::vector<Instrument> instruments;
    std::vector<NoteEvent> notes;
};

}  // namespace contentgen
