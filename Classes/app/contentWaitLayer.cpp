#include "app/contentWaitLayer.h"

#include "app/buildingKit.h"
#include "app/laterContent.h"

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/text/Label.h"

#include <string>

namespace {

constexpr int kAboveEverything = 100000;
constexpr float kDotSeconds = 0.4f;

}  // namespace

contentWaitLayer* contentWaitLayer::create() { return engine::createAutoreleased<contentWaitLayer>(); }

void contentWaitLayer::openWhenArrived(Opener open) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (laterContent::arrived() || !scene) {
        open();
        return;
    }
    auto* layer = create();
    layer->open_ = std::move(open);
    scene->addChild(layer, kAboveEverything);
}

bool contentWaitLayer::init() {
    if (!Layer::init()) return false;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), engine::Director::DESIGN_WIDTH,
                                        engine::Director::DESIGN_HEIGHT));
    word_ = engine::Label::createWithTTF("読み込み中", "FOT-KurokaneStd-EB.ttf", 40.0f);
    if (word_) {
        word_->setTextColor(engine::Color4B(255, 255, 255, 255));
        word_->setPosition(buildingKit::screenCentre());
        addChild(word_);
    }
    engine::swallowTouches(this);
    scheduleUpdate();
    return true;
}

void contentWaitLayer::update(float dt) {
    if (!laterContent::arrived()) {
        runDots(dt);
        return;
    }
    // The layer stays alive until the frame ends: it is leaving from its own update.
    retain();
    autorelease();
    unscheduleUpdate();
    const Opener open = std::move(open_);
    removeFromParent();
    open();
}

void contentWaitLayer::runDots(float dt) {
    shownFor_ += dt;
    const int dots = static_cast<int>(shownFor_ / kDotSeconds) % 4;
    std::string text = "読み込み中";
    for (int i = 0; i < dots; ++i) text += "・";
    if (word_ && word_->getString() != text) word_->setString(text);
}
