/*
 * Holds back the opening of a screen until its part of the content has arrived. If it is already
 * there, the opener runs at once; otherwise a layer is put over the running scene and asks again
 * on every update, moving its loading sign meanwhile. Once the part arrives the layer detaches
 * itself and only then runs the opener, which it does once.
 */
#include "app/contentWaitLayer.h"

#include "app/buildingKit.h"
#include "app/laterContent.h"

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/services/FileUtils.h"
#include "engine/text/Label.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kAboveEverything = 100000;
constexpr float kDotSeconds = 0.4f;
constexpr const char* kWord = "読み込み中";
constexpr const char* kFont = "FOT-KurokaneStd-EB.ttf";
constexpr int kSquares = 3;
constexpr float kSquareSide = 24.0f;
constexpr float kSquareStep = 48.0f;
constexpr std::uint8_t kDimSquare = 80;
const engine::Size kSquaresPlate(200.0f, 80.0f);

}  // namespace

contentWaitLayer* contentWaitLayer::create() { return engine::createAutoreleased<contentWaitLayer>(); }

void contentWaitLayer::openWhenArrived(laterContent::Part part, Opener open) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene there is nothing to put the layer on, so the opener runs even if the
    // part has not arrived.
    if (laterContent::arrived(part) || !scene) {
        open();
        return;
    }
    auto* layer = create();
    // create() has already run init by now, so init cannot use part_ or open_; they are first read
    // in update.
    layer->part_ = part;
    layer->open_ = std::move(open);
    scene->addChild(layer, kAboveEverything);
}

bool contentWaitLayer::init() {
    if (!Layer::init()) return false;
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), engine::Director::DESIGN_WIDTH,
                                        engine::Director::DESIGN_HEIGHT));
    // The choice is made once: if the font arrives while the layer is up, the squares stay.
    if (engine::FileUtils::getInstance()->isFileExist(kFont)) {
        addWord();
    } else {
        addSquares();
    }
    engine::swallowTouches(this);
    scheduleUpdate();
    return true;
}

void contentWaitLayer::addWord() {
    word_ = engine::Label::createWithTTF(kWord, kFont, 40.0f);
    // Without a label the dimmed layer still waits and opens the screen; runDots checks word_ for
    // this case.
    if (!word_) return;
    word_->setTextColor(engine::Color4B(255, 255, 255, 255));
    word_->setPosition(buildingKit::screenCentre());
    addChild(word_);
}

// The loading word's running dots without the word: three white squares lit in turn, on a
// dark plate so they show over any screen.
void contentWaitLayer::addSquares() {
    const engine::Vec2 centre = buildingKit::screenCentre();
    auto* plate = engine::LayerColor::create(engine::Color4B(0, 0, 0, 230), kSquaresPlate.width, kSquaresPlate.height);
    plate->setPosition(centre.x - kSquaresPlate.width / 2, centre.y - kSquaresPlate.height / 2);
    addChild(plate);
    for (int i = 0; i < kSquares; ++i) {
        auto* square = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kSquareSide, kSquareSide);
        // Positions are lower-left corners, hence the half sides taken off. The three squares
        // start at -60, -12 and 36 from the centre and end at 60, leaving 40 of the 200 wide plate
        // free on either side.
        square->setPosition(centre.x + (i - 1) * kSquareStep - kSquareSide / 2, centre.y - kSquareSide / 2);
        square->setOpacity(kDimSquare);
        addChild(square);
        squares_.push_back(square);
    }
}

void contentWaitLayer::update(float dt) {
    if (!laterContent::arrived(part_)) {
        runDots(dt);
        return;
    }
    // The layer stays alive until the frame ends: it is leaving from its own update.
    retain();
    autorelease();
    unscheduleUpdate();
    // The opener is moved to a local and the layer removed before the call, so the opener finds
    // the scene without this layer and may replace that scene freely.
    const Opener open = std::move(open_);
    removeFromParent();
    open();
}

void contentWaitLayer::runDots(float dt) {
    shownFor_ += dt;
    // The count runs 0, 1, 2, 3 and starts again every 1.6 seconds: at 0.9 seconds 0.9 / 0.4 cuts
    // to 2, so two dots or two lit squares show.
    const int dots = static_cast<int>(shownFor_ / kDotSeconds) % 4;
    std::string text = kWord;
    for (int i = 0; i < dots; ++i) text += "・";
    // The text is set only when the count has changed, which spares the label a new layout on the
    // other frames.
    if (word_ && word_->getString() != text) word_->setString(text);
    for (int i = 0; i < static_cast<int>(squares_.size()); ++i) {
        squares_[i]->setOpacity(i < dots ? 255 : kDimSquare);
    }
}
