#pragma once
// A plain widget container (a page of a page view, a panel). Its anchor is its lower-left
// corner. It can fill its rectangle with a solid colour and clip its children to it.
// Touch is off unless switched on.

#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType {
        NONE,
        SOLID
    };

    static Layout* create();
    bool init() override;
    std::string getDescription() const override { return "Layout"; }

    void setBackGroundColorType(BackGroundColorType type) { _backgroundType = type; }
    BackGroundColorType getBackGroundColorType() const { return _backgroundType; }
    void setBackGroundColor(const Color3B& color) { _backgroundColor = color; }
    const Color3B& getBackGroundColor() const { return _backgroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _backgroundOpacity; }

    // Children show (and take touches) only inside the layout's rectangle.
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    BackGroundColorType _backgroundType = BackGroundColorType::NONE;
    Color3B _backgroundColor;
    uint8_t _backgroundOpacity = 255;
    bool _clippingEnabled = false;
};

}  // namespace engine::ui
