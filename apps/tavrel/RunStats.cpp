/*
 * Collects the figures of the texture cache and the decoded picture cache into one JSON object and
 * writes it to a file. The values are those at the moment of the call.
 */
#include "RunStats.h"

#include "JsonText.h"
#include "OutputFile.h"

#include "engine/render/DecodedPictureCache.h"
#include "engine/render/TextureCache.h"

namespace tavrel {

namespace {

// A JSON number is a double here, exact up to 2^53.
picojson::value count(uint64_t value) { return picojson::value(static_cast<double>(value)); }

}  // namespace

std::string RunStats::collect() {
    const engine::TextureCache* textures = engine::TextureCache::getInstance();
    const engine::DecodedPictureCache::Counts cache = engine::DecodedPictureCache::getInstance()->getCounts();
    picojson::object stats;
    stats["resident_texture_bytes"] = count(textures->getResidentBytes());
    stats["peak_resident_texture_bytes"] = count(textures->getPeakResidentBytes());
    stats["texture_budget_bytes"] = count(textures->getResidentBudget());
    stats["textures"] = count(textures->getTextureCount());
    stats["textures_made"] = count(textures->getTexturesMade());
    stats["picture_cache_hits"] = count(cache.hits);
    stats["picture_cache_misses"] = count(cache.misses);
    stats["picture_cache_discarded"] = count(cache.discarded);
    stats["picture_cache_write_failures"] = count(cache.writeFailures);
    stats["picture_cache_pruned"] = count(cache.pruned);
    stats["picture_cache_expired"] = count(cache.expired);
    stats["picture_cache_bytes"] = count(cache.bytes);
    return toJsonText(picojson::value(stats));
}

bool RunStats::write(const std::string& file) {
    OutputFile out(file);
    // A file that could not be opened makes write() return false, so one test covers opening,
    // writing and closing. out keeps the first reason for the report.
    if (out.write(collect()) && out.close()) return true;
    out.report("the stats file");
    return false;
}

}  // namespace tavrel
