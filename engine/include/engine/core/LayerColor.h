/*
 * Puts a drawn fill behind a layer's children; the class itself stores just a blend function, so
 * the fill's colour, opacity and size live in the state inherited from Node.
 */
#pragma once
// A layer filled with one colour; its opacity is the fill's alpha.

#include "engine/core/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    std::string getDescription() const override { return "LayerColor"; }

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    // Non-premultiplied blending weights the colour by alpha while blending, so a colour already
    // multiplied by its alpha would come out too dark.
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
