#pragma once
// Writes PNG files on a worker thread of its own, in the order they were handed over, so
// the frame loop never waits for an encoder. At most a few frames wait at once (each is a
// whole screen of pixels); handing over one more then waits for room. The thread starts
// with the first file.

#include "engine/render/RenderBackend.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class PngFileWriter {
public:
    explicit PngFileWriter(std::size_t maxWaiting = 4);
    // Writes what is still waiting first.
    ~PngFileWriter();

    PngFileWriter(const PngFileWriter&) = delete;
    PngFileWriter& operator=(const PngFileWriter&) = delete;

    void write(engine::backend::Image image, std::string path);
    // Waits until every file handed over is written; returns the ones that could not be,
    // since the last call, in order.
    std::vector<std::string> finish();

private:
    void work();

    const std::size_t _maxWaiting;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::pair<engine::backend::Image, std::string>> _waiting;
    std::vector<std::string> _failed;
    bool _busy = false;  // the worker holds a file it has not finished
    bool _stopping = false;
    bool _inline = false;  // no worker could be started: each file is written as it comes
    std::thread _worker;
};

}  // namespace platform
