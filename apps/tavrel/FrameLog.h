#pragma once

#include "OutputFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel {

// Writes how long each window frame kept the program busy (events, the game's step,
// drawing and showing it; not the wait for the next frame's slot), one line a frame:
// `FRAME TIME BUSY_MS SCENE`, so frame times can be read per screen after a run.
class FrameLog {
public:
    // Opens (and empties) the file; ok() tells whether that worked and every line since.
    explicit FrameLog(const std::string& file);
    bool ok() const { return out_.ok(); }
    // "PATH: REASON" once something could not be written.
    std::string failure() const { return out_.failure(); }

    // `time` is the seconds since launch at the frame's start, `scene` the screen shown.
    // A line that cannot be written is told once, and the log stops there.
    void frame(uint64_t frame, double time, double busySeconds, const std::string& scene);

private:
    void put(std::string_view text);

    OutputFile out_;
};

}  // namespace tavrel
