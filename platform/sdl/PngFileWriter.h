#pragma once
// Encodes PNG files on a worker thread of its own and hands each file's bytes to its sink
// there, in the order they were handed over, so the frame loop never waits for an encoder.
// At most a few frames wait at once (each is a whole screen of pixels); handing over one
// more then waits for room. The thread starts with the first picture.

#include "Platform.h"

#include "engine/render/RenderBackend.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class PngFileWriter {
public:
    explicit PngFileWriter(std::size_t maxWaiting = 4);
    // Writes what is still waiting first.
    ~PngFileWriter();

    PngFileWriter(const PngFileWriter&) = delete;
    PngFileWriter& operator=(const PngFileWriter&) = delete;

    void write(engine::backend::Image image, std::string name, PngSink sink);
    // Waits until every picture handed over is done; returns the names of the ones that
    // could not be encoded or that their sink refused, since the last call, in order.
    std::vector<std::string> finish();

private:
    struct Picture {
        engine::backend::Image image;
        std::string name;
        PngSink sink;
    };

    void work();
    static bool deliver(const Picture& picture);

    const std::size_t _maxWaiting;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Picture> _waiting;
    std::vector<std::string> _failed;
    bool _busy = false;  // the worker holds a picture it has not finished
    bool _stopping = false;
    bool _inline = false;  // no worker could be started: each picture is done as it comes
    std::thread _worker;
};

}  // namespace platform
