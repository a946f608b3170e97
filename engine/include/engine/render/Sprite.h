#pragma once
// A node showing a texture rectangle (or nothing: an empty sprite is a plain container).
// Missing images give a null factory result and one log line.

#include "engine/core/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    Sprite();
    ~Sprite() override;
    std::string getDescription() const override { return "Sprite"; }

    // Shows the whole image; the content size becomes the image size. A missing file logs
    // and leaves the sprite as it was.
    virtual void setTexture(const std::string& filename);
    // Shows the whole texture (null = nothing).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // In texture pixels; the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // The content size becomes the frame's original (untrimmed) size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    // A new frame describing what the sprite shows now (for restoring it later).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // The file or frame name shown ("" for an empty sprite).
    const std::string& getResourceName() const { return _resourceName; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // A content size different from the frame's stretches the image to fill it.
    void setContentSize(const Size& size) override;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    void setTextureRetained(Texture2D* texture);

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _frameOffset;
    Size _originalSize;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string _resourceName;
};

}  // namespace engine
