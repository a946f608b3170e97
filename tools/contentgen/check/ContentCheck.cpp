// contentcheck: fails, naming each missing name, when the game could ask for a file or
// frame that the resource folder does not provide.
//
//   contentcheck --manifest FILE --resources DIR [--warn-kinds k1,k2]
//
// Names of a --warn-kinds kind are reported but do not fail the run.

#include "ContentIndex.h"
#include "Manifest.h"

#include <cstdio>
#include <exception>
#include <set>
#include <sstream>
#include <string>

namespace {

// An empty string gives an empty set, so every missing name is fatal by default. Items are not
// trimmed: "font, data" yields " data", which matches no kind.
std::set<std::string> splitKinds(const std::string& csv) {
    std::set<std::string> out;
    std::stringstream ss(csv);
    std::string k;
    while (std::getline(ss, k, ',')) out.insert(k);
    return out;
}

}  // namespace

// Exits with 0 when nothing fatal is missing, 1 when something is or when reading throws, and 2
// when a required option is absent.
int main(int argc, char** argv) {
    std::string manifestPath, resources, warn;
    // Arguments are taken in pairs, flag then value. An unknown flag is skipped together with its
    // value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--manifest")
            manifestPath = argv[i + 1];
        else if (flag == "--resources")
            resources = argv[i + 1];
        else if (flag == "--warn-kinds")
            warn = argv[i + 1];
    }
    if (manifestPath.empty() || resources.empty()) {
        std::fprintf(stderr, "usage: contentcheck --manifest FILE --resources DIR [--warn-kinds k,...]\n");
        return 2;
    }
    try {
        auto manifest = contentcheck::Manifest::read(manifestPath);
        contentcheck::ContentIndex index(resources, manifest.searchPaths);
        int missing = 0;
        // Atlases must be loaded before the entries are checked, because frames are only found in
        // loaded ones. A failed atlas counts as missing whatever the warn kinds say, and frames
        // that name it are then reported too.
        for (const auto& atlas : manifest.atlases) {
            std::string error = index.loadAtlas(atlas);
            if (!error.empty()) {
                std::printf("missing: %s\n", error.c_str());
                ++missing;
            }
        }
        std::set<std::string> warnOnly = splitKinds(warn);
        int warned = 0;
        for (const auto& entry : manifest.entries) {
            if (index.provides(entry)) continue;
            bool fatal = !warnOnly.count(entry.kind);
            std::printf("%s: %s %s%s\n", fatal ? "missing" : "warning, missing", entry.kind.c_str(), entry.name.c_str(),
                        entry.atlas.empty() ? "" : (" in " + entry.atlas).c_str());
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // lands in the variable. Only the first one decides the exit code.
            ++(fatal ? missing : warned);
        }
        std::printf("contentcheck: %zu names checked, %d missing", manifest.entries.size(), missing);
        if (warned) std::printf(", %d more missing of kinds %s", warned, warn.c_str());
        std::printf("\n");
        return missing == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contentcheck: %s\n", e.what());
        return 1;
    }
}
