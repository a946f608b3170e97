#pragma once
// The shared texture store: image files (resolved through FileUtils) and images made in
// memory become Texture2D objects once, keyed by full path or by the caller's key.
// Loading needs a render backend, which the platform installs at start-up; a missing or
// undecodable file logs one line and yields nullptr.
//
// A PNG file becomes a texture at once, sized from its header, while its pixels are decoded
// when something first needs them (a draw, a screenshot): on the asking thread, or ahead of
// need on worker threads when decoding ahead is on (a window, where idle cores are there to
// use). Such a texture lets its backend object go when the textures in memory pass their
// budget and it was not drawn in the current frame, and decodes again on need (through the
// decoded-picture cache on disk, DecodedPictureCache). A PNG that fails to decode that late
// logs the same one line and draws nothing.

#include "engine/render/RenderBackend.h"

#include <cstdint>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class ImageBudget;
class Texture2D;
class PictureQueue;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every cached texture and the backend link (tests and shutdown).
    static void destroyInstance();

    // The backend that decodes and holds texture pixels; nullptr detaches it, after which
    // textures still alive simply stop owning backend objects.
    void setBackend(backend::RenderBackend* backend);
    backend::RenderBackend* getBackend() const;

    // A file by name (search paths apply) or full path. A name that failed once fails
    // again quietly (games ask for the same missing picture every frame).
    Texture2D* addImage(const std::string& filename);
    // Several files at once, as addImage one after another would make them, in the same
    // order and with the same results; the files are decoded in parallel on a few threads
    // of the cache's own, while the textures are made here, in order.
    std::vector<Texture2D*> addImages(const std::vector<std::string>& filenames);
    // An encoded image file already in memory, cached under `key`.
    Texture2D* addImageFromData(const std::vector<uint8_t>& encoded, const std::string& key);
    // Raw RGBA pixels, cached under `key` (replacing an earlier texture of that key).
    Texture2D* addImage(const backend::Image& image, const std::string& key);
    // A texture made from pixels that nobody else should find (label text); not cached.
    Texture2D* createUncachedTexture(const backend::Image& image);

    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Forgets textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return _textures.size(); }

    // Decoded pictures (files and encoded data, not pixels handed in) take at most this many
    // bytes together, 1 GiB unless set; a picture that would pass it is refused with one
    // line. Each texture gives its share back when it goes.
    void setImageBudget(uint64_t bytes);
    uint64_t getImageBytesInUse() const;

    // Whether pictures are decoded on worker threads before anything needs them, those of
    // single images (the screen being built) ahead of atlases. Off by default.
    void setDecodeAhead(bool decodeAhead) { _decodeAhead = decodeAhead; }
    // Bytes of texture pixels the backend may hold before textures that can be made again
    // are let go, least recently drawn first (textures of the frame being drawn never are).
    void setResidentBudget(std::size_t bytes) { _residentBudget = bytes; }
    std::size_t getResidentBudget() const { return _residentBudget; }
    // Bytes of pixels held by the backend for textures now, and the most there ever were.
    std::size_t getResidentBytes() const { return _link->residentBytes; }
    std::size_t getPeakResidentBytes() const { return _link->peakResidentBytes; }
    // Backend textures made so far, those made again after the budget let them go included.
    std::size_t getTexturesMade() const { return _link->texturesMade; }
    // Lets go of the backend objects of textures that can be made again until the budget
    // holds with `incomingBytes` more (a texture about to be made).
    void keepWithinBudget(std::size_t incomingBytes = 0);

    static constexpr std::size_t DEFAULT_RESIDENT_BUDGET = std::size_t(64) << 20;

private:
    // What every texture made through this cache shares with it, outliving both.
    struct BackendLink {
        backend::RenderBackend* backend = nullptr;
        std::shared_ptr<PictureQueue> queue;
        TextureCache* owner = nullptr;
        std::size_t residentBytes = 0;
        std::size_t peakResidentBytes = 0;
        std::size_t texturesMade = 0;
    };
    class LazyPicture;

    TextureCache();
    ~TextureCache();
    // `charge` is the picture's share of the budget, given back with the texture.
    Texture2D* makeTexture(const backend::Image& image, const std::string& path, uint64_t charge);
    // A texture sized from a PNG header whose pixels come later; nullptr when the bytes do
    // not declare a size.
    Texture2D* makeLazyTexture(const std::string& fullPath, std::vector<uint8_t> encoded, bool front, uint64_t charge);
    // `budget` and `charge`: the share of the decoded-picture budget the handle gives back
    // when it goes (textures made from pixels); lazily decoded ones keep theirs elsewhere.
    static bool attachHandle(const std::shared_ptr<BackendLink>& link, Texture2D& texture, const backend::Image& image,
                             std::shared_ptr<ImageBudget> budget = nullptr, uint64_t charge = 0);
    void detachLink();
    // Decodes the files (full paths) in parallel and stores their textures in order.
    void decodeAndStore(const std::vector<std::pair<std::string, std::string>>& files);
    Texture2D* store(const std::string& key, Texture2D* texture);

    std::shared_ptr<BackendLink> _link;
    std::shared_ptr<ImageBudget> _budget;
    std::unordered_map<std::string, Texture2D*> _textures;  // retained
    std::unordered_set<std::string> _failedFiles;
    bool _decodeAhead = false;
    std::size_t _residentBudget = DEFAULT_RESIDENT_BUDGET;
};

}  // namespace engine
