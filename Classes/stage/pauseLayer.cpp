/*
 * Builds the popup in init, a fading shade under a framed pair of buttons, and reports the
 * player's choice through answer. The popup never closes itself: the delegate's removeResumeLayer
 * fades and removes it, so setDelegate must be called after create for either button to have an
 * effect.
 */
#include "stage/pauseLayer.h"

#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/stageGeometry.h"
#include "stage/pauseLayerDelegate.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BackKey.h"

pauseLayer* pauseLayer::create() { return engine::createAutoreleased<pauseLayer>(); }

bool pauseLayer::init() {
    if (!Layer::init()) return false;
    // The stage closes the popup by fading it; its pictures fade along with it.
    setCascadeOpacityEnabled(true);

    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), stageGeometry::kScreenWidth,
                                             stageGeometry::kScreenHeight);
    shade->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(shade, 0, kShadeTag);
    // The shade starts fully transparent and stops at 130 of 255, about half black, so the stage
    // stays visible behind the popup.
    shade->runAction(engine::FadeTo::create(0.3f, 130));

    auto* frame = buildingKit::addPicture(this, {"returnpopup_frame.png", buildingKit::screenCentre(), 1, kFrameTag});
    // The buttons are children of the frame, so the frame must pass opacity on as well, or they
    // would stay opaque while the popup fades.
    frame->setCascadeOpacityEnabled(true);
    addButtons(frame);

    engine::swallowTouches(this);
    return true;
}

void pauseLayer::addButtons(engine::Node* frame) {
    const engine::Size size = frame->getContentSize();
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    auto* back = customButton::create(customButtonType{0}, "returnpopup_return_button.png", "");
    auto* play = customButton::create(customButtonType{0}, "returnpopup_play_button.png", "");
    if (!back || !play) return;
    back->setPosition(centre);
    // Measured from the upper button's centre: if that button is 80 high, this one sits 100 lower.
    play->setPosition(engine::Vec2(centre.x, centre.y - back->getContentSize().height - 20.0f));
    back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) answer(false);
    });
    play->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) answer(true);
    });
    frame->addChild(back);
    frame->addChild(play);
    // The back key is tied to the button that plays on, not the one that leaves the stage.
    engine::ui::BackKey::listen(this, play, true);
}

void pauseLayer::answer(bool resume) {
    if (delegate_) delegate_->removeResumeLayer(resume);
}
