// contentgen: draws every picture and atlas of the game into a resource folder.
//
//   contentgen --recipes FILE --answers FILE --out DIR [--jobs N]
//   contentgen --recipes FILE --answers FILE --contact-sheet DIR [--jobs N]

#include "ContactSheet.h"
#include "Generator.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: contentgen --recipes FILE --answers FILE "
                 "(--out DIR | --contact-sheet DIR) [--jobs N]\n");
    // Status 2 marks a bad command line, 1 a run that threw, and 0 success.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    contentgen::GeneratorOptions options;
    std::string sheetDir;
    // Arguments are taken as flag and value pairs. A repeated flag replaces its earlier value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--recipes")
            options.recipesFile = value;
        else if (flag == "--answers")
            options.answerListFile = value;
        else if (flag == "--out")
            options.outputDir = value;
        else if (flag == "--contact-sheet")
            sheetDir = value;
        else if (flag == "--jobs")
            options.jobs = static_cast<unsigned>(std::stoul(value));
        else
            return usage();
    }
    // argc includes the program name, so complete pairs make it odd. With "--recipes r --answers"
    // argc is 4: the loop stops before the lone flag, and the even count rejects it here.
    // Comparing the two empty() results rejects both directories given as well as neither.
    if (argc % 2 == 0 || options.recipesFile.empty() || options.answerListFile.empty() ||
        (options.outputDir.empty() == sheetDir.empty()))
        return usage();
    try {
        auto start = std::chrono::steady_clock::now();
        contentgen::Generator generator(options);
        if (!sheetDir.empty()) {
            // This mode only loads the recipes and passes them on; run() is not called, so the
            // output directory may stay empty.
            int pages = contentgen::ContactSheet::write(generator.loadRecipes(), sheetDir, options.jobs);
            std::printf("contentgen: %d contact-sheet pages in %s\n", pages, sheetDir.c_str());
            return 0;
        }
        // The count covers pictures drawn in this run, so 0 is a normal result when the outputs
        // are up to date.
        int drawn = generator.run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("contentgen: %d pictures drawn in %.1f s\n", drawn, seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
}
