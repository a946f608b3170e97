#include "render/PictureQueue.h"

#include "engine/render/DecodedPictureCache.h"
#include "engine/services/FileUtils.h"
#include "render/ImageLimits.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// Decoded pictures the workers keep ready for their textures. Past this they let the pixels
// go when the disk cache has them, and otherwise stop decoding ahead until textures take
// some, so decoding ahead never holds every picture at once.
constexpr std::size_t kHeldBytes = 48u << 20;
// Pictures smaller than this decode faster than their cache file opens: they are not kept.
constexpr uint64_t kSmallestCachedBytes = 64 * 1024;
// Workers beside the engine thread, which goes on running the game meanwhile.
constexpr unsigned kMaxWorkers = 3;

}  // namespace

struct PictureQueue::Entry {
    std::shared_ptr<Job> job;
    bool done = false;
    bool decoded = false;
    bool forgotten = false;
    backend::Image image;
};

PictureQueue::PictureQueue(backend::RenderBackend* renderBackend) : _backend(renderBackend) {}

PictureQueue::~PictureQueue() { stop(); }

void PictureQueue::stop() {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _waiting.clear();
    }
    _changed.notify_all();
    for (std::thread& worker : _workers) worker.join();
    _workers.clear();
    _started.clear();
    _heldBytes = 0;
}

void PictureQueue::forget(const std::shared_ptr<Job>& job) {
    const std::lock_guard<std::mutex> lock(_mutex);
    std::erase_if(_waiting, [&](const auto& entry) { return entry->job == job; });
    Entry* started = find(*job);
    if (!started) return;
    if (!started->done) {
        started->forgotten = true;  // its worker drops it when done
        return;
    }
    _heldBytes -= started->image.pixels.size();
    std::erase_if(_started, [&](const auto& entry) { return entry.get() == started; });
    _changed.notify_all();
}

bool PictureQueue::decode(backend::RenderBackend& renderBackend, const std::vector<uint8_t>& encoded,
                          backend::Image& out, bool* kept) {
    uint32_t width = 0, height = 0;
    const bool png = readPngSize(encoded.data(), encoded.size(), width, height) &&
                     uint64_t(width) * height * 4 >= kSmallestCachedBytes;
    DecodedPictureCache* cache = DecodedPictureCache::getInstance();
    if (kept) *kept = false;
    if (png && cache->load(encoded, out)) {
        if (kept) *kept = true;
        return true;
    }
    if (encoded.empty() || !renderBackend.decodeImage(encoded, out)) return false;
    const bool stored = png && cache->store(encoded, out);
    if (kept) *kept = stored;
    return true;
}

bool PictureQueue::threadsAvailable() {
    static const bool available = [] {
        try {
            std::thread([] {}).join();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }();
    return available;
}

void PictureQueue::startWorkers() {
    if (!_workers.empty() || !threadsAvailable()) return;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned count = std::clamp(cores - 1, 1u, kMaxWorkers);
    for (unsigned i = 0; i < count; ++i) _workers.emplace_back([this] { work(); });
}

void PictureQueue::enqueue(const std::shared_ptr<Job>& job, bool front) {
    auto entry = std::make_shared<Entry>();
    entry->job = job;
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping) return;
        if (front)
            _waiting.push_front(std::move(entry));
        else
            _waiting.push_back(std::move(entry));
        startWorkers();
    }
    _changed.notify_one();
}

PictureQueue::Entry* PictureQueue::find(const Job& job) {
    for (const auto& entry : _started)
        if (entry->job.get() == &job) return entry.get();
    return nullptr;
}

bool PictureQueue::finish(const std::shared_ptr<Job>& job, backend::Image& out) {
    {
        std::unique_lock<std::mutex> lock(_mutex);
        const auto waiting =
            std::find_if(_waiting.begin(), _waiting.end(), [&](const auto& entry) { return entry->job == job; });
        if (waiting != _waiting.end()) {
            _waiting.erase(waiting);
        } else if (Entry* started = find(*job)) {
            _changed.wait(lock, [&] { return started->done; });
            const bool decoded = started->decoded;
            const bool held = !started->image.empty();
            if (held) {
                _heldBytes -= started->image.pixels.size();
                out = std::move(started->image);
                _changed.notify_all();  // a worker may be waiting for room
            }
            std::erase_if(_started, [&](const auto& entry) { return entry.get() == started; });
            if (held || !decoded) {
                job->encoded = {};
                return held;
            }
            // Decoded, but let go: the disk cache has the pixels now, or decoding again will.
        }
    }
    std::vector<uint8_t> encoded = std::move(job->encoded);
    if (encoded.empty()) encoded = FileUtils::readContentFile(job->path);
    // The texture's maker let the bytes through the gate; only their layout is judged again.
    uint32_t width = 0, height = 0;
    if (!imageProblem(encoded, width, height).empty()) return false;
    return decode(*_backend, encoded, out);
}

void PictureQueue::work() {
    for (;;) {
        std::shared_ptr<Entry> entry;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // Pictures the disk cache could not take stay in memory until their textures are
            // made; past the room for them, decoding ahead pauses.
            _changed.wait(lock, [&] { return _stopping || (!_waiting.empty() && _heldBytes < kHeldBytes); });
            if (_stopping) return;
            entry = std::move(_waiting.front());
            _waiting.pop_front();
            _started.push_back(entry);
        }
        backend::Image image;
        const Job& job = *entry->job;
        bool kept = false;
        const bool decoded = decode(*_backend, job.encoded, image, &kept);
        {
            const std::lock_guard<std::mutex> lock(_mutex);
            entry->done = true;
            entry->decoded = decoded;
            if (entry->forgotten) {
                std::erase_if(_started, [&](const auto& other) { return other == entry; });
            } else if (decoded && (!kept || _heldBytes + image.pixels.size() <= kHeldBytes)) {
                // Pixels the disk cache has are let go when there is no room for them: reading
                // them back is cheap. Others are kept, or this decode was wasted.
                _heldBytes += image.pixels.size();
                entry->image = std::move(image);
            }
        }
        _changed.notify_all();
    }
}

}  // namespace engine
