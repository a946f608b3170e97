/*
 * A bounded queue between the callers and one worker, guarded by one mutex. write adds a picture,
 * work takes it out and encodes it with the lock released, and finish waits until the queue is
 * empty and the worker idle. One condition variable announces every change, so each waiter tests
 * its own condition again on waking.
 */
#include "PngFileWriter.h"

#include "PngEncoder.h"

#include <system_error>

namespace platform {

PngFileWriter::PngFileWriter(std::size_t maxWaiting) : _maxWaiting(maxWaiting > 0 ? maxWaiting : 1) {}

PngFileWriter::~PngFileWriter() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        _stopping = true;
    }
    _changed.notify_all();
    if (_worker.joinable()) _worker.join();
}

bool PngFileWriter::deliver(const Picture& picture) {
    std::vector<uint8_t> png;
    return PngEncoder::encode(picture.image, png) && picture.sink(png);
}

void PngFileWriter::write(engine::backend::Image image, std::string name, PngSink sink) {
    Picture picture{std::move(image), std::move(name), std::move(sink)};
    std::unique_lock<std::mutex> lock(_mutex);
    if (!_worker.joinable() && !_inline) {
        try {
            _worker = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            _inline = true;  // a build without threads (a browser page): written here and now
        }
    }
    if (_inline) {
        // The lock is held while the sink runs here, so a sink must not call back into this
        // writer.
        if (!deliver(picture)) _failed.push_back(picture.name);
        return;
    }
    // With a limit of 4, four pictures can wait while a fifth is being encoded; the next call
    // blocks.
    _changed.wait(lock, [this] { return _waiting.size() < _maxWaiting; });
    _waiting.push_back(std::move(picture));
    lock.unlock();
    _changed.notify_all();
}

std::vector<std::string> PngFileWriter::finish() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return _waiting.empty() && !_busy; });
    std::vector<std::string> failed;
    failed.swap(_failed);
    return failed;
}

void PngFileWriter::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return !_waiting.empty() || _stopping; });
        if (_waiting.empty()) return;  // stopping, and everything is written
        Picture picture = std::move(_waiting.front());
        _waiting.pop_front();
        _busy = true;
        lock.unlock();
        _changed.notify_all();  // room for one more
        const bool written = deliver(picture);
        lock.lock();
        // Recorded before _busy is cleared, under the same lock, so finish cannot return without
        // this name.
        if (!written) _failed.push_back(picture.name);
        _busy = false;
        _changed.notify_all();
    }
}

}  // namespace platform
