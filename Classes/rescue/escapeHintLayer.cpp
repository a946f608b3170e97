/*
 * Shows the hint popup in one of two states: locked, with a mosaic over the text and the unlock
 * buttons showing, or unlocked, with the text readable and the buttons hidden. init builds the
 * pieces, then picks the state from the shared hintUnlocked flag. A press on a button only starts
 * something outside the layer; the change to unlocked comes back as the share_end event, which
 * finishSNS handles. Closing is left to the delegate.
 */
#include "rescue/escapeHintLayer.h"

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "app/jsonManager.h"
#include "rescue/escapeHintLayerDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"

namespace {

constexpr const char* kFont = "FOT-KurokaneStd-EB.ttf";
constexpr float kButtonY = 95.0f;

// Acts only on the end of a touch, so beginning, moving or cancelling one does nothing. The action
// is moved into the listener and lives as long as that does.
void onTouchEnd(customButton* button, std::function<void()> action) {
    button->addTouchEventListener([action = std::move(action)](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) action();
    });
}

}  // namespace

escapeHintLayer* escapeHintLayer::create(int pattern) { return engine::createAutoreleased<escapeHintLayer>(pattern); }

bool escapeHintLayer::init(int pattern) {
    if (!Layer::init()) return false;
    pattern_ = pattern;
    if (auto* shade = engine::Sprite::create("hint_black_base.png")) {
        shade->setPosition(buildingKit::screenCentre());
        addChild(shade, 0, kShadeTag);
    }
    // The popup has to be built before the two state calls below, since they skip pieces that are
    // null and would otherwise have nothing to act on.
    addPopup();
    const bool unlocked = AppCommon::shareAppCommon()->hintUnlocked;
    showUnlocked(unlocked);
    setButtonVisible(!unlocked);
    listenForUnlock();
    swallowTouches();
    return true;
}

void escapeHintLayer::addPopup() {
    auto* popup = engine::Sprite::create("hint_popup.png");
    if (!popup) return;
    popup->setPosition(engine::Vec2(popup->getContentSize().width / 2.0f, 606.0f));
    addChild(popup, 1, kPopupTag);
    addText(popup);
    addButtons(popup);
}

void escapeHintLayer::addText(engine::Sprite* popup) {
    const engine::Size size = popup->getContentSize();
    text_ = engine::Label::createWithTTF(AppCommon::shareAppCommon()->hintText, kFont, 25.0f,
                                         engine::Size(270.0f, 165.0f), engine::TextHAlignment::LEFT);
    if (text_) {
        text_->setTextColor(engine::Color4B(111, 51, 16, 255));
        text_->setAdditionalKerning(-1.0f);
        text_->setLineHeight(30.0f);
        // Anchored at its top left corner, the text keeps its first line in place and grows
        // downwards. At a line height of 30, five lines fit into the 165 points of the box.
        text_->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        text_->setPosition(engine::Vec2(278.0f, size.height - 225.0f));
        popup->addChild(text_, 2, kTextTag);
    }
    mosaic_ = engine::Sprite::create("hint_hint_mosaic.png");
    if (mosaic_) {
        mosaic_->setPosition(engine::Vec2(size.width / 2.0f + 100.0f, size.height / 2.0f - 20.0f));
        popup->addChild(mosaic_, 3, kMosaicTag);
    }
}

