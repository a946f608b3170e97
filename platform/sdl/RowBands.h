#pragma once
// Splits one large drawing job into bands of rows run side by side: the calling thread
// takes a band and a few helper threads the others. A software window fills every pixel on
// the CPU, and its largest copies (full-screen tints and backgrounds, big turned pictures)
// are a whole core's work for a frame; their rows are independent, so bands give the very
// same pixels in a fraction of the time.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class RowBands {
public:
    // Up to `helpers` threads, started on the first run; none where threads cannot start.
    explicit RowBands(int helpers);
    ~RowBands();
    RowBands(const RowBands&) = delete;
    RowBands& operator=(const RowBands&) = delete;

    // The threads a run has: the helpers and the calling thread.
    int threads();
    // Calls work(band) once for every band in [0, bands), the calling thread taking part,
    // and returns when every call has returned. Bands go to whichever thread is free, so a
    // few more bands than threads keep one late thread from holding up the rest.
    void run(int bands, const std::function<void(int band)>& work);

private:
    void start();
    void help();
    void take();  // runs bands until none is left; called with _mutex held, returns with it held

    const int _wanted;
    bool _started = false;
    std::vector<std::thread> _helpers;
    std::mutex _mutex;
    std::condition_variable _workReady, _workDone;
    const std::function<void(int)>* _work = nullptr;
    uint64_t _generation = 0;
    int _nextBand = 0, _bandsLeft = 0, _bandCount = 0;
    bool _stopping = false;
};

}  // namespace platform
