#include "engine/ui/Button.h"

#include "engine/render/Sprite.h"

namespace engine::ui {

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& pressedImage,
                       const std::string& disabledImage, TextureResType type) {
    auto* button = new Button();
    return autoreleaseOrDelete(button, button->init(normalImage, pressedImage, disabledImage, type));
}

Button::Button() = default;

Button::~Button() {
    // Passing null gives up the button's reference and clears the slot.
    replaceImage(_normalImage, nullptr);
    replaceImage(_pressedImage, nullptr);
    replaceImage(_disabledImage, nullptr);
}

bool Button::init() { return init("", "", ""); }

bool Button::init(const std::string& normalImage, const std::string& pressedImage, const std::string& disabledImage,
                  TextureResType type) {
    if (!Widget::init()) return false;
    loadTextures(normalImage, pressedImage, disabledImage, type);
    setTouchEnabled(true);
    declareTouchArea();
    return true;
}

void Button::replaceImage(Sprite*& slot, Sprite* image) {
    // Retaining before releasing matters when both are the same sprite: the other order could drop
    // its last reference and destroy it.
    if (image) image->retain();
    if (slot) slot->release();
    slot = image;
}

void Button::loadTextures(const std::string& normalImage, const std::string& pressedImage,
                          const std::string& disabledImage, TextureResType type) {
    loadTextureNormal(normalImage, type);
    loadTexturePressed(pressedImage, type);
    loadTextureDisabled(disabledImage, type);
}

void Button::loadTextureNormal(const std::string& image, TextureResType type) {
    replaceImage(_normalImage, loadImage(image, type));
    // The name is kept only if a sprite was obtained, so name and image agree.
    _normalName = _normalImage ? image : "";
    // Only the normal image sizes the button; without one the size falls to zero, and pressing
    // never changes it.
    setContentSize(_normalImage ? _normalImage->getContentSize() : Size::ZERO);
}

void Button::loadTexturePressed(const std::string& image, TextureResType type) {
    replaceImage(_pressedImage, loadImage(image, type));
    _pressedName = _pressedImage ? image : "";
}

void Button::loadTextureDisabled(const std::string& image, TextureResType type) {
    replaceImage(_disabledImage, loadImage(image, type));
    _disabledName = _disabledImage ? image : "";
}

// A missing state image breaks out of the switch to the normal one, so the result is null only
// when that is missing too.
Sprite* Button::getDisplayedImage() const {
    switch (getBrightStyle()) {
    case BrightStyle::HIGHLIGHT:
        if (_pressedImage) return _pressedImage;
        break;
    case BrightStyle::NONE:
        if (_disabledImage) return _disabledImage;
        break;
    case BrightStyle::NORMAL: break;
    }
    return _normalImage;
}

void Button::draw(Renderer* renderer, const AffineTransform& transform) {
    drawImage(getDisplayedImage(), renderer, transform);
}

}  // namespace engine::ui
