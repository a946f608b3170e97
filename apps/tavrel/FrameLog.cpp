#include "FrameLog.h"

#include <cstdio>

namespace tavrel {

FrameLog::FrameLog(const std::string& file) : out_(file, std::ios::trunc) {
    out_ << "# tavrel window frames: FRAME TIME BUSY_MS SCENE (seconds since launch, milliseconds)\n";
    out_.flush();
}

void FrameLog::frame(uint64_t frame, double time, double busySeconds, const std::string& scene) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%llu %.3f %.3f ", static_cast<unsigned long long>(frame), time,
                  busySeconds * 1000.0);
    out_ << numbers << (scene.empty() ? "-" : scene) << '\n';
}

}  // namespace tavrel
