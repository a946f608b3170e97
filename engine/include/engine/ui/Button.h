#pragma once
// An image button. Its content size is the normal image's size; the pressed image (if
// any) shows while a press is inside, the disabled image (if any) while disabled or not
// bright. An empty name means "none": the normal image shows instead, so a button never
// vanishes. Touch is on from the start. Images can be files or atlas frames.

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);

    bool init() override;
    // For subclasses' own factories: false only when the node itself cannot be made; a
    // missing image logs and leaves an empty (zero-sized) button.
    virtual bool init(const std::string& normalImage, const std::string& pressedImage = "",
                      const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);

    Button();
    ~Button() override;
    std::string getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normalImage, const std::string& pressedImage,
                      const std::string& disabledImage = "", TextureResType type = TextureResType::LOCAL);
    // Also resizes the button to the new image.
    void loadTextureNormal(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& image, TextureResType type = TextureResType::LOCAL);

    // The normal image's file or frame name ("" when none loaded); the automation dump
    // prints it.
    const std::string& getResourceName() const { return _normalName; }
    const std::string& getPressedImageName() const { return _pressedName; }
    const std::string& getDisabledImageName() const { return _disabledName; }
    // The image drawn in the current state (null for an empty button).
    Sprite* getDisplayedImage() const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    static void replaceImage(Sprite*& slot, Sprite* image);

    Sprite* _normalImage = nullptr;
    Sprite* _pressedImage = nullptr;
    Sprite* _disabledImage = nullptr;
    std::string _normalName;
    std::string _pressedName;
    std::string _disabledName;
};

}  // namespace engine::ui
