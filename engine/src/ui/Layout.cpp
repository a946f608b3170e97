#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Decided once, so a push always gets its pop even if a visited child changes the clipping
    // flag or the visibility.
    const bool clip = _clippingEnabled && renderer && isVisible();
    if (clip) {
        AffineTransform world = getNodeToParentTransform().concat(parentTransform);
        renderer->pushScissor(world.applyToRect(Rect(Vec2::ZERO, getContentSize())));
    }
    Widget::visit(renderer, parentTransform);
    if (clip) renderer->popScissor();
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || _backgroundType != BackGroundColorType::SOLID) return;
    const Color3B& tint = getDisplayedColor();
    // The two opacities multiply: 128 under a displayed 128 gives 128 * 128 / 255 = 64.
    const auto alpha = static_cast<uint8_t>(_backgroundOpacity * getDisplayedOpacity() / 255);
    const Color4B color(static_cast<uint8_t>(_backgroundColor.r * tint.r / 255),
                        static_cast<uint8_t>(_backgroundColor.g * tint.g / 255),
                        static_cast<uint8_t>(_backgroundColor.b * tint.b / 255), alpha);
    const Size& size = getContentSize();
    // Corners run row by row in a zigzag, not around the edge.
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    QuadCommand quad;
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i].position = transform.apply(corners[i]);
        quad.vertices[i].color = color;
    }
    renderer->addQuad(quad);
}

}  // namespace engine::ui
