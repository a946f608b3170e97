/*
 * Shows a talking character with a framed text, whose lines come from jsonManager. init() builds
 * the parts both modes share; the owner then calls createEscapeLayer() or createFailureLayer(),
 * which adds the button, sets up the back key and starts the mouth moving. In escape mode each
 * press goes through nextLineNumber() to showLine(), which keeps the line number, the text and the
 * icon row in step. The layer does not remove itself: the close button and the end of the gasp ask
 * the delegate to do it. Pictures that fail to load leave null members, which the later steps
 * check.
 */
#include "app/tutorialLayer.h"

#include "app/buildingKit.h"
#include "app/customButton.h"
#include "app/jsonManager.h"
#include "app/tutorialLayerDelegate.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kFont = "FOT-KurokaneStd-EB.ttf";
constexpr float kMouthInterval = 0.3f;
const char* const kIcons[] = {"escape_icon_dide.png", "escape_icon_plane.png", "escape_icon_bread.png",
                              "escape_icon_stone.png"};
// Paired with kIcons by index, so both need the same length. The row's 0.7 scale brings the
// 130-point spacing down to 91 in the frame.
constexpr float kIconX[] = {210.0f, 340.0f, 470.0f, 600.0f};

const jsonManager* config() { return jsonManager::shareJsonManager(); }

// Signed, so that for an empty list lineCount() - 1 is -1 and the comparison in nextLineNumber()
// holds, where an unsigned size would wrap round to a huge number.
int lineCount() { return static_cast<int>(config()->tutorials().size()); }

}  // namespace

tutorialLayer* tutorialLayer::create() { return engine::createAutoreleased<tutorialLayer>(); }

bool tutorialLayer::init() {
    if (!Layer::init()) return false;
    addFrame();
    addCharacter();
    swallowTouches();
    return true;
}

void tutorialLayer::addFrame() {
    frame_ = engine::Sprite::create("tutorial_frame.png");
    // Text, icon row, buttons and gasp are all children of the frame, so without its picture none
    // of them is made.
    if (!frame_) return;
    frame_->setPosition(buildingKit::screenCentre());
    addChild(frame_, 1, kFrameTag);
    const engine::Size size = frame_->getContentSize();
    text_ = engine::Label::createWithTTF(config()->tutorialLine(0), kFont, 30.0f,
                                         engine::Size(size.width - 140.0f, size.height - 170.0f),
                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    if (text_) {
        text_->setTextColor(engine::Color4B(153, 76, 0, 255));
        text_->setAdditionalKerning(-1.0f);
        text_->setLineHeight(40.0f);
        text_->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        text_->setPosition(engine::Vec2(70.0f, size.height - 60.0f));
        frame_->addChild(text_, 3, kTextTag);
    }
    addIconRow(frame_);
}

void tutorialLayer::addIconRow(engine::Sprite* frame) {
    auto* row = engine::Sprite::create();
    row->setPosition(engine::Vec2(0.0f, 180.0f));
    row->setScale(0.7f);
    for (size_t i = 0; i < std::size(kIcons); ++i) {
        if (auto* icon = engine::Sprite::createWithSpriteFrameName(kIcons[i])) {
            icon->setPosition(engine::Vec2(kIconX[i], 0.0f));
            row->addChild(icon);
        }
    }
    row->setVisible(false);
    frame->addChild(row, 4, kIconRowTag);
    iconRow_ = row;
}

void tutorialLayer::addCharacter() {
    auto* chara = engine::Sprite::create("tutorial_chara.png");
    if (!chara) return;
    const engine::Size size = chara->getContentSize();
    chara->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    // With the anchor in the corner this puts the picture's middle at x 50: a picture 300 wide
    // starts at x -100, its left part beyond the layer's edge.
    chara->setPosition(engine::Vec2(50.0f - size.width / 2.0f, 0.0f));
    addChild(chara, 2, kCharaTag);
    mouth_ = engine::Sprite::create("tutorial_chara_mouth_1.png");
    if (!mouth_) return;
    mouth_->setPosition(engine::Vec2(size.width / 2.0f + 55.0f, size.height / 2.0f + 23.0f));
    chara->addChild(mouth_, 2, kMouthTag);
}

void tutorialLayer::swallowTouches() { engine::swallowTouches(this); }

void tutorialLayer::createEscapeLayer() {
    mode_ = Mode::Escape;
    if (frame_) {
        if (auto* next = customButton::create(customButtonType{0}, "tutorial_return.png", "")) {
            const engine::Size size = frame_->getContentSize();
            next->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
            next->setPosition(engine::Vec2(size.width - 50.0f, 60.0f));
            next->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED) pressNextButton();
            });
            frame_->addChild(next, 5, kNextButtonTag);
        }
    }
    // The first play's overlay has no way back; it keeps the key from the stage, as touches.
    engine::ui::BackKey::block(this);
    schedule(&tutorialLayer::mouthAnimation, kMouthInterval);
}

