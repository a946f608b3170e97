#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class InputQueue;
}

namespace tavrel {

// What the automation needs from the platform it runs on (the headless backend or the
// window): its input queue, the lifecycle moves, the last drawn frame and its clock.
class DriverPlatform {
public:
    virtual ~DriverPlatform() = default;

    virtual engine::InputQueue& inputQueue() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Frames drawn so far, and the time since launch they reach (virtual when headless).
    virtual uint64_t frameCount() const = 0;
    virtual double time() const = 0;
    // Writes the last drawn frame as a PNG, in the background; false when there is none.
    virtual bool saveFrame(const std::string& pngPath) = 0;
    // Waits for the PNGs still being written; returns the files that could not be written.
    virtual std::vector<std::string> finishWriting() = 0;
    // Fixes the pixels of the last frame before something changes the game between two
    // frames (a platform that draws frames only when asked draws it now).
    virtual void settleFrame() = 0;
};

// The headless and window platforms offer the same operations under the same names.
template <typename Platform>
class PlatformDriver : public DriverPlatform {
public:
    explicit PlatformDriver(Platform& platform) : platform_(platform) {}

    engine::InputQueue& inputQueue() override { return platform_.getInputQueue(); }
    void enterBackground() override { platform_.enterBackground(); }
    void enterForeground() override { platform_.enterForeground(); }
    uint64_t frameCount() const override { return platform_.getFrameCount(); }
    double time() const override { return platform_.getTime(); }
    bool saveFrame(const std::string& pngPath) override { return platform_.saveFrameInBackground(pngPath); }
    std::vector<std::string> finishWriting() override { return platform_.finishWriting(); }
    void settleFrame() override {
        if constexpr (requires { platform_.drawPendingFrame(); }) {
            platform_.drawPendingFrame();
        }
    }

private:
    Platform& platform_;
};

}  // namespace tavrel
