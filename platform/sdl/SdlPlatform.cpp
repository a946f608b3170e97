#include "SdlPlatform.h"

#include "EngineBinding.h"
#include "PngDecoder.h"
#include "SdlInputMapper.h"
#include "SdlMixerAudioBackend.h"
#include "SdlRenderBackend.h"
#include "SdlTtfFontBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/InputQueue.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Window pixels for the largest 640:1136 window that fits the usable screen.
void fittingSize(int& width, int& height) {
    SDL_Rect usable{0, 0, 640, 1136};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 640, 1136};
    height = std::min(1136, std::max(200, usable.h - 48));
    width = int(std::lround(height * 640.0 / 1136.0));
    if (width > usable.w) {
        width = usable.w;
        height = int(std::lround(width * 1136.0 / 640.0));
    }
}

// The name the GL driver gives itself, read through a hidden window of its own ("" when
// there is no GL).
std::string glDriverNameHere() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return "";
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* text = getString ? getString(kGlRenderer) : nullptr)
            name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// The same, asked in a child process before SDL starts here: a GL driver once loaded
// stays in the process (Mesa's keeps its LLVM and its threads, about 50 MB), so a process
// that ends up not drawing with GL must never load it.
std::string glDriverName() {
    int channel[2];
    if (pipe(channel) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string name;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) name = glDriverNameHere();
        const ssize_t written = write(channel[1], name.data(), name.size());
        _exit(written == ssize_t(name.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string name;
    if (child > 0) {
        // A driver that hangs must not hold the game up: after a few seconds it is given up.
        pollfd readable{channel[0], POLLIN, 0};
        char buffer[256];
        ssize_t got = 0;
        while (poll(&readable, 1, 5000) == 1 && (got = read(channel[0], buffer, sizeof buffer)) > 0)
            name.append(buffer, std::size_t(got));
        if (got != 0) {
            name.clear();
            kill(child, SIGKILL);
        }
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    return name;
}

// Mesa's software rasterisers (what a machine without a GPU, or Xvfb, offers) draw on the
// CPU as SDL's own software renderer does, but keep a copy of every texture and a JIT
// compiler in the process besides, about 90 MB more at the peak. Such a window draws with
// SDL's software renderer instead, unless SDL_RENDER_DRIVER names a driver.
bool glRasterisesOnTheCpu() {
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen && *chosen) return false;
    const char* video = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (video && (std::strcmp(video, "dummy") == 0 || std::strcmp(video, "offscreen") == 0)) return false;
    const std::string name = glDriverName();
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (name.find(software) != std::string::npos) {
            engine::log("window: the GL driver (%s) draws on the CPU; drawing with SDL's software renderer",
                        name.c_str());
            return true;
        }
    }
    return false;
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
    // By default SDL shows a software window through a GL texture on X11; writing the
    // window's pixels straight to the X server keeps the GL driver out of the process.
    const char* chosen = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!chosen || !*chosen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlPlatform::SdlPlatform(const WindowConfig& config) {
    _softwareOnly = glRasterisesOnTheCpu();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::log("window: SDL cannot start: %s", SDL_GetError());
        return;
    }
    _sdlStarted = true;
    openWindow(config);
    if (!_backend) return;
    _fonts = std::make_unique<SdlTtfFontBackend>();
    _binding = std::make_unique<EngineBinding>(*_backend, *_fonts);
    _input = std::make_unique<SdlInputMapper>([this](WindowInput& input) { deliver(input); },
                                              [this](int x, int y) { return toDesign(x, y); },
                                              [this](float x, float y) {
                                                  int width = 0, height = 0;
                                                  SDL_GetWindowSize(_window, &width, &height);
                                                  return toDesign(int(x * width), int(y * height));
                                              });
    if (config.sound) {
        std::string noSound;
        if (auto mixer = SdlMixerAudioBackend::create(noSound)) {
            engine::AudioEngine::getInstance()->setBackend(std::move(mixer));
            _soundInstalled = true;
        } else {
            engine::log("window: no sound device could be opened (%s); playing silently", noSound.c_str());
        }
    }
    engine::GLView::setFactory([this](const std::string& name) {
        const Letterbox area = pictureArea();
        return engine::GLView::createWithRect(name, engine::Rect(0, 0, float(area.width), float(area.height)));
    });
}

void SdlPlatform::openWindow(const WindowConfig& config) {
    // Only an OpenGL renderer uses these; stencil clipping itself never needs them.
    const engine::GLContextAttrs& attributes = EngineBinding::surfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencilBits);
    int width = config.width, height = config.height;
    if (width <= 0 || height <= 0) fittingSize(width, height);
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        engine::log("window: cannot open a window: %s", SDL_GetError());
        return;
    }
    // SDL_RENDER_DRIVER=software asks for the software renderer by name: it is made as the
    // CPU-only case makes it, so its window is not shown through a GL texture either.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareAsked = driver && SDL_strcasecmp(driver, "software") == 0;
    if (!_softwareOnly && !softwareAsked)
        _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_sdlRenderer) _sdlRenderer = createSoftwareRenderer(_window);
    if (!_sdlRenderer) {
        engine::log("window: no renderer: %s", SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdlRenderer, &info);
    engine::log("window: %dx%d, drawing with SDL's %s renderer", width, height, info.name);
    _backend = std::make_unique<SdlRenderBackend>(_sdlRenderer);
}

