#pragma once
// The desktop window: SDL2 window and renderer (whatever driver SDL picks; the software
// one when nothing else works), SDL2_mixer sound, and mouse and keys as touches, the
// accelerometer and the back key (see SdlInputMapper). The window fits the screen at the
// design ratio and can be resized: the picture keeps its shape, as large as fits and
// centred between black bars (see Letterbox), and touches are mapped through the same
// box. F11 and Alt+Enter switch between the window and the whole screen (the desktop's
// own resolution, letterboxed the same way). Minimising it sends the game to the
// background and restoring brings it back; closing it runs the background hook and ends
// the game.

#include "FrameSaver.h"
#include "Letterbox.h"
#include "Platform.h"
#include "WindowInput.h"

#include "engine/render/BatchRenderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace engine {
class Application;
class InputQueue;
}  // namespace engine

namespace platform {

class EngineBinding;
class SdlInputMapper;
class SdlRenderBackend;
class SdlTtfFontBackend;

struct WindowConfig {
    std::string title = "tavrel";
    int width = 0;  // 0: as large as fits the screen at 640:1136
    int height = 0;
    bool sound = true;
};

class SdlPlatform : public Platform {
public:
    // Called before every frame with the seconds since launch.
    using FrameHook = std::function<void(SdlPlatform& platform, double time)>;
    // Sees every input the window hands to the engine, at the moment it is queued.
    using InputHook = std::function<void(const WindowInput& input)>;
    // Called after every frame the Director ran, with the frame's number, its start in
    // seconds since launch and the seconds it kept the program busy (all but the wait for
    // the next frame's slot).
    using FrameDoneHook = std::function<void(uint64_t frame, double time, double busySeconds)>;

    explicit SdlPlatform(const WindowConfig& config = WindowConfig());
    ~SdlPlatform() override;

    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when no window or renderer could be made (no display).
    bool isReady() const override { return _backend != nullptr; }
    bool launch(engine::Application& app) override;

    void setFrameHook(FrameHook hook) { _frameHook = std::move(hook); }
    void setInputHook(InputHook hook) { _inputHook = std::move(hook); }
    void setFrameDoneHook(FrameDoneHook hook) { _frameDoneHook = std::move(hook); }

    // One frame: window events, the hook, the Director, then a wait for the frame's slot.
    void step() override;
    // Steps until the window closes, the game ends or stop() is called.
    void run();
    void stop() override { _stopRequested = true; }
    bool isFinished() const override;

    void enterBackground() override;
    void enterForeground() override;

    double getTime() const override { return _time; }
    uint64_t getFrameCount() const override { return _frames; }
    engine::InputQueue& getInputQueue() const override;
    // Draws the current scene once more and writes that frame as a PNG.
    bool saveFrame(const std::string& pngPath) override;
    // The same, encoded on a worker thread and handed to the sink there, so the frame does
    // not wait for it; false when the frame cannot be read.
    bool saveFrameInBackground(std::string name, PngSink sink) override;
    // Waits for the pictures still being encoded; returns the names of those that failed.
    std::vector<std::string> finishWriting() override;

    engine::BatchRenderer& getRenderer() override;
    SDL_Window* getWindow() const { return _window; }
    // The window's icon from a PNG; a file that is not there leaves the desktop's default.
    void setIcon(const std::string& pngFile);
    void setFullscreen(bool wholeScreen);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;
    // Where the picture sits in the window's output now.
    Letterbox pictureArea() const;

private:
    // Redraws the current scene and reads it back before it is shown.
    bool captureFrame(engine::backend::Image& frame);
    void openWindow(const WindowConfig& config);
    // F11 or Alt+Enter, which the window keeps for itself.
    static bool isFullscreenKey(const SDL_Event& event);
    void pollEvents();
    void handleWindowEvent(int event);
    void deliver(WindowInput& input);
    void reportLifecycle(WindowInput::Kind kind);
    engine::Vec2 toDesign(int x, int y) const;
    void updateFrameSize();
    void waitForFrameSlot();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderBackend> _backend;
    std::unique_ptr<SdlTtfFontBackend> _fonts;
    std::unique_ptr<EngineBinding> _binding;
    std::unique_ptr<SdlInputMapper> _input;
    // Whether the game wanted the accelerometer at the last frame.
    bool _sensorOn = false;
    FrameSaver _frameSaver{[this](engine::backend::Image& frame) { return captureFrame(frame); }};
    engine::Application* _app = nullptr;
    FrameHook _frameHook;
    InputHook _inputHook;
    FrameDoneHook _frameDoneHook;
    bool _sdlStarted = false;
    bool _softwareOnly = false;  // the GL driver rasterises on the CPU: SDL's own renderer draws
    bool _soundInstalled = false;
    bool _stopRequested = false;
    bool _inBackground = false;
    double _time = 0.0;
    uint64_t _frames = 0;
    uint64_t _lastCounter = 0;
};

}  // namespace platform
