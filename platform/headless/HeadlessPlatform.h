#pragma once
// Runs the engine without a window, sound device or wall clock: fixed virtual steps as
// fast as the machine allows, drawing with SDL's software renderer on a surface of the
// design size, silent virtual audio, and in-flight HTTP awaited before every step, so a
// run depends only on its content, seed and input.
//
// Each step: the frame hook (scripted input goes in here, at the frame's virtual time),
// then the wait for HTTP, then one Director frame of exactly one step, then the audio clock.
//
// Nobody looks at most headless frames, and drawing is nearly all of a frame's cost. With
// drawing on demand a frame runs everything but the drawing itself (its scene is still
// visited, without a renderer), and its pixels are drawn the first time they are asked
// for, before the next frame: the state is the one the frame ended with, so the pixels
// are the very bytes drawing every frame gives.

#include "Platform.h"
#include "engine/core/VirtualClock.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/RenderBackend.h"
#include "sdl/FrameSaver.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Application;
class InputQueue;
}  // namespace engine

namespace platform {

class EngineBinding;
class SdlRenderBackend;
class SdlTtfFontBackend;

struct HeadlessConfig {
    int width = 640;
    int height = 1136;
    double step = 1.0 / 60.0;
};

class HeadlessPlatform : public Platform {
public:
    // Called before every frame with the virtual time that frame starts at (0 for the first).
    using FrameHook = std::function<void(HeadlessPlatform& platform, double virtualTime)>;

    explicit HeadlessPlatform(const HeadlessConfig& config = HeadlessConfig());
    ~HeadlessPlatform() override;

    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // False when the software surface could not be made; nothing else works then.
    bool isReady() const override { return _backend != nullptr; }

    // Runs the application's start-up hooks. False when it cannot start.
    bool launch(engine::Application& app) override;

    void setFrameHook(FrameHook hook) { _frameHook = std::move(hook); }
    // Draws every frame as it runs (the default), or only when its pixels are asked for.
    void setDrawEveryFrame(bool every) { _drawEveryFrame = every; }
    bool drawsEveryFrame() const { return _drawEveryFrame; }
    // Draws the last frame now if it ran without drawing. Called before anything changes
    // the game between frames, so a later capture still shows the frame as it ended.
    void drawPendingFrame() override;
    // One frame.
    void step() override;
    void runFrames(uint64_t frames);
    // Steps until the virtual time reaches `time` (or the run finishes).
    void runUntil(double time);
    // Steps until Director::end() or stop(), at most `maxSeconds` of virtual time.
    void run(double maxSeconds = std::numeric_limits<double>::infinity());
    // Ends the run after the current step (the automation driver's way out).
    void stop() override { _stopRequested = true; }
    bool isFinished() const override;

    // The application's background and foreground hooks, as when a device hides the app;
    // active touches are cancelled on the way out.
    void enterBackground() override;
    void enterForeground() override;

    double getTime() const override { return _clock.now(); }
    uint64_t getFrameCount() const override { return _clock.getFrameCount(); }
    engine::InputQueue& getInputQueue() const override;

    // The last drawn frame.
    bool captureFrame(engine::backend::Image& out);
    bool saveFrame(const std::string& pngPath) override;
    // The same, encoded on a worker thread and handed to the sink there (in the order asked,
    // the pixels fixed now, so runs stay repeatable); false when there is no frame.
    bool saveFrameInBackground(std::string name, PngSink sink) override;
    // Waits for the pictures still being encoded; returns the names of those that failed.
    std::vector<std::string> finishWriting() override;

    engine::BatchRenderer& getRenderer() override;
    SdlRenderBackend& getRenderBackend() { return *_backend; }

private:
    HeadlessConfig _config;
    engine::VirtualClock _clock;
    std::unique_ptr<SdlRenderBackend> _backend;
    std::unique_ptr<SdlTtfFontBackend> _fonts;
    std::unique_ptr<EngineBinding> _binding;
    FrameSaver _frameSaver{[this](engine::backend::Image& frame) { return captureFrame(frame); }};
    engine::Application* _app = nullptr;
    FrameHook _frameHook;
    bool _stopRequested = false;
    bool _drawEveryFrame = true;
    uint64_t _drawnFrames = 0;  // the Director's frame count when the surface was last drawn
    bool _inBackground = false;
};

}  // namespace platform
