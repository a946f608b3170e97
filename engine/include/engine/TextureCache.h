#pragma once
// The shared texture store: image files (resolved through FileUtils) and images made in
// memory become Texture2D objects once, keyed by full path or by the caller's key.
// Loading needs a render backend, which the platform installs at start-up; a missing or
// undecodable file logs one line and yields nullptr.

#include "engine/backend/RenderBackend.h"

#include <cstdint>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class ImageBudget;
class Texture2D;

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
    // A picture file (full path) decoded elsewhere, cached as addImage would cache it; the
    // texture already cached for the path when there is one.
    Texture2D* addDecodedImage(const std::string& fullPath, const backend::Image& image);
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

private:
    struct BackendLink {
        backend::RenderBackend* backend = nullptr;
    };

    TextureCache();
    ~TextureCache();
    // `charge` is the picture's share of the budget, given back with the texture.
    Texture2D* makeTexture(const backend::Image& image, const std::string& path, uint64_t charge);
    // Decodes the files (full paths) in parallel and stores their textures in order.
    void decodeAndStore(const std::vector<std::pair<std::string, std::string>>& files);
    Texture2D* store(const std::string& key, Texture2D* texture);

    std::shared_ptr<BackendLink> _link;
    std::shared_ptr<ImageBudget> _budget;
    std::unordered_map<std::string, Texture2D*> _textures;  // retained
    std::unordered_set<std::string> _failedFiles;
};

}  // namespace engine
