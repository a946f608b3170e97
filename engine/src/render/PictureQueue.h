#pragma once
// Decodes the pictures of textures made before their pixels: on worker threads ahead of
// need, in the order asked (pictures for the screen being built go in front), or on the
// asking thread when a picture is needed before a worker has started it. Every decode of a
// picture larger than a few thumbnails goes through the decoded-picture cache on disk.

#include "engine/render/RenderBackend.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class PictureQueue {
public:
    struct Job {
        std::string path;              // full path of the file
        std::vector<uint8_t> encoded;  // the file's bytes while they are still wanted
    };

    explicit PictureQueue(backend::RenderBackend* backend);
    ~PictureQueue();  // as stop()
    PictureQueue(const PictureQueue&) = delete;
    PictureQueue& operator=(const PictureQueue&) = delete;

    // Hands a picture to the workers.
    void enqueue(const std::shared_ptr<Job>& job, bool front);
    // The job's pixels, now: waited for when a worker has the job, decoded here otherwise
    // (also when a worker let its pixels go to stay within the memory it may hold).
    bool finish(const std::shared_ptr<Job>& job, backend::Image& out);
    // The picture is no longer wanted (its texture is gone).
    void forget(const std::shared_ptr<Job>& job);
    // Waits for the pictures being decoded and drops the rest; the backend may go after.
    void stop();

    // A picture file's bytes decoded, through the disk cache; any thread. `kept` (if given)
    // tells whether the disk cache holds the pixels now.
    // False in a build without threads (a browser page without shared memory), which cannot
    // start one: pictures are then decoded when needed, on the asking thread.
    static bool threadsAvailable();
    static bool decode(backend::RenderBackend& backend, const std::vector<uint8_t>& encoded, backend::Image& out,
                       bool* kept = nullptr);

private:
    struct Entry;
    void work();
    void startWorkers();
    Entry* find(const Job& job);

    backend::RenderBackend* _backend;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::shared_ptr<Entry>> _waiting;
    std::vector<std::shared_ptr<Entry>> _started;  // running or done, until finished or forgotten
    std::vector<std::thread> _workers;
    std::size_t _heldBytes = 0;
    bool _stopping = false;
};

}  // namespace engine
