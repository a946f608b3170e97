#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <string>

// One failure pattern in full size with its description. The arrows step to the previous or
// next pattern met (wrapping around the twelve), marking each as opened; the share button
// hands the picture, the description and the configuration's share text to the share sheet.
class AdWebView;

class logDetailScene : public engine::Layer {
public:
    enum Tag {
        kPictureTag = 0,
        kReturnButtonTag = 1,
        kPlateTag = 2,
        kDescriptionTag = 3,  // child of the plate
        kMenuTag = 4,
        kLeftArrowTag = 5,   // child of the menu
        kRightArrowTag = 6,  // child of the menu
    };

    static engine::Scene* createSceneWithFailNumber(int number);
    bool initwithFailureNumber(int number);
    void onEnter() override;
    void onExit() override;

    void setFailureSprite(bool forward);
    void share();
    void showBannerAd();

    int failureNumber() const { return failureNumber_; }
    // The text the share sheet gets: the description in corner brackets, then the share text.
    static std::string shareTextFor(int number);

private:
    void postDefaultSprite();
    void addPlate(float y);
    void addMenu();
    static std::string pictureFor(int number);

    int failureNumber_ = 0;
    // The banner ad; a child of the layer.
    AdWebView* bannerView_ = nullptr;
};