void tutorialLayer::createFailureLayer() {
    mode_ = Mode::Failure;
    // The last line; with no lines at all nothing is shown.
    lineNumber_ = std::max(lineCount(), 1);
    // Set directly and not through showLine(), so the icon row stays hidden even where the last
    // line is number 2.
    if (text_) text_->setString(config()->tutorialLine(lineCount() - 1));
    engine::ui::Button* closeButton = nullptr;
    if (frame_) {
        if (auto* close = engine::ui::Button::create("hint_button_close.png")) {
            closeButton = close;
            const engine::Size size = frame_->getContentSize();
            close->setTouchEnabled(true);
            close->setPosition(engine::Vec2(size.width - 20.0f, size.height));
            close->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
                if (type == engine::ui::Widget::TouchEventType::ENDED) pressCloseButton();
            });
            frame_->addChild(close, 7, kCloseButtonTag);
        }
    }
    // Still growing in, the overlay already takes every touch: the key too.
    engine::ui::BackKey::listen(this, closeButton, true);
    schedule(&tutorialLayer::mouthAnimation, kMouthInterval);
}

void tutorialLayer::mouthAnimation(float) {
    // Swaps between fully shown and hidden at each call, so at 0.3 s a tick one full cycle takes
    // 0.6 s.
    if (mouth_) mouth_->setOpacity(mouth_->getOpacity() == 255 ? 0 : 255);
}

int tutorialLayer::nextLineNumber(int line, int count, int loopIndex) {
    // From the second-to-last line on (also past it, which a short list reaches at once)
    // the lines loop back; a loop index outside the list would read beyond it.
    if (line >= count - 1) return loopIndex >= 1 && loopIndex <= count ? loopIndex : 1;
    return line + 1;
}

void tutorialLayer::pressNextButton() {
    showLine(nextLineNumber(lineNumber_, lineCount(), config()->tutorialLoopIndex()));
}

void tutorialLayer::showLine(int number) {
    lineNumber_ = number;
    // Line numbers start at 1, the list's index at 0.
    if (text_) text_->setString(config()->tutorialLine(number - 1));
    if (iconRow_) iconRow_->setVisible(number == 2);
}

bool tutorialLayer::isIconRowVisible() const { return iconRow_ && iconRow_->isVisible(); }

void tutorialLayer::charaSurprised() {
    surprised_ = true;
    // Stopped first, as another tick would hide the mouth again; the opacity is then set because
    // the last tick may have left it hidden.
    unschedule(&tutorialLayer::mouthAnimation);
    if (mouth_) {
        mouth_->setOpacity(255);
        // Relative to where the mouth is, so each call lowers it by 8 more: call charaSurprised()
        // once for an overlay.
        mouth_->setPosition(mouth_->getPosition() - engine::Vec2(0.0f, 8.0f));
        mouth_->setTexture("tutorial_chara_mouth_2.png");
    }
    if (!frame_) return;
    auto* gasp = engine::Label::createWithTTF(kGaspText, kFont, 80.0f);
    if (!gasp) return;
    const engine::Size size = frame_->getContentSize();
    gasp->setTextColor(engine::Color4B(255, 0, 0, 255));
    gasp->setAdditionalKerning(-20.0f);
    gasp->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    gasp->setPosition(engine::Vec2(size.width / 2.0f - 60.0f, size.height / 2.0f - 260.0f));
    gasp->setScale(0.0f);
    frame_->addChild(gasp, 6, kGaspTag);
    auto* askRemoval = engine::CallFunc::create([this] {
        if (delegate_) delegate_->destroyTutorialLayer();
    });
    // Four scalings of 0.1 s and a wait of 1 s: the delegate is asked to remove the overlay about
    // 1.4 s after the gasp begins.
    gasp->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 2.0f), engine::ScaleTo::create(0.1f, 1.4f),
                                             engine::ScaleTo::create(0.1f, 1.6f), engine::ScaleTo::create(0.1f, 1.0f),
                                             engine::DelayTime::create(1.0f), askRemoval));
}

void tutorialLayer::pressCloseButton() {
    if (delegate_) delegate_->destroyTutorialLayer();
}
