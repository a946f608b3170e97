// Builds the game's sounds, bitmap fonts, particle textures and TTF into a Resources folder.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "AudioContentGenerator.h"

namespace {

void usage() { std::fprintf(stderr, "usage: contentgen_audio --recipes DIR --out DIR --font FILE\n"); }

}  // namespace

// Exit status 2 means wrong arguments, 1 a failed run and 0 success, which includes a run that had
// nothing to write.
int main(int argc, char** argv) {
    contentgen::AudioContentGenerator::Paths paths;
    // Arguments are read in pairs, and a repeated option keeps its last value. An option at the
    // very end with no value is not read, so a lone "--font" leaves that path empty and leads to
    // the usage text below.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--recipes"))
            paths.recipes = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out"))
            paths.output = argv[i + 1];
        else if (!std::strcmp(argv[i], "--font"))
            paths.fontFile = argv[i + 1];
        else {
            usage();
            return 2;
        }
    }
    if (paths.recipes.empty() || paths.output.empty() || paths.fontFile.empty()) {
        usage();
        return 2;
    }
    // The generator reports problems by throwing; this turns them into one line on stderr.
    try {
        int written = contentgen::AudioContentGenerator(paths).run();
        std::printf("contentgen_audio: %d file(s) written\n", written);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen_audio: %s\n", e.what());
        return 1;
    }
    return 0;
}
