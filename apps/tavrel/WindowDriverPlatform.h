#pragma once

#include "DriverPlatform.h"

#include "sdl/SdlPlatform.h"

namespace tavrel {

// The automation in the window: real time since launch, frames as the window draws them.
class WindowDriverPlatform : public DriverPlatform {
public:
    explicit WindowDriverPlatform(platform::SdlPlatform& platform) : platform_(platform) {}

    engine::InputQueue& inputQueue() override { return platform_.getInputQueue(); }
    void enterBackground() override { platform_.enterBackground(); }
    void enterForeground() override { platform_.enterForeground(); }
    uint64_t frameCount() const override { return platform_.getFrameCount(); }
    double time() const override { return platform_.getTime(); }
    bool saveFrame(const std::string& pngPath) override { return platform_.saveFrame(pngPath); }

private:
    platform::SdlPlatform& platform_;
};

}  // namespace tavrel
