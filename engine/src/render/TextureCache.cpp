#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/services/FileUtils.h"
#include "render/ImageBudget.h"
#include "render/ImageLimits.h"
#include "render/PictureQueue.h"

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

// Makes the pixels of a texture made before them: the first time from the decode its job
// asked for, later (after the budget let them go) from the file again.
class TextureCache::LazyPicture {
public:
    LazyPicture(std::shared_ptr<BackendLink> link, std::shared_ptr<PictureQueue::Job> job, bool queued,
                std::shared_ptr<ImageBudget> budget, uint64_t charge)
        : _link(std::move(link)),
          _job(std::move(job)),
          _queued(queued),
          _path(_job->path),
          _budget(std::move(budget)),
          _charge(charge) {}
    ~LazyPicture() {
        if (_job && _link->queue) _link->queue->forget(_job);
        _budget->release(_charge);
    }
    LazyPicture(const LazyPicture&) = delete;
    LazyPicture& operator=(const LazyPicture&) = delete;

    void load(Texture2D& texture) {
        if (_failed || !_link->backend) return;
        backend::Image image;
        bool decoded = false;
        if (_decoding) {
            // Needed before the slices are done: the rest now.
            while (!_decoding->advance(1.0)) {
            }
            decoded = takeSlicedPicture(image);
        } else if (_job) {
            decoded = _link->queue->finish(_job, image);
            _job.reset();
        } else {
            const std::vector<uint8_t> encoded = FileUtils::readContentFile(_path);
            // Its share of the budget was set aside when the texture was made.
            uint32_t width = 0, height = 0;
            decoded =
                imageProblem(encoded, width, height).empty() && PictureQueue::decode(*_link->backend, encoded, image);
        }
        attach(texture, image, decoded);
    }

    // The first decode a slice at a time, where no worker has the picture and the backend
    // can slice it; otherwise (true at once) load makes it whole.
    bool loadSome(Texture2D& texture, double seconds) {
        if (_failed || !_link->backend) return true;
        if (!_decoding) {
            if (!_job || _queued) return true;
            _decoding = _link->backend->startDecoding(_job->encoded);
            if (!_decoding) return true;
        }
        if (!_decoding->advance(seconds)) return false;
        backend::Image image;
        const bool decoded = takeSlicedPicture(image);
        attach(texture, image, decoded);
        return true;
    }

private:
    bool takeSlicedPicture(backend::Image& image) {
        const bool decoded = _decoding->take(image);
        _decoding.reset();
        _link->queue->forget(_job);
        _job.reset();
        return decoded;
    }

    void attach(Texture2D& texture, const backend::Image& image, bool decoded) {
        // A file changed under the running game to another size would not fit its frames.
        if (!decoded || image.width != texture.getPixelsWide() || image.height != texture.getPixelsHigh()) {
            log("texture: cannot decode \"%s\"", _path.c_str());
            _failed = true;
            return;
        }
        // Room is made before the new pixels arrive, so the budget is never passed in between.
        if (_link->owner) _link->owner->keepWithinBudget(image.pixels.size());
        attachHandle(_link, texture, image);
    }

    std::shared_ptr<BackendLink> _link;
    std::shared_ptr<PictureQueue::Job> _job;            // until the first decode
    bool _queued;                                       // the job went to the workers
    std::unique_ptr<backend::ImageDecoding> _decoding;  // the first decode, while in slices
    std::string _path;
    std::shared_ptr<ImageBudget> _budget;
    uint64_t _charge;  // the picture's share of the budget, given back with the texture
    bool _failed = false;
};

TextureCache::TextureCache() : _link(std::make_shared<BackendLink>()), _budget(std::make_shared<ImageBudget>()) {
    _link->owner = this;
}

void TextureCache::setImageBudget(uint64_t bytes) { _budget->setTotal(bytes); }

uint64_t TextureCache::getImageBytesInUse() const { return _budget->inUse(); }

TextureCache::~TextureCache() {
    removeAllTextures();
    detachLink();
}

void TextureCache::detachLink() {
    // Decoders still at work finish before the backend they decode with may go.
    if (_link->queue) _link->queue->stop();
    _link->backend = nullptr;
    _link->owner = nullptr;
}

void TextureCache::setBackend(backend::RenderBackend* renderBackend) {
    if (_link->backend == renderBackend) return;
    // Handles made by the old backend must never reach the new one: every texture made so
    // far keeps the old link, which now says the backend is gone.
    detachLink();
    _link = std::make_shared<BackendLink>();
    _link->backend = renderBackend;
    _link->owner = this;
    if (renderBackend) _link->queue = std::make_shared<PictureQueue>(renderBackend);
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
    if (Texture2D* lazy = makeLazyTexture(fullPath, encoded, true, charge)) return store(fullPath, lazy);
    backend::Image image;
    if (!PictureQueue::decode(*_link->backend, encoded, image)) {
        _budget->release(charge);
        log("texture: cannot decode \"%s\"", fullPath.c_str());
        _failedFiles.insert(filename);
        return nullptr;
    }
    return store(fullPath, makeTexture(image, fullPath, charge));
}

