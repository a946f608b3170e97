/*
 * Runs the application without a window, on a software surface and a clock that moves by a fixed
 * step instead of real time. Each step calls the frame hook, waits for the network, then advances
 * the Director and the audio by the same amount. A step may leave its frame undrawn; the drawing
 * is made up when someone asks for the pixels.
 */
#include "HeadlessPlatform.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/events/InputQueue.h"
#include "engine/services/HttpClient.h"
#include "sdl/EngineBinding.h"
#include "sdl/SdlRenderBackend.h"
#include "sdl/SdlTtfFontBackend.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(const HeadlessConfig& config) : _config(config), _clock(config.step) {
    // A software surface has no depth or stencil buffer to size; the application is still
    // asked at the moment it expects.
    EngineBinding::surfaceAttributes();
    _backend = SdlRenderBackend::createSoftware(config.width, config.height);
    // Leaves _binding unset, so launch and step ask isReady before they use it.
    if (!_backend) return;
    _fonts = std::make_unique<SdlTtfFontBackend>();
    _binding = std::make_unique<EngineBinding>(*_backend, *_fonts);
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::VirtualAudioBackend>());
    // Copied by value because the factory is called after the config reference may be gone.
    const int width = config.width, height = config.height;
    engine::GLView::setFactory([width, height](const std::string& name) {
        return engine::GLView::createWithRect(name, engine::Rect(0, 0, float(width), float(height)));
    });
}

HeadlessPlatform::~HeadlessPlatform() {
    engine::GLView::setFactory(nullptr);
    // The binding was built on references to the other two, so it goes first.
    _binding.reset();
    _fonts.reset();
    _backend.reset();
}

bool HeadlessPlatform::launch(engine::Application& app) {
    if (!isReady()) return false;
    _app = &app;
    return _binding->launch(app, float(_config.width), float(_config.height));
}

void HeadlessPlatform::step() {
    if (!isReady()) return;
    // Runs before the frame, so input pushed by the hook is already queued for it.
    if (_frameHook) _frameHook(*this, _clock.now());
    // The clock does not wait for the network; without this, the frame a reply lands in would
    // depend on the machine's speed.
    engine::HttpClient::getInstance()->waitForInFlight();
    _binding->syncDesignSize();
    const float dt = _clock.tick();
    auto* director = engine::Director::getInstance();
    if (_drawEveryFrame) {
        director->mainLoop(dt);
        _drawnFrames = director->getTotalFrames();
    } else {
        // Without a renderer the frame updates the game but draws nothing. _drawnFrames stays
        // behind, say 3 against a total of 5, and that gap tells drawPendingFrame there is work.
        engine::Renderer* renderer = director->getRenderer();
        director->setRenderer(nullptr);
        director->mainLoop(dt);
        director->setRenderer(renderer);
    }
    engine::AudioEngine::getInstance()->update(dt);
}

void HeadlessPlatform::drawPendingFrame() {
    auto* director = engine::Director::getInstance();
    // No frame has run since the last drawing (none yet, or the Director is stopped or
    // has ended): the surface already shows the last frame.
    if (!isReady() || director->getTotalFrames() == _drawnFrames) return;
    director->drawScene();
    // Read after drawing, so a second call finds the counts equal and returns.
    _drawnFrames = director->getTotalFrames();
}

void HeadlessPlatform::runFrames(uint64_t frames) {
    for (uint64_t i = 0; i < frames && !isFinished(); ++i) step();
}

// Takes an absolute clock time. The half step absorbs rounding: with steps of 0.1 and a target of
// 1.0, a clock at 0.9999999 stops instead of running one frame more.
void HeadlessPlatform::runUntil(double time) {
    while (!isFinished() && _clock.now() + _config.step * 0.5 < time) step();
}

// Counts from the current clock, in virtual seconds.
void HeadlessPlatform::run(double maxSeconds) {
    const double end = _clock.now() + maxSeconds;
    while (!isFinished() && _clock.now() < end) step();
}

bool HeadlessPlatform::isFinished() const {
    // A platform that is not ready counts as finished, so the run loops end at once.
    return !isReady() || _stopRequested || engine::Director::getInstance()->isEnded();
}

void HeadlessPlatform::enterBackground() {
    // Repeated calls are ignored, which keeps the application's two hooks in pairs.
    if (_inBackground) return;
    _inBackground = true;
    getInputQueue().pushCancelAllTouches();
    if (_app) _app->applicationDidEnterBackground();
}

void HeadlessPlatform::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    if (_app) _app->applicationWillEnterForeground();
}

engine::InputQueue& HeadlessPlatform::getInputQueue() const {
    return *engine::Director::getInstance()->getInputQueue();
}

bool HeadlessPlatform::captureFrame(engine::backend::Image& out) {
    if (!isReady()) return false;
    // Skipped drawing is made up first, so the pixels match the latest frame.
    drawPendingFrame();
    _backend->setRenderTarget(nullptr);
    return _backend->readPixels(engine::backend::IntRect{0, 0, _config.width, _config.height}, out);
}

bool HeadlessPlatform::saveFrame(const std::string& pngPath) { return _frameSaver.save(pngPath); }

bool HeadlessPlatform::saveFrameInBackground(std::string name, PngSink sink) {
    return _frameSaver.saveInBackground(std::move(name), std::move(sink));
}

std::vector<std::string> HeadlessPlatform::finishWriting() { return _frameSaver.finish(); }

engine::BatchRenderer& HeadlessPlatform::getRenderer() { return _binding->renderer(); }

}  // namespace platform