void SdlPlatform::setIcon(const std::string& pngFile) {
    std::ifstream in(pngFile, std::ios::binary);
    if (!_window || !in) return;
    const std::vector<uint8_t> encoded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::backend::Image icon;
    if (!PngDecoder::decode(encoded, icon)) {
        engine::log("window: the icon %s is not a readable PNG", pngFile.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(_window, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
}

// The desktop's own resolution, not a mode change: switching is instant, other windows stay
// as they were, and the picture is letterboxed in it like in any window.
void SdlPlatform::setFullscreen(bool wholeScreen) {
    if (!_window || wholeScreen == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(_window, wholeScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::log("window: cannot switch to or from the whole screen: %s", SDL_GetError());
    updateFrameSize();
}

bool SdlPlatform::isFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlPlatform::isFullscreenKey(const SDL_Event& event) {
#ifdef __EMSCRIPTEN__
    // A page sizes its canvas itself, and the browser's own F11 makes the whole page fill
    // the screen.
    (void)event;
    return false;
#else
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
#endif
}

Letterbox SdlPlatform::pictureArea() const {
    int w = 640, h = 1136;
    if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
    return Letterbox::fit(w, h);
}

SdlPlatform::~SdlPlatform() {
    engine::GLView::setFactory(nullptr);
    _binding.reset();
    if (_soundInstalled) engine::AudioEngine::getInstance()->setBackend(nullptr);
    _input.reset();
    _fonts.reset();
    _backend.reset();
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdlStarted) SDL_Quit();
}

bool SdlPlatform::launch(engine::Application& app) {
    if (!isReady()) return false;
    _app = &app;
    const Letterbox area = pictureArea();
    _backend->setPictureArea(area);
    const bool launched = _binding->launch(app, float(area.width), float(area.height));
    updateFrameSize();
    _lastCounter = SDL_GetPerformanceCounter();
    return launched;
}

void SdlPlatform::step() {
    if (!isReady()) return;
    const uint64_t start = SDL_GetPerformanceCounter();
    const double startTime = _time;
    pollEvents();
    if (_frameHook) _frameHook(*this, _time);
    const uint64_t now = SDL_GetPerformanceCounter();
    // A frame that took very long (a debugger, a dragged window) must not make the game
    // jump: cap the step at a quarter of a second.
    const double elapsed = double(now - _lastCounter) / double(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    const float dt = float(std::min(elapsed, 0.25));
    engine::Director* director = engine::Director::getInstance();
    const bool animating = director->isAnimating();
    if (animating) {
        const bool sensorWanted = getInputQueue().isAccelerometerEnabled();
        if (sensorWanted && !_sensorOn) _input->sensorStarted();
        _sensorOn = sensorWanted;
        _input->frame();
        // SDL puts the viewport back to the whole window after a resize; every frame
        // draws into the box again.
        updateFrameSize();
        _binding->syncDesignSize();
        director->mainLoop(dt);
        ++_frames;
    }
    engine::AudioEngine::getInstance()->update(dt);
    _time += dt;
    if (animating && _frameDoneHook) {
        const double busy = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        _frameDoneHook(_frames - 1, startTime, busy);
    }
    waitForFrameSlot();
}

void SdlPlatform::run() {
    while (!isFinished()) step();
}

bool SdlPlatform::isFinished() const {
    return !isReady() || _stopRequested || engine::Director::getInstance()->isEnded();
}

void SdlPlatform::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // Closing the window is how the game is killed: it hears "background" first.
            enterBackground();
            engine::Director::getInstance()->end();
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) handleWindowEvent(event.window.event);
        if (isFullscreenKey(event)) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) toggleFullscreen();
            continue;
        }
        if (!_inBackground) _input->handle(event);
    }
}

