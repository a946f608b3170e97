#include "engine/ui/ImageView.h"

#include "engine/render/Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    auto* view = new ImageView();
    return autoreleaseOrDelete(view, view->init(image, type));
}

ImageView::ImageView() = default;

ImageView::~ImageView() {
    if (_image) _image->release();
}

bool ImageView::init() { return init(""); }

bool ImageView::init(const std::string& image, TextureResType type) {
    if (!Widget::init()) return false;
    loadTexture(image, type);
    return true;
}

void ImageView::loadTexture(const std::string& image, TextureResType type) {
    Sprite* loaded = loadImage(image, type);
    // Retained before the old sprite is let go, because a freshly created sprite is not yet owned
    // by the view.
    if (loaded) loaded->retain();
    if (_image) _image->release();
    _image = loaded;
    _imageName = loaded ? image : "";
    setContentSize(loaded ? loaded->getContentSize() : Size::ZERO);
}

void ImageView::draw(Renderer* renderer, const AffineTransform& transform) { drawImage(_image, renderer, transform); }

}  // namespace engine::ui
