/*
 * Shares one job's bands between the caller and its helpers under a single mutex. run publishes
 * the job and raises _generation, helpers wake in help, and both sides draw band numbers in take,
 * which gives up the mutex while a band is worked. run holds the caller's function until
 * _bandsLeft reaches zero.
 */
#include "RowBands.h"

#include <system_error>

namespace platform {

RowBands::RowBands(int helpers) : _wanted(helpers < 0 ? 0 : helpers) {}

RowBands::~RowBands() {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _workReady.notify_all();
    for (std::thread& helper : _helpers) helper.join();
}

void RowBands::start() {
    _started = true;
    try {
        for (int i = 0; i < _wanted; ++i) _helpers.emplace_back([this] { help(); });
    } catch (const std::system_error&) {
        // Fewer helpers (none in a build without threads): the bands are fewer.
    }
}

int RowBands::threads() {
    if (!_started) start();
    return int(_helpers.size()) + 1;
}

void RowBands::run(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    if (threads() == 1) {
        for (int band = 0; band < count; ++band) work(band);
        return;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _work = &work;
    _nextBand = 0;
    _bandCount = count;
    _bandsLeft = count;
    ++_generation;
    _workReady.notify_all();
    take();
    _workDone.wait(lock, [this] { return _bandsLeft == 0; });
    _work = nullptr;
}

void RowBands::take() {
    while (_nextBand < _bandCount) {
        const int band = _nextBand++;
        const std::function<void(int)>& work = *_work;
        _mutex.unlock();
        work(band);
        _mutex.lock();
        // Counted down after the work returns, so a band still running elsewhere keeps run
        // waiting.
        if (--_bandsLeft == 0) _workDone.notify_all();
    }
}

void RowBands::help() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _workReady.wait(lock, [&] { return _stopping || _generation != seen; });
        if (_stopping) return;
        seen = _generation;
        // A helper that wakes after the job is over finds _nextBand at _bandCount and never
        // touches _work, by then null.
        take();
    }
}

}  // namespace platform
