#pragma once
// A rectangle of a texture, possibly trimmed (offset + original size) and rotated 90
// degrees clockwise inside the atlas. The name is the file or atlas frame name it came
// from, which sprites report as their resource name.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The whole image file as a frame; null (logged) when the file cannot load.
    static SpriteFrame* create(const std::string& filename);
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    SpriteFrame() = default;
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    // In texture pixels; when rotated, the size is the un-rotated size on screen.
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    // Centre of the trimmed rectangle relative to the centre of the original image.
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    SpriteFrame* clone() const;

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
    std::string _name;
};

}  // namespace engine
