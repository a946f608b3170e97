/*
 * Builds frames, each a rectangle of a texture plus a rotation flag, an offset and an original
 * size. The create calls look the texture up by name and go through createWithTexture to
 * initWithTexture. A frame holds one reference to its texture until the texture is replaced or the
 * frame is destroyed.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "render/ResourceLookup.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    Texture2D* texture = lookUpTexture(filename);
    if (!texture) return nullptr;
    return create(filename, Rect(Vec2::ZERO, texture->getContentSize()));
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = lookUpTexture(filename);
    if (!texture) return nullptr;
    SpriteFrame* frame = createWithTexture(texture, rect);
    // createWithTexture sets no name, so a caller that wants one sets it afterwards, as here and
    // in clone.
    if (frame) frame->setName(filename);
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    return autoreleaseOrDelete(frame, frame->initWithTexture(texture, rect, rotated, offset, originalSize));
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // Retaining first matters when the same texture is set again: a count of 1 goes to 2 and back
    // to 1, where releasing first would destroy it.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    SpriteFrame* copy = createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
    copy->setName(_name);
    return copy;
}

}  // namespace engine
