#pragma once
// A sprite menu item made from image files; a missing selected image shows the normal.

#include "engine/ui/MenuItemSprite.h"

#include <string>

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const ccMenuCallback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const ccMenuCallback& callback = nullptr);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, const ccMenuCallback& callback);
    std::string getDescription() const override { return "MenuItemImage"; }

    // The normal image's file name (the automation dump prints it).
    const std::string& getResourceName() const { return _normalName; }

private:
    std::string _normalName;
};

}  // namespace engine
