/*
 * Turns recipes into loose PNG files and packed atlases, redoing only what the cache reports as
 * stale. A run loads and checks the recipes, works out stale files and atlases, draws in parallel,
 * packs the stale atlases and saves the cache last. Recipes, hashes, stale flags and canvases
 * share one index, which ties the steps together. Drawing must finish before packing starts,
 * because the atlases reuse the drawn canvases.
 */
#include "Generator.h"

#include "AnswerList.h"
#include "AtlasPacker.h"
#include "BuildCache.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace contentgen {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The generator's own code is part of every recipe: a new painter must redraw.
std::string generatorStamp() {
    static const std::string stamp = hexHash(fnv1a(readFile("/proc/self/exe")));
    return stamp;
}

// Covers the program, the picture size and the recipe source. Anything else that influenced a
// picture would have to be added here, or a change to it would not cause a redraw.
std::string recipeHash(const ImageRecipe& r) {
    return hexHash(
        fnv1a(generatorStamp() + "\n" + std::to_string(r.width) + "x" + std::to_string(r.height) + "\n" + r.source));
}

std::string atlasTextureName(const std::string& atlas) { return fs::path(atlas).stem().string() + ".png"; }

}  // namespace

void parallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& fn) {
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    // There are never more threads than items: 3 items with 8 jobs start 3 threads. With no items
    // one thread starts and ends at once.
    jobs = static_cast<unsigned>(std::min<size_t>(jobs, std::max<size_t>(count, 1)));
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    std::exception_ptr failure;
    std::mutex failureMutex;
    for (unsigned t = 0; t < jobs; ++t) {
        workers.emplace_back([&] {
            // The atomic counter gives each index to exactly one thread, in no fixed order of
            // completion.
            for (size_t i = next++; i < count; i = next++) {
                try {
                    fn(i);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex);
                    // Only the first exception is kept. The loop goes on, so the remaining items
                    // still run before the caller sees the failure.
                    if (!failure) failure = std::current_exception();
                }
            }
        });
    }
    // The threads use this function's locals by reference, so all must have ended before it
    // returns or throws.
    for (auto& w : workers) w.join();
    if (failure) std::rethrow_exception(failure);
}

void writeIfChanged(const std::string& path, const std::string& bytes) {
    // The size comparison avoids reading a file that must differ anyway. An equal file keeps its
    // modification time.
    if (fs::exists(path) && fs::file_size(path) == bytes.size() && readFile(path) == bytes) return;
    fs::create_directories(fs::path(path).parent_path());
    // Writing beside the target and renaming keeps a half-written file from appearing under the
    // final name. Two threads must not write the same path at once, as they would share this
    // temporary file.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    fs::rename(tmp, path);
}

Generator::Generator(GeneratorOptions options) : options_(std::move(options)) {}

std::string Generator::outPath(const std::string& relative) const {
    return (fs::path(options_.outputDir) / relative).string();
}

std::vector<ImageRecipe> Generator::loadRecipes() const {
    std::vector<ImageRecipe> recipes = readRecipes(options_.recipesFile);
    for (auto& r : AnswerList::read(options_.answerListFile).pictureRecipes()) recipes.push_back(std::move(r));
    // Checked after both sources are joined, so a clash between a listed recipe and an answer
    // picture is found too.
    checkRecipes(recipes);
    return recipes;
}

void Generator::checkRecipes(const std::vector<ImageRecipe>& recipes) const {
    std::set<std::string> files;
    std::set<std::pair<std::string, std::string>> frames;
    for (const auto& r : recipes) {
        if (!PainterRegistry::instance().find(r.painter))
            throw std::runtime_error(options_.recipesFile + ":" + std::to_string(r.line) + ": unknown painter '" +
                                     r.painter + "'");
        if (!files.insert(r.filePath()).second) throw std::runtime_error("two recipes for " + r.filePath());
        // Frame names must be unique within an atlas because writeAtlas looks canvases up by name;
        // different atlases may reuse a name.
        if (!r.atlas.empty() && !frames.insert({r.atlas, r.name}).second)
            throw std::runtime_error("two frames " + r.name + " in " + r.atlas);
    }
}

std::unique_ptr<Canvas> Generator::render(const ImageRecipe& recipe) {
    auto canvas = std::make_unique<Canvas>(recipe.width, recipe.height);
    PainterFn paint = PainterRegistry::instance().find(recipe.painter);
    // Without a matching painter the canvas stays transparent; loadRecipes has already rejected
    // such recipes.
    if (paint) paint(*canvas, recipe.params);
    return canvas;
}