void SdlPlatform::handleWindowEvent(int event) {
    switch (event) {
    // Only minimising counts: windows are also hidden and shown while they are set up.
    case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
    case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: updateFrameSize(); break;
    default: break;
    }
}

void SdlPlatform::enterBackground() {
    if (_inBackground) return;
    _input->cancelAll();
    _inBackground = true;
    reportLifecycle(WindowInput::Kind::Background);
    if (_app) _app->applicationDidEnterBackground();
}

void SdlPlatform::enterForeground() {
    if (!_inBackground) return;
    _inBackground = false;
    reportLifecycle(WindowInput::Kind::Foreground);
    if (_app) _app->applicationWillEnterForeground();
}

void SdlPlatform::reportLifecycle(WindowInput::Kind kind) {
    WindowInput input;
    input.kind = kind;
    input.time = _time;
    if (_inputHook) _inputHook(input);
}

void SdlPlatform::deliver(WindowInput& input) {
    input.time = _time;
    engine::InputQueue& queue = getInputQueue();
    switch (input.kind) {
    case WindowInput::Kind::Touches: queue.pushTouches(input.phase, input.touches); break;
    case WindowInput::Kind::Acceleration:
        input.acceleration.timestamp = _time;
        queue.pushAcceleration(input.acceleration);
        break;
    case WindowInput::Kind::Key: queue.pushKey(input.key, input.pressed); break;
    case WindowInput::Kind::Background:
    case WindowInput::Kind::Foreground: break;
    }
    if (_inputHook) _inputHook(input);
}

engine::Vec2 SdlPlatform::toDesign(int x, int y) const {
    int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    SDL_GetRendererOutputSize(_sdlRenderer, &pixelW, &pixelH);
    // Window points to output pixels (a high-density screen has more of them), then into
    // the letterbox's picture.
    const Letterbox area = Letterbox::fit(pixelW, pixelH);
    const engine::Vec2 pixel = area.toPicture(engine::Vec2(float(x) * float(pixelW) / float(std::max(1, windowW)),
                                                           float(y) * float(pixelH) / float(std::max(1, windowH))));
    if (const engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        return view->frameToDesign(pixel);
    return engine::Vec2(pixel.x * engine::Director::DESIGN_WIDTH / float(area.width),
                        (1.0f - pixel.y / float(area.height)) * engine::Director::DESIGN_HEIGHT);
}

void SdlPlatform::updateFrameSize() {
    if (!_backend) return;
    const Letterbox area = pictureArea();
    _backend->setPictureArea(area);
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        view->setFrameSize(float(area.width), float(area.height));
}

void SdlPlatform::waitForFrameSlot() {
    if (_inBackground) {
        // Minimised: nothing to draw, so idle. (Peeking with SDL_WaitEventTimeout would
        // leave SDL's poll sentinel queued and hold back the next events by a frame.)
        SDL_Delay(20);
        return;
    }
    const double interval = engine::Director::getInstance()->getAnimationInterval();
    const double spent = double(SDL_GetPerformanceCounter() - _lastCounter) / double(SDL_GetPerformanceFrequency());
    if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000.0));
}

engine::InputQueue& SdlPlatform::getInputQueue() const { return *engine::Director::getInstance()->getInputQueue(); }

engine::BatchRenderer& SdlPlatform::getRenderer() { return _binding->renderer(); }

bool SdlPlatform::saveFrame(const std::string& pngPath) { return _frameSaver.save(pngPath); }

bool SdlPlatform::saveFrameInBackground(std::string name, PngSink sink) {
    return _frameSaver.saveInBackground(std::move(name), std::move(sink));
}

std::vector<std::string> SdlPlatform::finishWriting() { return _frameSaver.finish(); }

bool SdlPlatform::captureFrame(engine::backend::Image& frame) {
    if (!isReady()) return false;
    engine::BatchRenderer& renderer = getRenderer();
    bool captured = false;
    renderer.setBeforePresent([&] {
        captured = _backend->readPixels(
            engine::backend::IntRect{0, 0, _backend->outputWidth(), _backend->outputHeight()}, frame);
    });
    engine::Director::getInstance()->drawScene();
    renderer.setBeforePresent(nullptr);
    return captured;
}

}  // namespace platform