void escapeHintLayer::addButtons(engine::Sprite* popup) {
    const engine::Size size = popup->getContentSize();
    videoButton_ = customButton::create(customButtonType{0}, "hint_button_cm.png", "");
    if (videoButton_) {
        videoButton_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        // Both buttons are anchored at their left edge. Subtracting the width puts this one's
        // right edge at 315, and the share button starts at 325, so the gap is 10 points whatever
        // the picture widths.
        videoButton_->setPosition(engine::Vec2(315.0f - videoButton_->getContentSize().width, kButtonY));
        onTouchEnd(videoButton_, [this] { pressVideoButton(); });
        popup->addChild(videoButton_, 4, kVideoButtonTag);
    }
    shareButton_ = customButton::create(customButtonType{0}, "hint_button_twitter_2.png", "");
    if (shareButton_) {
        shareButton_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        shareButton_->setPosition(engine::Vec2(325.0f, kButtonY));
        onTouchEnd(shareButton_, [this] { pressShareButton(); });
        popup->addChild(shareButton_, 4, kShareButtonTag);
    }
    if (auto* close = customButton::create(customButtonType{0}, "hint_button_close.png", "")) {
        close->setPosition(engine::Vec2(size.width - 30.0f, size.height - 20.0f));
        onTouchEnd(close, [this] { pressCloseButton(); });
        popup->addChild(close, 5);
        engine::ui::BackKey::listen(this, close, true);
    }
}

// Text and mosaic swap by opacity and both stay in the popup. isUnlockedOnScreen reads the text's
// opacity of 255 as the sign of the unlocked state, so a fade here would delay its answer.
void escapeHintLayer::showUnlocked(bool unlocked) {
    if (text_) text_->setOpacity(unlocked ? 255 : 0);
    if (mosaic_) mosaic_->setOpacity(unlocked ? 0 : 255);
}

void escapeHintLayer::listenForUnlock() {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // This listener captures the layer, so it is tied to the layer's place in the scene graph and
    // goes away with it. The one below captures nothing and can therefore stay behind.
    auto* shareEnd = engine::EventListenerCustom::create("share_end", [this](engine::EventCustom*) { finishSNS(); });
    events->addEventListenerWithSceneGraphPriority(shareEnd, this);
    // This one outlives the popup (each popup adds another); leaving the stage or the
    // rescue removes every listener of the event.
    auto* videoStarts = engine::EventListenerCustom::create("call_UnityAds", [](engine::EventCustom*) {
        engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
        engine::log(" BGMが止まりました");
    });
    events->addEventListenerWithFixedPriority(videoStarts, 1);
}

void escapeHintLayer::swallowTouches() { engine::swallowTouches(this); }

// Where the platform has no video ad to play (a desktop window, a page), the video button
// could only say so: the share button alone unlocks there.
void escapeHintLayer::setButtonVisible(bool visible) {
    if (videoButton_) videoButton_->setVisible(visible && AdManager::getInstance()->platformAds().videoAds);
    if (shareButton_) shareButton_->setVisible(visible);
}

void escapeHintLayer::finishSNS() {
    showUnlocked(true);
    setButtonVisible(false);
    // Kept outside the layer, so a popup opened later starts unlocked in init.
    AppCommon::shareAppCommon()->hintUnlocked = true;
}

bool escapeHintLayer::isUnlockedOnScreen() const { return text_ && text_->getOpacity() == 255; }

// A description X and a share text Y give 「X」Y.
std::string escapeHintLayer::shareTextFor(int patternNo) {
    const auto* config = jsonManager::shareJsonManager();
    return "「" + config->failDesc(patternNo) + "」" + config->shareText();
}

void escapeHintLayer::pressVideoButton() { NativeCodeLauncher::startAdMovie(); }

void escapeHintLayer::pressShareButton() {
    // Pattern 11 gives failure_share_11.png. Image and text are named locals so that their c_str
    // pointers stay valid until the call returns.
    const std::string image = "failure_share_" + std::to_string(pattern_) + ".png";
    const std::string text = shareTextFor(pattern_);
    constexpr int kFromHint = 1;
    NativeCodeLauncher::showShareList(text.c_str(), jsonManager::shareJsonManager()->shareUrl().c_str(), image.c_str(),
                                      kFromHint);
}

void escapeHintLayer::pressCloseButton() {
    // The layer does not remove itself; without a delegate the popup stays open.
    if (delegate_) delegate_->destryEscapeHintLayer();
}
