#include "FrameLog.h"

#include <cstdio>

namespace tavrel {

// A file that cannot take even the first line is the caller's to report.
FrameLog::FrameLog(const std::string& file) : out_(file) {
    out_.write("# tavrel window frames: FRAME TIME BUSY_MS SCENE (seconds since launch, milliseconds)\n");
}

void FrameLog::frame(uint64_t frame, double time, double busySeconds, const std::string& scene) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%llu %.3f %.3f ", static_cast<unsigned long long>(frame), time,
                  busySeconds * 1000.0);
    put(numbers + (scene.empty() ? std::string("-") : scene) + '\n');
}

// A full disk is told the moment it happens; the log keeps the lines before it whole.
void FrameLog::put(std::string_view text) {
    const bool wasOk = out_.ok();
    if (!out_.write(text) && wasOk) out_.report("the frame log");
}

}  // namespace tavrel
