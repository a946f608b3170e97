#pragma once
// A widget showing one image (file or atlas frame); its content size is the image's.
// Touch is off unless switched on.

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& image, TextureResType type = TextureResType::LOCAL);
    ImageView();
    ~ImageView() override;
    std::string getDescription() const override { return "ImageView"; }

    // A missing image logs and leaves the view empty and zero-sized.
    void loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    const std::string& getResourceName() const { return _imageName; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    Sprite* _image = nullptr;
    std::string _imageName;
};

}  // namespace engine::ui
