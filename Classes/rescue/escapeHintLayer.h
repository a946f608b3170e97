#pragma once

#include "engine/core/Layer.h"

#include <string>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class customButton;
class escapeHintLayerDelegate;

// The hint popup of the game-over screen: this run's hint text under a mosaic, unlocked by
// a video ad or by the end of a share and then readable for the rest of the run. It takes
// every touch while it is shown and asks its owner to remove it through the close button.
class escapeHintLayer : public engine::Layer {
public:
    enum Tag {
        kShadeTag = 0,
        kPopupTag = 1
    };
    // Children of the popup.
    enum PopupTag {
        kTextTag = 2,
        kMosaicTag = 3,
        kVideoButtonTag = 4,
        kShareButtonTag = 5
    };

    // The hint popup of the game-over screen of failure `pattern`, which its share names.
    static escapeHintLayer* create(int pattern);
    bool init(int pattern);

    void setDelegate(escapeHintLayerDelegate* delegate) { delegate_ = delegate; }

    void setButtonVisible(bool visible);
    // The unlock: the text shows, the mosaic goes, and the run remembers it.
    void finishSNS();

    // The three buttons, as a touch ending on them works them.
    void pressVideoButton();
    void pressShareButton();
    void pressCloseButton();

    bool isUnlockedOnScreen() const;
    // The share sheet's text for a failure pattern: "「description」share text".
    static std::string shareTextFor(int patternNo);

private:
    void addPopup();
    void addText(engine::Sprite* popup);
    void addButtons(engine::Sprite* popup);
    void showUnlocked(bool unlocked);
    void listenForUnlock();
    void swallowTouches();

    int pattern_ = 0;
    escapeHintLayerDelegate* delegate_ = nullptr;
    engine::Label* text_ = nullptr;
    engine::Sprite* mosaic_ = nullptr;
    customButton* videoButton_ = nullptr;
    customButton* shareButton_ = nullptr;
};
