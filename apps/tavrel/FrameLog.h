#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace tavrel {

// Writes how long each window frame kept the program busy (events, the game's step,
// drawing and showing it; not the wait for the next frame's slot), one line a frame:
// `FRAME TIME BUSY_MS SCENE`, so frame times can be read per screen after a run.
class FrameLog {
public:
    // Opens (and truncates) the file; ok() tells whether that worked.
    explicit FrameLog(const std::string& file);
    bool ok() const { return static_cast<bool>(out_); }

    // `time` is the seconds since launch at the frame's start, `scene` the screen shown.
    void frame(uint64_t frame, double time, double busySeconds, const std::string& scene);

private:
    std::ofstream out_;
};

}  // namespace tavrel
