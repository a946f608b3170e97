#pragma once

#include <string>

namespace contentgen {

// Builds the sounds, bitmap fonts, particle textures and the TTF into the Resources folder of
// a build. Every output is remembered with the hash of what made it (its recipe and this
// generator's version), so a rebuild only redoes what changed.
class AudioContentGenerator {
public:
    struct Paths {
        std::string recipes;   // Resources/audio in the source tree
        std::string output;    // <build>/Resources
        std::string fontFile;  // the Debian font copied as the game's TTF
    };

    explicit AudioContentGenerator(Paths paths) : paths_(std::move(paths)) {}

    // Returns how many files were written; throws std::runtime_error naming the recipe at fault.
    int run();

private:
    int buildSounds();
    int buildFonts();
    int buildTextures();
    int copyTtf();

    Paths paths_;
};

}  // namespace contentgen
