/*
 * Draws a rectangle of one colour, the size of the window unless a size is given. The create and
 * init variants meet in the sized initWithColor, which splits the colour into the node's colour
 * and opacity; draw uses the displayed values, which include what the parent cascades.
 */
#include "engine/core/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return autoreleaseOrDelete(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseOrDelete(layer, layer->initWithColor(color, width, height));
}

// Fully transparent, so draw skips the layer until its opacity is raised.
bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Layer's own init is named because this class's init calls initWithColor, and an unqualified
    // call would recurse without end. It sets the window size, so the requested size has to
    // follow.
    if (!Layer::init()) return false;
    _color = Color3B(color.r, color.g, color.b);
    _opacity = color.a;
    updateDisplayedColor();
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    // With opacity 0 nothing would show, so no quad is queued.
    if (!renderer || _displayedOpacity == 0) return;
    QuadCommand quad;
    quad.texture = nullptr;
    quad.blend = _blendFunc;
    const Color4B color(_displayedColor, _displayedOpacity);
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    // Corners run lower left, lower right, upper left, upper right, and each is transformed here,
    // so the quad follows rotation and scale.
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h)};
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = transform.apply(corners[i]);
        quad.vertices[i].color = color;
    }
    renderer->addQuad(quad);
}

}  // namespace engine
