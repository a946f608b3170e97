#include "engine/ui/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
Sprite* imageOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback) {
    auto* item = new MenuItemImage();
    return autoreleaseOrDelete(item, item->initWithNormalImage(normalImage, selectedImage, disabledImage, callback));
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback) {
    Sprite* normal = imageOrNull(normalImage);
    _normalName = normal ? normalImage : "";
    return initWithNormalSprite(normal, imageOrNull(selectedImage), imageOrNull(disabledImage), callback);
}

}  // namespace engine
