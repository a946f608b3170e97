/*
 * Brings the generated files of a build folder up to date and counts what it wrote. Sounds, fonts
 * and textures follow one pattern: hash what an output is made from, ask a BuildCache whether that
 * hash and the file still stand, build what is stale, then record the hash and save the cache. The
 * three steps keep separate cache files in the output folder, so none disturbs another's records.
 * The TTF has no cache entry and is compared byte for byte instead. A failed step throws before
 * its cache is saved.
 */
#include "AudioContentGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "BitmapFontBuilder.h"
#include "BuildCache.h"
#include "Mp3Encoder.h"
#include "ParticleTextureBuilder.h"
#include "SoundRecipe.h"
#include "SoundRenderer.h"

namespace contentgen {
namespace {

namespace fs = std::filesystem;

// Bump when a change to the generator changes its output, so cached files are redone.
constexpr const char* kGeneratorVersion = "audio-content-3";
// The copy goes by this name whatever the source font file is called.
constexpr const char* kTtfName = "fonts/FOT-KurokaneStd-EB.ttf";
constexpr const char* kFontRecipe = "bitmap_fonts.json";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes to a sibling ".tmp" file and renames it over the target, so a run interrupted while
// writing leaves an earlier file at the path as it was.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream, which flushes its buffer, before the rename below.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    fs::rename(tmp, path);
}

// The version's hash seeds the recipe's hash, so bumping the version changes the result for an
// unchanged recipe.
std::string recipeHash(const std::string& recipe) { return hexHash(fnv1a(recipe, fnv1a(kGeneratorVersion))); }

// Directory iteration has no set order, hence the sort. The font recipe shares the folder but has
// another format, so it is left out here.
std::vector<fs::path> soundRecipes(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& p = entry.path();
        if (p.extension() == ".json" && p.filename() != kFontRecipe) files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    return files;
}

SoundRecipe readSoundRecipe(const fs::path& file, const std::string& text) {
    try {
        return SoundRecipe::fromJson(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

void encodeSound(const SoundRecipe& recipe, const fs::path& path) {
    std::vector<int16_t> samples = SoundRenderer::render(recipe);
    std::vector<uint8_t> mp3 = Mp3Encoder::encode(samples, recipe.sampleRate, recipe.bitrateKbps);
    writeFile(path, std::string(mp3.begin(), mp3.end()));
}

}  // namespace

// The operands of + may be evaluated in any order, so no step may rely on another having run
// before it.
int AudioContentGenerator::run() {
    fs::create_directories(paths_.output);
    return buildSounds() + buildFonts() + buildTextures() + copyTtf();
}

int AudioContentGenerator::buildSounds() {
    BuildCache cache((fs::path(paths_.output) / ".contentgen-audio-sounds").string());
    struct Job {
        SoundRecipe recipe;
        std::string hash;
        fs::path path;
    };
    std::vector<Job> pending;
    for (const fs::path& file : soundRecipes(paths_.recipes)) {
        std::string text = readFile(file);
        SoundRecipe recipe = readSoundRecipe(file, text);
        std::string hash = recipeHash(text);
        fs::path path = fs::path(paths_.output) / recipe.output;
        if (!cache.upToDate(recipe.output, hash, path.string())) pending.push_back({std::move(recipe), hash, path});
    }

    // Sounds are independent of each other, so they are rendered and encoded side by side.
    std::vector<std::future<void>> jobs;
    // The tasks hold references into pending, so it must not change while they run. It is declared
    // before jobs, and futures from std::async wait in their destructors, so it outlives the tasks
    // even when an exception leaves early.
    for (const Job& job : pending)
        jobs.push_back(std::async(std::launch::async, [&job] { encodeSound(job.recipe, job.path); }));
    // get() rethrows a task's exception, so after a failure no sound of this run is recorded.
    for (auto& job : jobs) job.get();
    for (const Job& job : pending) cache.record(job.recipe.output, job.hash);
    cache.save();
    return static_cast<int>(pending.size());
}

int AudioContentGenerator::buildFonts() {
    fs::path recipeFile = fs::path(paths_.recipes) / kFontRecipe;
    std::string text = readFile(recipeFile);
    picojson::value doc;
    std::string error = picojson::parse(doc, text);
    if (!error.empty() || !doc.is<picojson::object>() || !doc.get("fonts").is<picojson::array>())
        throw std::runtime_error(recipeFile.string() + ": needs an object with a \"fonts\" array");

    BuildCache cache((fs::path(paths_.output) / ".contentgen-audio-fonts").string());
    std::string fontHash = hexHash(fnv1a(readFile(paths_.fontFile)));
    int written = 0;
    for (const auto& entry : doc.get("fonts").get<picojson::array>()) {
        if (!entry.is<picojson::object>() || !entry.get("output").is<std::string>())
            throw std::runtime_error(recipeFile.string() + ": every font needs an \"output\"");
        std::string output = entry.get("output").get<std::string>();
        // Hashes the parsed entry, not the file text, so new spacing or an edit to another font
        // does not redo this one. The font file's hash is mixed in because new glyph shapes change
        // the output too.
        std::string hash = recipeHash(entry.serialize() + fontHash);
        std::string path = (fs::path(paths_.output) / output).string();
        if (cache.upToDate(output, hash, path)) continue;
        try {
            BitmapFontBuilder::build(paths_.fontFile, BitmapFontBuilder::styleFromJson(entry.get<picojson::object>()),
                                     path);
        } catch (const std::exception& e) {
            throw std::runtime_error(recipeFile.string() + " (" + output + "): " + e.what());
        }
        cache.record(output, hash);
        ++written;
    }
    cache.save();
    return written;
}

int AudioContentGenerator::buildTextures() {
    BuildCache cache((fs::path(paths_.output) / ".contentgen-audio-textures").string());
    int written = 0;
    for (const std::string& name : ParticleTextureBuilder::names()) {
        std::string output = "particle/" + name;
        std::string path = (fs::path(paths_.output) / output).string();
        // A texture has no recipe text: its hash covers just the name and the version, so a change
        // to the drawing code needs a version bump to show.
        std::string hash = recipeHash(name);
        if (cache.upToDate(output, hash, path)) continue;
        ParticleTextureBuilder::build(name, path);
        cache.record(output, hash);
        ++written;
    }
    cache.save();
    return written;
}

int AudioContentGenerator::copyTtf() {
    fs::path target = fs::path(paths_.output) / kTtfName;
    std::string font = readFile(paths_.fontFile);
    // The size check comes first, so a target of another length is not read.
    if (fs::exists(target) && fs::file_size(target) == font.size() && readFile(target) == font) return 0;
    writeFile(target, font);
    return 1;
}

}  // namespace contentgen
