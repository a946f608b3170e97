/*
 * Holds a texture together with the part of it to show, and turns both into one textured quad per
 * draw. The create functions go through an init method, and these end in the same setters that can
 * change the picture later. The setters fill the rectangle, its rotation, the trim offset and the
 * untrimmed size, which draw reads as one set, so they have to be changed together. The sprite
 * owns one reference to its texture, exchanged in setTextureRetained and given up in the
 * destructor.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "render/ResourceLookup.h"

#include <utility>

namespace engine {

namespace {
// Takes the init step as a callable so that each overload can pass its own; its result goes to
// autoreleaseOrDelete along with the new sprite.
template <typename Init>
Sprite* createSprite(Init&& init) {
    auto* sprite = new Sprite();
    return autoreleaseOrDelete(sprite, init(sprite));
}
}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return createSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createSprite([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

bool Sprite::init() {
    // Without a texture the sizes become zero and the name empty, and draw returns at once.
    setTexture(static_cast<Texture2D*>(nullptr));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = lookUpTexture(filename);
    if (!texture) return false;
    setTexture(texture);
    // Comes after setTexture, which puts the texture's own path here; the name asked for has to
    // win.
    _resourceName = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = lookUpTexture(filename);
    if (!texture) return false;
    // Skips setTexture, whose full-size rectangle would only be replaced by the next call.
    setTextureRetained(texture);
    setTextureRect(rect);
    _resourceName = filename;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    setTextureRetained(texture);
    setTextureRect(rect, rotated, rect.size);
    _resourceName = texture->getPath();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    // A name that is not found arrives as null and makes the init fail there.
    return initWithSpriteFrame(lookUpSpriteFrame(frameName));
}

void Sprite::setTextureRetained(Texture2D* texture) {
    // Retaining first matters when the same texture is set again: if the sprite holds the only
    // reference, the count goes from 1 to 2 and back to 1, where releasing first would destroy the
    // texture.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = lookUpTexture(filename);
    // A failed lookup leaves the present picture in place.
    if (!texture) return;
    setTexture(texture);
    _resourceName = filename;
}

void Sprite::setTexture(Texture2D* texture) {
    setTextureRetained(texture);
    const Size size = texture ? texture->getContentSize() : Size::ZERO;
    setTextureRect(Rect(Vec2::ZERO, size));
    _resourceName = texture ? texture->getPath() : std::string();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // A plain rectangle carries no trimming, so an offset left by an earlier sprite frame must not
    // shift it.
    _frameOffset = Vec2::ZERO;
    _originalSize = untrimmedSize;
    // Replaces any size set through setContentSize, so a stretched sprite returns to its natural
    // size.
    Node::setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Keeps the frame alive up to the last read below, whatever releasing the old texture sets
    // off.
    RefPtr<SpriteFrame> keep(frame);
    setTextureRetained(frame->getTexture());
    _rect = frame->getRect();
    _rectRotated = frame->isRotated();
    _frameOffset = frame->getOffset();
    _originalSize = frame->getOriginalSize();
    Node::setContentSize(_originalSize);
    _resourceName = frame->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) { setSpriteFrame(lookUpSpriteFrame(frameName)); }

SpriteFrame* Sprite::getSpriteFrame() const {
    // Built anew from the current state at each call, so the result is not the object once given
    // to setSpriteFrame; isFrameDisplayed compares contents instead.
    SpriteFrame* frame = SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _frameOffset, _originalSize);
    frame->setName(_resourceName);
    return frame;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Texture and rectangle decide; rotation, offset and name are not compared.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect;
}

// _originalSize stays as it was, and the ratio of the two sizes becomes the stretch in draw.
void Sprite::setContentSize(const Size& size) { Node::setContentSize(size); }

void Sprite::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !_texture || _displayedOpacity == 0) return;
    // Both sizes are divisors for the stretch below.
    if (_originalSize.width <= 0.0f || _originalSize.height <= 0.0f) return;

    // Where the (possibly trimmed) rectangle sits inside the untrimmed image, then
    // stretched when the content size was set to something else.
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    float x0 = (_originalSize.width - w) * 0.5f + _frameOffset.x;
    const float y0 = (_originalSize.height - h) * 0.5f + _frameOffset.y;
    // Mirrors the place within the untrimmed image. With an original width of 100, w of 60 and an
    // offset of 5, x0 is 25; flipped it is 100 - 85 = 15, so the left and right margins change
    // places.
    if (_flippedX) x0 = _originalSize.width - (x0 + w);
    float y = y0;
    if (_flippedY) y = _originalSize.height - (y0 + h);
    const float sx = _contentSize.width / _originalSize.width;
    const float sy = _contentSize.height / _originalSize.height;
    // The order is bottom-left, bottom-right, top-left, top-right, and every texture coordinate
    // table below has to follow it.
    const Vec2 corners[4] = {Vec2(x0 * sx, y * sy), Vec2((x0 + w) * sx, y * sy), Vec2(x0 * sx, (y + h) * sy),
                             Vec2((x0 + w) * sx, (y + h) * sy)};

    const float texW = static_cast<float>(_texture->getPixelsWide());
    const float texH = static_cast<float>(_texture->getPixelsHigh());
    if (texW <= 0.0f || texH <= 0.0f) return;
    float uv[4][2];
    if (_rectRotated) {
        // Stored turned a quarter clockwise in the atlas: width and height swap.
        const float left = _rect.origin.x / texW;
        const float right = (_rect.origin.x + h) / texW;
        const float top = _rect.origin.y / texH;
        const float bottom = (_rect.origin.y + w) / texH;
        // `_rect` keeps the upright size, so h runs across the atlas and w down it: a 60 by 30
        // picture at (10, 20) covers x 10 to 40 and y 20 to 80. The turn brings the picture's
        // bottom-left corner to the top-left of that area.
        const float rotatedUv[4][2] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        std::copy(&rotatedUv[0][0], &rotatedUv[0][0] + 8, &uv[0][0]);
    } else {
        const float left = _rect.origin.x / texW;
        const float right = (_rect.origin.x + w) / texW;
        const float top = _rect.origin.y / texH;
        const float bottom = (_rect.origin.y + h) / texH;
        const float plainUv[4][2] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
        std::copy(&plainUv[0][0], &plainUv[0][0] + 8, &uv[0][0]);
    }
    // Moving the rectangle did not mirror its pixels; exchanging the coordinates of opposite
    // corners does. Working by corner rather than by axis makes this right for rotated frames too.
    if (_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }

    QuadCommand quad;
    quad.texture = _texture;
    quad.blend = _blendFunc;
    quad.setCorners(transform, corners, uv, Color4B(_displayedColor, _displayedOpacity));
    renderer->addQuad(quad);
}

}  // namespace engine
