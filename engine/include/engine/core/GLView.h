#pragma once
// The window (or headless surface) the game draws into: its frame size in device pixels
// and the design resolution the scene graph works in. With EXACT_FIT the design area is
// stretched over the whole frame with separate x and y factors: no borders, no cropping.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <functional>
#include <string>

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT
};

// What the application asks of the platform's drawing surface.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& viewName)>;

    // A view from the installed platform factory (a plain frame of the design size when
    // none is installed), autoreleased.
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);
    // Platforms install their factory before the application launches.
    static void setFactory(Factory factory);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    bool init(const std::string& viewName, const Size& frameSize);
    GLView() = default;

    const std::string& getViewName() const { return _viewName; }
    // In device pixels.
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Device pixels per design point.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // A frame pixel (origin top-left, y down) to a design point (origin bottom-left, y up).
    Vec2 frameToDesign(const Vec2& framePixel) const;
    // A design rectangle to frame pixels (origin top-left), e.g. for native overlay views.
    Rect designToFrame(const Rect& designRect) const;

    // Platform hooks; the base does nothing.
    virtual bool isOpenGLReady() const { return true; }
    virtual void end() {}
    virtual void setIMEKeyboardState(bool) {}

private:
    void updateScale();

    std::string _viewName;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

}  // namespace engine
