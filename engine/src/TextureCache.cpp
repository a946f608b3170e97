#include "engine/TextureCache.h"

#include "ImageBudget.h"
#include "ImageLimits.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

namespace {
TextureCache* sharedCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!sharedCache) sharedCache = new TextureCache();
    return sharedCache;
}

void TextureCache::destroyInstance() {
    delete sharedCache;
    sharedCache = nullptr;
}

TextureCache::TextureCache() : _link(std::make_shared<BackendLink>()), _budget(std::make_shared<ImageBudget>()) {}

TextureCache::~TextureCache() {
    removeAllTextures();
    _link->backend = nullptr;
}

void TextureCache::setBackend(backend::RenderBackend* renderBackend) {
    if (_link->backend == renderBackend) return;
    // Handles made by the old backend must never reach the new one: every texture made so
    // far keeps the old link, which now says the backend is gone.
    _link->backend = nullptr;
    _link = std::make_shared<BackendLink>();
    _link->backend = renderBackend;
    removeAllTextures();
}

backend::RenderBackend* TextureCache::getBackend() const { return _link->backend; }

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    if (_failedFiles.count(filename)) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("texture: no image file \"%s\"", filename.c_str());
        _failedFiles.insert(filename);
        return nullptr;
    }
    if (Texture2D* cached = getTextureForKey(fullPath)) return cached;
    if (!_link->backend) {
        log("texture: no render backend to load \"%s\"", filename.c_str());
        return nullptr;
    }
    const std::vector<uint8_t> encoded = files->getDataFromFile(fullPath);
    uint64_t charge = 0;
    if (!admitImage(encoded, fullPath, *_budget, charge)) {
        _failedFiles.insert(filename);
        return nullptr;
    }
    backend::Image image;
    if (!_link->backend->decodeImage(encoded, image)) {
        _budget->release(charge);
        log("texture: cannot decode \"%s\"", fullPath.c_str());
        _failedFiles.insert(filename);
        return nullptr;
    }
    return store(fullPath, makeTexture(image, fullPath, charge));
}

std::vector<Texture2D*> TextureCache::addImages(const std::vector<std::string>& filenames) {
    // Only files not cached, not failed and found go to the decoders, each once.
    std::vector<std::pair<std::string, std::string>> toDecode;  // name, full path
    if (_link->backend) {
        std::unordered_set<std::string> queued;
        FileUtils* files = FileUtils::getInstance();
        for (const std::string& name : filenames) {
            if (name.empty() || _failedFiles.count(name)) continue;
            const std::string fullPath = files->fullPathForFilename(name);
            if (fullPath.empty() || getTextureForKey(fullPath) || !queued.insert(fullPath).second) continue;
            toDecode.emplace_back(name, fullPath);
        }
    }
    if (toDecode.size() > 1) decodeAndStore(toDecode);
    // Whatever is left (one file, or files missing) takes the one-by-one path, which also
    // says why a file is missing.
    std::vector<Texture2D*> textures;
    textures.reserve(filenames.size());
    for (const std::string& name : filenames) textures.push_back(addImage(name));
    return textures;
}

namespace {

// Launch decodes a few dozen large pictures: a thread a core, up to a limit that keeps the
// decoded pictures waiting for their texture (two a thread) from piling up.
constexpr unsigned kMaxDecoders = 16;
// Pictures whose texture is readied ahead of the engine thread making it.
constexpr std::size_t kReadiedAhead = 3;

}  // namespace

