/*
 * Adapts a headless platform to the automation driver's interface by forwarding each call
 * unchanged, so the driver can feed input, switch between background and foreground, read the
 * clock and save pictures without knowing the backend.
 */
#pragma once

#include "DriverPlatform.h"

#include "headless/HeadlessPlatform.h"

namespace tavrel {

// The automation on the headless backend: virtual time in fixed steps.
class HeadlessDriverPlatform : public DriverPlatform {
public:
    explicit HeadlessDriverPlatform(platform::HeadlessPlatform& platform) : platform_(platform) {}

    engine::InputQueue& inputQueue() override { return platform_.getInputQueue(); }
    void enterBackground() override { platform_.enterBackground(); }
    void enterForeground() override { platform_.enterForeground(); }
    uint64_t frameCount() const override { return platform_.getFrameCount(); }
    double time() const override { return platform_.getTime(); }
    bool saveFrame(const std::string& pngPath) override { return platform_.saveFrame(pngPath); }

private:
    // Borrowed, not owned: the platform must outlive this adapter.
    platform::HeadlessPlatform& platform_;
};

}  // namespace tavrel
