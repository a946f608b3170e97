#pragma once
// What every platform the game runs on offers the executable: start the application, run
// its frames, the lifecycle moves a device makes, the platform's clock and the frames it
// draws. The window (sdl/SdlPlatform) and the headless run (headless/HeadlessPlatform)
// implement it, so the automation driver and the launcher are written once for both.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Application;
class BatchRenderer;
class InputQueue;
}  // namespace engine

namespace platform {

// Takes the bytes of a PNG file written in the background; false when they could not all
// be kept. The caller decides where they go and how a failure is told.
using PngSink = std::function<bool(const std::vector<uint8_t>& png)>;

class Platform {
public:
    virtual ~Platform() = default;

    // False when the platform could not start (no display, no surface); nothing else works then.
    virtual bool isReady() const = 0;
    // Runs the application's start-up hooks. False when it cannot start.
    virtual bool launch(engine::Application& app) = 0;
    // One frame.
    virtual void step() = 0;
    // Ends the run after the current frame.
    virtual void stop() = 0;
    virtual bool isFinished() const = 0;

    // The application's background and foreground hooks, as when a device hides the app.
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

    // Seconds since launch (virtual when headless) and the frames run so far.
    virtual double getTime() const = 0;
    virtual uint64_t getFrameCount() const = 0;
    virtual engine::InputQueue& getInputQueue() const = 0;

    // Writes the last frame as a PNG file now, or encodes it on a worker thread (so the
    // frame does not wait) and hands the bytes to `sink` there; false when there is no frame.
    virtual bool saveFrame(const std::string& pngPath) = 0;
    virtual bool saveFrameInBackground(std::string name, PngSink sink) = 0;
    // Waits for the pictures still being encoded; returns the names of those that could not
    // be encoded or that their sink refused.
    virtual std::vector<std::string> finishWriting() = 0;
    // Fixes the pixels of the last frame before something changes the game between two
    // frames. A platform that draws every frame as it runs has nothing to do.
    virtual void drawPendingFrame() {}

    virtual engine::BatchRenderer& getRenderer() = 0;
};

}  // namespace platform