void Generator::writeAtlas(const std::string& atlas, const std::vector<const ImageRecipe*>& members,
                           const std::vector<std::unique_ptr<Canvas>>& canvases,
                           const std::vector<ImageRecipe>& all) const {
    std::vector<PackedFrame> frames;
    std::map<std::string, Canvas*> byName;
    for (const ImageRecipe* r : members) {
        frames.push_back({r->name, r->width, r->height, 0, 0});
        // The pointer's distance from the start of all is the recipe's index, so members must
        // point into that very vector and canvases must be parallel to it.
        byName[r->name] = canvases[static_cast<size_t>(r - all.data())].get();
    }
    int w = 0, h = 0;
    if (!AtlasPacker().pack(frames, w, h))
        throw std::runtime_error("atlas " + atlas + " does not fit into 4096 x 4096");
    Canvas sheet(w, h);
    // Looking up by name works whatever order the packer leaves the frames in.
    for (const auto& f : frames) sheet.blit(*byName[f.name], f.x, f.y);
    std::string folder = fs::path(atlas).parent_path().string();
    std::string texture = atlasTextureName(atlas);
    auto png = sheet.pngBytes();
    writeIfChanged(outPath(folder + "/" + texture), std::string(png.begin(), png.end()));
    writeIfChanged(outPath(atlas), AtlasPacker::plist(frames, texture, w, h));
}

int Generator::run() {
    std::vector<ImageRecipe> recipes = loadRecipes();
    fs::create_directories(options_.outputDir);
    BuildCache cache(outPath(".contentgen-cache"));

    std::vector<std::string> hashes;
    std::vector<bool> fileStale;
    std::map<std::string, std::vector<const ImageRecipe*>> atlases;
    for (const auto& r : recipes) {
        hashes.push_back(recipeHash(r));
        fileStale.push_back(!cache.upToDate(r.filePath(), hashes.back(), outPath(r.filePath())));
        // These pointers refer to elements of recipes, which must not grow or be reordered from
        // here on.
        if (!r.atlas.empty()) atlases[r.atlas].push_back(&r);
    }
    std::map<std::string, std::string> atlasHashes;
    std::set<std::string> staleAtlases;
    for (auto& [atlas, members] : atlases) {
        // Sorting by name makes the atlas hash independent of the order in which the recipes are
        // listed.
        std::sort(members.begin(), members.end(),
                  [](const ImageRecipe* a, const ImageRecipe* b) { return a->name < b->name; });
        std::string joined;
        for (const ImageRecipe* m : members) joined += hashes[static_cast<size_t>(m - recipes.data())];
        atlasHashes[atlas] = hexHash(fnv1a(joined));
        std::string texture = fs::path(atlas).parent_path().string() + "/" + atlasTextureName(atlas);
        // The cache entry stands for the property list only, so the texture's existence is checked
        // separately.
        if (!cache.upToDate(atlas, atlasHashes[atlas], outPath(atlas)) || !fs::exists(outPath(texture)))
            staleAtlases.insert(atlas);
    }

    std::vector<std::unique_ptr<Canvas>> canvases(recipes.size());
    std::atomic<int> drawn{0};
    parallelFor(recipes.size(), options_.jobs, [&](size_t i) {
        const ImageRecipe& r = recipes[i];
        // A stale atlas needs all its pictures, even those whose loose files are current. If one
        // of 30 frames changes, 30 are drawn but only one loose file is written.
        bool forAtlas = !r.atlas.empty() && staleAtlases.count(r.atlas);
        if (!fileStale[i] && !forAtlas) return;
        // Each task fills only its own slot, so no lock is needed.
        canvases[i] = render(r);
        ++drawn;
        if (fileStale[i]) {
            auto png = canvases[i]->pngBytes();
            writeIfChanged(outPath(r.filePath()), std::string(png.begin(), png.end()));
        }
    });

    std::vector<std::string> staleList(staleAtlases.begin(), staleAtlases.end());
    parallelFor(staleList.size(), options_.jobs,
                [&](size_t i) { writeAtlas(staleList[i], atlases[staleList[i]], canvases, recipes); });

    writeIfChanged(outPath("ui_escape/common/answerList.plist"), readFile(options_.answerListFile));
    // Recording comes after all the writing. An exception before this point leaves the old cache
    // file in place, so the next run tries the stale outputs again.
    for (size_t i = 0; i < recipes.size(); ++i) cache.record(recipes[i].filePath(), hashes[i]);
    for (const auto& [atlas, hash] : atlasHashes) cache.record(atlas, hash);
    cache.save();
    return drawn;
}

}  // namespace contentgen
