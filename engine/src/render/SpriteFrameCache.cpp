/*
 * Turns atlas dictionaries into named sprite frames and keeps them for lookup by name. A plist
 * name is resolved to a full path, parseAtlas checks and converts its dictionary, the texture
 * comes from the caller or from TextureCache, and the frames that fit that texture go into
 * _frames. The cache holds one reference to each stored frame, and the full paths in _loadedFiles
 * keep an atlas from being added twice. A bad frame is skipped and counted, while a bad dictionary
 * or a missing texture drops the whole atlas.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

SpriteFrameCache* sharedFrameCache = nullptr;

// The numbers of a "{{x,y},{w,h}}", "{x,y}" or "{w,h}" string, in order; false when a
// piece is not a number or the count differs from `expected`.
bool parseNumbers(const std::string& text, float* out, int expected) {
    int count = 0;
    std::string piece;
    // Ends the current piece. Empty pieces are ignored, so the run "},{" acts as one separator:
    // "{{2,4},{30,50}}" gives 2, 4, 30, 50. The count is checked before the write, which keeps a
    // fifth number from running past a four-element array.
    auto flush = [&]() {
        if (piece.empty()) return true;
        if (count == expected) return false;
        char* end = nullptr;
        const float value = std::strtof(piece.c_str(), &end);
        // strtof stops at the first character it cannot use, so "12px" leaves end short of the
        // piece and is refused. It also accepts "inf" and "nan", hence the finite check.
        if (end != piece.c_str() + piece.size() || !std::isfinite(value)) return false;
        out[count++] = value;
        piece.clear();
        return true;
    };
    for (char c : text) {
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            if (!flush()) return false;
        } else {
            piece += c;
        }
    }
    // The last flush takes a number that no separator follows, as in "3,4".
    return flush() && count == expected;
}

bool readRect(const ValueMap& frame, const char* key, Rect& out) {
    const auto it = frame.find(key);
    float v[4];
    if (it == frame.end() || !parseNumbers(it->second.asString(), v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// Writes both outputs or neither, so a caller can fall back to a default after a failure without
// clearing half a pair.
bool readPair(const ValueMap& frame, const char* key, float& a, float& b) {
    const auto it = frame.find(key);
    float v[2];
    if (it == frame.end() || !parseNumbers(it->second.asString(), v, 2)) return false;
    a = v[0];
    b = v[1];
    return true;
}

float readFloat(const ValueMap& frame, const char* key) {
    const auto it = frame.find(key);
    return it == frame.end() ? 0.0f : it->second.asFloat();
}

bool readBool(const ValueMap& frame, const char* key) {
    const auto it = frame.find(key);
    return it != frame.end() && it->second.asBool();
}

// Why a frame read from the file cannot be drawn, or null when it can.
const char* checkFrame(const SpriteFrameCache::AtlasFrame& f) {
    // Comes before the range tests because every comparison with NaN is false, so a NaN would pass
    // them all.
    for (float v : {f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height, f.offset.x, f.offset.y,
                    f.originalSize.width, f.originalSize.height}) {
        if (!std::isfinite(v)) return "a number is not finite";
    }
    if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.originalSize.width < 0 || f.originalSize.height < 0)
        return "a negative size";
    // A trimmed frame sits inside its original picture; beyond that the offset is nonsense.
    if (std::abs(f.offset.x) > f.originalSize.width + f.rect.size.width ||
        std::abs(f.offset.y) > f.originalSize.height + f.rect.size.height)
        return "an offset outside its picture";
    return nullptr;
}

// Fills one frame from the keys its format uses and returns the reason it is unusable, or null. In
// formats 1 to 3 the rectangle is required, while an offset that is missing or malformed becomes
// zero and such an original size becomes the size of the rectangle.
const char* parseFrame(const ValueMap& frame, int format, SpriteFrameCache::AtlasFrame& out) {
    constexpr const char* kMalformed = "a missing or malformed rectangle";
    if (format == 0) {
        // Format 0 stores plain numbers under separate keys, and a missing key counts as 0. When
        // both original sizes are 0, the rectangle's own size stands in.
        out.rect =
            Rect(readFloat(frame, "x"), readFloat(frame, "y"), readFloat(frame, "width"), readFloat(frame, "height"));
        out.offset = Vec2(readFloat(frame, "offsetX"), readFloat(frame, "offsetY"));
        out.originalSize =
            Size(std::abs(readFloat(frame, "originalWidth")), std::abs(readFloat(frame, "originalHeight")));
        if (out.originalSize.width == 0 && out.originalSize.height == 0) out.originalSize = out.rect.size;
        return checkFrame(out);
    }
    if (format == 1 || format == 2) {
        // Format 1 ignores a "rotated" key even if one is present.
        out.rotated = format == 2 && readBool(frame, "rotated");
        if (!readRect(frame, "frame", out.rect)) return kMalformed;
        if (!readPair(frame, "offset", out.offset.x, out.offset.y)) out.offset = Vec2();
        if (!readPair(frame, "sourceSize", out.originalSize.width, out.originalSize.height))
            out.originalSize = out.rect.size;
        return checkFrame(out);
    }
    if (format == 3) {
        out.rotated = readBool(frame, "textureRotated");
        Size size;
        if (!readRect(frame, "textureRect", out.rect)) return kMalformed;
        // A readable "spriteSize" overrides the size in "textureRect", so it must be applied
        // before the original size falls back to the rectangle's size below.
        if (readPair(frame, "spriteSize", size.width, size.height)) out.rect.size = size;
        if (!readPair(frame, "spriteOffset", out.offset.x, out.offset.y)) out.offset = Vec2();
        if (!readPair(frame, "spriteSourceSize", out.originalSize.width, out.originalSize.height))
            out.originalSize = out.rect.size;
        return checkFrame(out);
    }
    return "an unknown format";
}

// Rotated frames lie on their side in the texture.
bool fitsTexture(const SpriteFrameCache::AtlasFrame& f, const Texture2D& texture) {
    // The rectangle keeps the upright size, so the sides are swapped for the test. A rotated 30 by
    // 50 frame at x 980 reaches 1030 and does not fit a texture 1024 wide, though upright it would
    // end at 1010.
    const float wide = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float high = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.origin.x >= 0 && f.rect.origin.y >= 0 &&
           f.rect.origin.x + wide <= static_cast<float>(texture.getPixelsWide()) &&
           f.rect.origin.y + high <= static_cast<float>(texture.getPixelsHigh());
}

std::string withPngExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "a.b/hero" becomes "a.b/hero.png", while
    // "ui/hero.plist" becomes "ui/hero.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!sharedFrameCache) sharedFrameCache = new SpriteFrameCache();
    return sharedFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    delete sharedFrameCache;
    // Cleared so that the next getInstance builds a new, empty cache instead of returning a
    // dangling pointer.
    sharedFrameCache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

// Needs neither a texture nor the cache's tables, so addSpriteFramesWithFiles can run it early
// just to learn texture names. False means the dictionary as a whole is unusable; bad single
// frames still give true and are counted in out.
bool SpriteFrameCache::parseAtlas(const ValueMap& plist, Atlas& out, std::string& error) {
    out = Atlas();
    const auto framesIt = plist.find("frames");
    if (framesIt == plist.end() || framesIt->second.getType() != Value::Type::MAP) {
        error = "no frames dictionary";
        return false;
    }
    // An atlas without metadata, or without a format in it, is read as format 0.
    int format = 0;
    const auto metaIt = plist.find("metadata");
    if (metaIt != plist.end()) {
        const ValueMap& meta = metaIt->second.asValueMap();
        const auto formatIt = meta.find("format");
        format = formatIt == meta.end() ? 0 : formatIt->second.asInt();
        // The first of the two keys with a non-empty value wins, so "realTextureFileName" takes
        // precedence.
        for (const char* key : {"realTextureFileName", "textureFileName"}) {
            const auto it = meta.find(key);
            if (it != meta.end() && !it->second.asString().empty()) {
                out.textureFile = it->second.asString();
                break;
            }
        }
    }
    if (format < 0 || format > 3) {
        error = "unknown atlas format " + std::to_string(format);
        return false;
    }
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        AtlasFrame frame;
        frame.name = name;
        const char* fault =
            value.getType() == Value::Type::MAP ? parseFrame(value.asValueMap(), format, frame) : "not a dictionary";
        if (!fault) {
            out.frames.push_back(std::move(frame));
            continue;
        }
        // Only the first fault is kept as text, so an atlas with many bad frames leads to one log
        // line with a total and an example.
        if (out.skippedFrames++ == 0) out.firstSkipped = "\"" + name + "\": " + fault;
    }
    return true;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    addFramesFromFile(plist, nullptr, textureFile);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    addFramesFromFile(plist, texture, "");
}

// The caller's texture name goes before the one in the atlas, and either is resolved relative to
// the plist. With neither, the texture is expected beside the plist under the same name with a
// .png extension.
std::string SpriteFrameCache::texturePathOf(const Atlas& atlas, const std::string& fullPlistPath,
                                            const std::string& textureFile) {
    const std::string name = !textureFile.empty() ? textureFile : atlas.textureFile;
    return name.empty() ? withPngExtension(fullPlistPath)
                        : FileUtils::getInstance()->fullPathFromRelativeFile(name, fullPlistPath);
}

// Works in two passes so that TextureCache gets all the texture paths in one call and can decode
// pictures side by side. The second pass then adds the frames in the order given, finding the
// textures already cached.
void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists) {
    FileUtils* files = FileUtils::getInstance();
    std::vector<std::pair<std::string, ValueMap>> read;  // full path, dictionary
    std::vector<std::string> textures;
    for (const std::string& plist : plists) {
        const std::string fullPath = files->fullPathForFilename(plist);
        if (fullPath.empty() || _loadedFiles.count(fullPath)) {
            // An entry is pushed even when there is nothing to read, because the second pass pairs
            // read[i] with plists[i]. For an atlas already loaded, addFrames returns at once.
            read.emplace_back(fullPath, ValueMap());
            continue;
        }
        read.emplace_back(fullPath, files->getValueMapFromFile(fullPath));
        Atlas atlas;
        // The error is dropped here because addFrames parses the same dictionary again and logs
        // it.
        std::string ignored;
        if (!read.back().second.empty() && parseAtlas(read.back().second, atlas, ignored)) {
            const std::string texturePath = texturePathOf(atlas, fullPath, "");
            if (!texturePath.empty()) textures.push_back(texturePath);
        }
    }
    TextureCache::getInstance()->addImages(textures);
    for (std::size_t i = 0; i < plists.size(); ++i) {
        if (read[i].first.empty())
            log("atlas: no file \"%s\"", plists[i].c_str());
        else
            addFrames(plists[i], read[i].second, read[i].first, nullptr, "");
    }
}

void SpriteFrameCache::addFramesFromFile(const std::string& plist, Texture2D* texture, const std::string& textureFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("atlas: no file \"%s\"", plist.c_str());
        return;
    }
    addFrames(plist, files->getValueMapFromFile(fullPath), fullPath, texture, textureFile);
}

// Both loading routes end here. A texture passed in is used as it is, and the names in textureFile
// and the atlas are then not consulted.
void SpriteFrameCache::addFrames(const std::string& plist, const ValueMap& dictionary, const std::string& fullPlistPath,
                                 Texture2D* texture, const std::string& textureFile) {
    // An empty result means FileUtils has already said why the file is unreadable.
    if (_loadedFiles.count(fullPlistPath) || dictionary.empty()) return;
    Atlas atlas;
    std::string error;
    if (!parseAtlas(dictionary, atlas, error)) {
        log("atlas: \"%s\" is not an atlas: %s", plist.c_str(), error.c_str());
        return;
    }
    if (!texture) {
        const std::string name = !textureFile.empty() ? textureFile : atlas.textureFile;
        const std::string texturePath = texturePathOf(atlas, fullPlistPath, textureFile);
        texture = texturePath.empty() ? nullptr : TextureCache::getInstance()->addImage(texturePath);
        if (!texture) {
            log("atlas: \"%s\" has no loadable texture \"%s\"", plist.c_str(),
                name.empty() ? withPngExtension(fullPlistPath).c_str() : name.c_str());
            return;
        }
    }
    for (const AtlasFrame& f : atlas.frames) {
        // Checked only now because parseAtlas has no texture to measure against. These frames join
        // the same count as those skipped in parsing, so one message covers both.
        if (!fitsTexture(f, *texture)) {
            if (atlas.skippedFrames++ == 0) atlas.firstSkipped = "\"" + f.name + "\": outside its texture";
            continue;
        }
        // The new frame retains the texture, so TextureCache::removeUnusedTextures leaves it alone
        // while a frame still uses it.
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, f.rect, f.rotated, f.offset, f.originalSize);
        if (frame) addSpriteFrame(frame, f.name);
    }
    if (atlas.skippedFrames > 0)
        log("atlas: \"%s\": %d malformed frames left out (first %s)", plist.c_str(), atlas.skippedFrames,
            atlas.firstSkipped.c_str());
    // Recorded last, so an atlas that failed to parse or had no texture is not taken for a loaded
    // one.
    _loadedFiles.insert(fullPlistPath);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // The set holds full paths, so the name is resolved the same way as when loading.
    return _loadedFiles.count(FileUtils::getInstance()->fullPathForFilename(plist)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before any old frame is released, so storing the same frame again under its name
    // cannot destroy it.
    frame->retain();
    frame->setName(name);
    auto [it, inserted] = _frames.try_emplace(name, frame);
    // try_emplace leaves an existing entry untouched; the later frame then replaces it and the
    // cache gives up its reference to the earlier one.
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = _frames.find(name);
    if (it != _frames.end()) return it->second;
    // insert reports true only for a new name, so a lookup repeated on every frame logs once until
    // removeSpriteFrames clears the set. The pointer returned on success is not retained for the
    // caller.
    if (_reportedMissing.insert(name).second) log("atlas: no sprite frame \"%s\"", name.c_str());
    return nullptr;
}

// Leaves _loadedFiles alone, so adding the same plist again does not bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto it = _frames.find(name);
    if (it == _frames.end()) return;
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& [name, frame] : _frames) frame->release();
    _frames.clear();
    // Forgotten together with the frames, or the atlases could not be loaded again.
    _loadedFiles.clear();
    _reportedMissing.clear();
}

}  // namespace engine
