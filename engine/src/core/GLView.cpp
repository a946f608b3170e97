/*
 * Maps between frame pixels, with y going down from the top, and design coordinates, with y going
 * up from the bottom. Each change of frame or design size recomputes one scale per axis, and both
 * conversions use those scales. Views come from a replaceable factory or, without one, from
 * createWithRect.
 */
#include "engine/core/GLView.h"

#include "engine/core/Director.h"

namespace engine {

namespace {
GLView::Factory& factory() {
    // A local static is built on first use, so setFactory works even during the start-up of other
    // statics.
    static GLView::Factory instance;
    return instance;
}

GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    if (factory()) return factory()(viewName);
    return createWithRect(viewName, Rect(0.0f, 0.0f, Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    auto* view = new GLView();
    // Only the size of the rect is used; its origin is dropped.
    return autoreleaseOrDelete(view, view->init(viewName, rect.size));
}

void GLView::setFactory(Factory f) { factory() = std::move(f); }

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }

const GLContextAttrs& GLView::getGLContextAttrs() { return contextAttrs(); }

bool GLView::init(const std::string& viewName, const Size& frameSize) {
    _viewName = viewName;
    _frameSize = frameSize;
    _designSize = Size(Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT);
    updateScale();
    return true;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that isn't positive is ignored whole, so the policy stays unchanged too.
    if (width <= 0.0f || height <= 0.0f) return;
    _designSize = Size(width, height);
    _policy = policy;
    updateScale();
}

// A 1920x960 frame over a 960x640 design gives scales of 2 and 1.5.
void GLView::updateScale() {
    // Exact fit: each axis stretched on its own, so the design area fills the frame.
    _scaleX = _designSize.width > 0.0f ? _frameSize.width / _designSize.width : 1.0f;
    _scaleY = _designSize.height > 0.0f ? _frameSize.height / _designSize.height : 1.0f;
}

Vec2 GLView::frameToDesign(const Vec2& framePixel) const {
    // A frame of zero width or height gives a zero scale, which must not be divided by.
    if (_scaleX == 0.0f || _scaleY == 0.0f) return Vec2::ZERO;
    // At those scales, pixel (480, 240) becomes (240, (960 - 240) / 1.5) = (240, 480).
    return Vec2(framePixel.x / _scaleX, (_frameSize.height - framePixel.y) / _scaleY);
}

Rect GLView::designToFrame(const Rect& designRect) const {
    // The rect's top edge in design space becomes its y in the frame, because the axis flips.
    return Rect(designRect.getMinX() * _scaleX, (_designSize.height - designRect.getMaxY()) * _scaleY,
                designRect.size.width * _scaleX, designRect.size.height * _scaleY);
}

}  // namespace engine
