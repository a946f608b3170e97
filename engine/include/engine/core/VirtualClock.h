#pragma once
// Fixed-step virtual time for headless runs: every frame advances by exactly one step, so
// a run depends only on its input, never on the wall clock.

#include <cstdint>

namespace engine {

class VirtualClock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : _step(step) {}

    double getStep() const { return _step; }
    void setStep(double step) { _step = step; }
    // Seconds since the start, as frames x step (no accumulated rounding).
    double now() const { return static_cast<double>(_frames) * _step; }
    uint64_t getFrameCount() const { return _frames; }
    // Moves to the next frame and returns its dt.
    float tick() {
        ++_frames;
        return static_cast<float>(_step);
    }
    // The number of frames needed to reach `time` (rounded up), from now.
    uint64_t framesUntil(double time) const;

private:
    double _step;
    uint64_t _frames = 0;
};

}  // namespace engine