void TextureCache::decodeAndStore(const std::vector<std::pair<std::string, std::string>>& files) {
    backend::RenderBackend* backend = _link->backend;
    const unsigned decoders =
        std::clamp(std::thread::hardware_concurrency(), 1u, std::min<unsigned>(kMaxDecoders, unsigned(files.size())));
    // At most this many decoded pictures wait for their texture at any time.
    const std::size_t window = std::size_t(decoders) * 2;
    struct Slot {
        std::optional<bool> decoded;
        bool refused = false;  // refused by the gate, said so already
        uint64_t charge = 0;   // the picture's share of the budget
        backend::Image image;
    };
    std::vector<Slot> slots(files.size());
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0, stored = 0;
    auto decode = [&] {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return next >= files.size() || next < stored + window; });
                if (next >= files.size()) return;
                index = next++;
            }
            backend::Image image;
            const std::vector<uint8_t> data = FileUtils::readContentFile(files[index].second);
            uint64_t charge = 0;
            const bool refused = !admitImage(data, files[index].second, *_budget, charge);
            const bool decoded = !refused && backend->decodeImage(data, image);
            if (!decoded) _budget->release(charge);
            {
                std::unique_lock<std::mutex> lock(mutex);
                // Readying a texture can take as much memory again as the picture: only the
                // next few are readied.
                if (decoded) {
                    changed.wait(lock, [&] { return index < stored + kReadiedAhead; });
                    lock.unlock();
                    backend->prepareTexture(image);
                    lock.lock();
                }
                slots[index].image = std::move(image);
                slots[index].decoded = decoded;
                slots[index].refused = refused;
                slots[index].charge = decoded ? charge : 0;
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < decoders; ++i) threads.emplace_back(decode);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Slot& slot = slots[i];
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return slot.decoded.has_value(); });
        }
        const auto& [name, fullPath] = files[i];
        if (*slot.decoded) {
            store(fullPath, makeTexture(slot.image, fullPath, slot.charge));
        } else {
            if (!slot.refused) log("texture: cannot decode \"%s\"", fullPath.c_str());
            _failedFiles.insert(name);
        }
        slot.image = backend::Image();  // its pixels live in the texture now
        {
            std::lock_guard<std::mutex> lock(mutex);
            stored = i + 1;
        }
        changed.notify_all();
    }
    for (std::thread& thread : threads) thread.join();
}

Texture2D* TextureCache::addImageFromData(const std::vector<uint8_t>& encoded, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    if (!_link->backend) {
        log("texture: no render backend to decode \"%s\"", key.c_str());
        return nullptr;
    }
    if (encoded.empty()) {
        log("texture: no image data for \"%s\"", key.c_str());
        return nullptr;
    }
    uint64_t charge = 0;
    if (!admitImage(encoded, key, *_budget, charge)) return nullptr;
    backend::Image image;
    if (!_link->backend->decodeImage(encoded, image)) {
        _budget->release(charge);
        log("texture: cannot decode image data \"%s\"", key.c_str());
        return nullptr;
    }
    return store(key, makeTexture(image, "", charge));
}

Texture2D* TextureCache::addDecodedImage(const std::string& fullPath, const backend::Image& image) {
    if (Texture2D* cached = getTextureForKey(fullPath)) return cached;
    const uint64_t charge = uint64_t(image.width) * uint64_t(image.height) * 4;
    if (!_budget->reserve(charge, fullPath)) return nullptr;
    return store(fullPath, makeTexture(image, fullPath, charge));
}

Texture2D* TextureCache::addImage(const backend::Image& image, const std::string& key) {
    removeTextureForKey(key);
    return store(key, makeTexture(image, "", 0));
}

Texture2D* TextureCache::createUncachedTexture(const backend::Image& image) {
    Texture2D* texture = makeTexture(image, "", 0);
    if (texture) texture->autorelease();
    return texture;
}

Texture2D* TextureCache::makeTexture(const backend::Image& image, const std::string& path, uint64_t charge) {
    backend::TextureHandle handle = image.empty() || !_link->backend ? nullptr : _link->backend->createTexture(image);
    if (!handle) {
        _budget->release(charge);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->init(image.width, image.height);
    texture->setPath(path);
    std::shared_ptr<BackendLink> link = _link;
    std::shared_ptr<ImageBudget> budget = _budget;
    // The texture may outlive the cache; the budget goes with it.
    texture->setBackendHandle(handle, [link, budget, charge](void* h) {
        if (link->backend) link->backend->destroyTexture(h);
        budget->release(charge);
    });
    return texture;
}

void TextureCache::setImageBudget(uint64_t bytes) { _budget->setTotal(bytes); }

uint64_t TextureCache::getImageBytesInUse() const { return _budget->inUse(); }

Texture2D* TextureCache::store(const std::string& key, Texture2D* texture) {
    if (!texture) return nullptr;
    _textures[key] = texture;  // the creation reference is the cache's
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    // Callers may ask by bare name for a file the cache holds by full path.
    const auto full = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    return full == _textures.end() ? nullptr : full->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    const auto it = _textures.find(key);
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : _textures) texture->release();
    _textures.clear();
    _failedFiles.clear();
}

}  // namespace engine
