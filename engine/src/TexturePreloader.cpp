/*
 * Decodes image files on a background thread and hands the pixels to the texture cache from
 * whichever thread calls step or finish. The constructor picks the paths worth decoding and starts
 * the worker. The worker appends each result to a queue guarded by the mutex, and storeOne takes
 * results off its front. The path list is filled before the thread starts and left alone
 * afterwards, so the worker reads it without the lock.
 */
#include "engine/TexturePreloader.h"

#include "ImageLimits.h"

#include "engine/FileUtils.h"
#include "engine/TextureCache.h"

namespace engine {

TexturePreloader::TexturePreloader(const std::vector<std::string>& filenames) {
    TextureCache* cache = TextureCache::getInstance();
    backend::RenderBackend* backend = cache->getBackend();
    if (!backend) return;
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& name : filenames) {
        const std::string fullPath = name.empty() ? std::string() : files->fullPathForFilename(name);
        if (!fullPath.empty() && !cache->getTextureForKey(fullPath)) _fullPaths.push_back(fullPath);
    }
    if (!_fullPaths.empty()) _worker = std::thread([this, backend] { decodeAll(backend); });
}

TexturePreloader::~TexturePreloader() {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    // The worker checks the flag between files, so this waits for at most the image in progress.
    // Decoded images still queued are dropped.
    if (_worker.joinable()) _worker.join();
}

void TexturePreloader::decodeAll(backend::RenderBackend* backend) {
    for (const std::string& fullPath : _fullPaths) {
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) return;
        }
        const std::vector<uint8_t> data = FileUtils::readContentFile(fullPath);
        // Judged quietly: a refused file is reported when it is loaded the usual way. As
        // there, only PNG headers are judged; other formats are their decoder's business.
        uint32_t width = 0, height = 0;
        if (data.empty() ||
            (readPngSize(data.data(), data.size(), width, height) && !imageSizeWithinLimits(width, height)))
            continue;
        Decoded decoded{fullPath, backend::Image()};
        if (!backend->decodeImage(data, decoded.image)) continue;
        const std::lock_guard<std::mutex> lock(_mutex);
        _decoded.push_back(std::move(decoded));
    }
}

bool TexturePreloader::storeOne() {
    Decoded decoded;
    {
        // The lock covers only the queue, so the worker can go on queueing while the cache takes
        // the image.
        const std::lock_guard<std::mutex> lock(_mutex);
        if (_decoded.empty()) return false;
        decoded = std::move(_decoded.front());
        _decoded.pop_front();
    }
    TextureCache::getInstance()->addDecodedImage(decoded.fullPath, decoded.image);
    return true;
}

void TexturePreloader::step() { storeOne(); }

void TexturePreloader::finish() {
    // Once the worker has ended nothing more can be queued, so an empty queue then means every
    // decoded image was stored.
    if (_worker.joinable()) _worker.join();
    while (storeOne()) {
    }
}

}  // namespace engine