Texture2D* TextureCache::makeLazyTexture(const std::string& fullPath, std::vector<uint8_t> encoded, bool front,
                                         uint64_t charge) {
    uint32_t width = 0, height = 0;
    if (!_link->queue || !readPngSize(encoded.data(), encoded.size(), width, height) || width == 0 || height == 0)
        return nullptr;
    auto job = std::make_shared<PictureQueue::Job>();
    job->path = fullPath;
    job->encoded = std::move(encoded);
    const bool queued = _decodeAhead;
    if (queued) _link->queue->enqueue(job, front);
    auto* texture = new Texture2D();
    texture->init(int(width), int(height));
    texture->setPath(fullPath);
    auto picture = std::make_shared<LazyPicture>(_link, std::move(job), queued, _budget, charge);
    texture->setHandleLoader([picture](Texture2D& self) { picture->load(self); });
    texture->setSlicedLoader([picture](Texture2D& self, double seconds) { return picture->loadSome(self, seconds); });
    return texture;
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
            // PNGs whose header the gate allows become textures now and decode later;
            // the rest are decoded here, side by side.
            std::vector<uint8_t> encoded = FileUtils::readContentFile(fullPath);
            uint64_t charge = 0;
            if (encoded.empty() || !admitImage(encoded, fullPath, *_budget, charge)) {
                if (encoded.empty()) log("texture: cannot decode \"%s\"", fullPath.c_str());
                _failedFiles.insert(name);
                continue;
            }
            if (Texture2D* lazy = makeLazyTexture(fullPath, std::move(encoded), false, charge)) {
                store(fullPath, lazy);
            } else {
                // Decoded below, where the gate sets the share aside again.
                _budget->release(charge);
                toDecode.emplace_back(name, fullPath);
            }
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
    auto keep = [&](const std::string& name, const std::string& fullPath, bool decoded, bool refused,
                    const backend::Image& image, uint64_t charge) {
        if (decoded) {
            store(fullPath, makeTexture(image, fullPath, charge));
        } else {
            if (!refused) log("texture: cannot decode \"%s\"", fullPath.c_str());
            _failedFiles.insert(name);
        }
    };
    if (!PictureQueue::threadsAvailable()) {
        for (const auto& [name, fullPath] : files) {
            backend::Image image;
            const std::vector<uint8_t> data = FileUtils::readContentFile(fullPath);
            uint64_t charge = 0;
            const bool refused = !admitImage(data, fullPath, *_budget, charge);
            const bool decoded = !refused && PictureQueue::decode(*backend, data, image);
            if (!decoded) _budget->release(charge);
            if (decoded) backend->prepareTexture(image);
            keep(name, fullPath, decoded, refused, image, decoded ? charge : 0);
        }
        return;
    }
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
            const bool decoded = !refused && PictureQueue::decode(*backend, data, image);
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
        keep(files[i].first, files[i].second, *slot.decoded, slot.refused, slot.image, slot.charge);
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
    if (!PictureQueue::decode(*_link->backend, encoded, image)) {
        _budget->release(charge);
        log("texture: cannot decode image data \"%s\"", key.c_str());
        return nullptr;
    }
    return store(key, makeTexture(image, "", charge));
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
    if (image.empty() || !_link->backend) {
        _budget->release(charge);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->init(image.width, image.height);
    texture->setPath(path);
    keepWithinBudget(image.pixels.size());
    // A texture made from pixels is never made again, so its handle lives as long as it
    // does and gives the picture's share of the budget back with it.
    if (!attachHandle(_link, *texture, image, _budget, charge)) {
        _budget->release(charge);
        texture->release();
        return nullptr;
    }
    return texture;
}

bool TextureCache::attachHandle(const std::shared_ptr<BackendLink>& link, Texture2D& texture,
                                const backend::Image& image, std::shared_ptr<ImageBudget> budget, uint64_t charge) {
    backend::TextureHandle handle = link->backend->createTexture(image);
    if (!handle) return false;
    const std::size_t bytes = image.pixels.size();
    link->residentBytes += bytes;
    link->peakResidentBytes = std::max(link->peakResidentBytes, link->residentBytes);
    ++link->texturesMade;
    texture.setBackendHandle(handle, [link, bytes, budget = std::move(budget), charge](void* h) {
        link->residentBytes -= bytes;
        if (link->backend) link->backend->destroyTexture(h);
        if (budget) budget->release(charge);
    });
    return true;
}

void TextureCache::keepWithinBudget(std::size_t incomingBytes) {
    const uint64_t now = Texture2D::getUseClock();
    while (_link->residentBytes + incomingBytes > _residentBudget) {
        // The least recently drawn goes first; among pictures last drawn on the same frame,
        // the one whose key sorts first, so the choice never depends on the map's order.
        Texture2D* oldest = nullptr;
        const std::string* oldestKey = nullptr;
        for (const auto& [key, texture] : _textures) {
            if (!texture->hasBackendHandle() || !texture->canReload() || texture->getLastUse() >= now) continue;
            const bool older = oldest && (texture->getLastUse() < oldest->getLastUse() ||
                                          (texture->getLastUse() == oldest->getLastUse() && key < *oldestKey));
            if (!oldest || older) {
                oldest = texture;
                oldestKey = &key;
            }
        }
        if (!oldest) return;
        oldest->releaseReloadableHandle();
    }
}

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
