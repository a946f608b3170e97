#pragma once
// The game's application object. The platform creates exactly one, calls
// initGLContextAttrs before making its surface, applicationDidFinishLaunching once the
// surface exists, and the background/foreground hooks as the app is hidden and shown.

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Sets the surface attributes (GLView::setGLContextAttrs); the default asks for
    // RGBA 8-8-8-8, depth 24, stencil 8.
    virtual void initGLContextAttrs();
    // Returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application* s_instance;
};

}  // namespace engine
