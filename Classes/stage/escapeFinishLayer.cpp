/*
 * Plays the time-up overlay over the stage. init() starts the sound, the darkening, the heroes and
 * the letters together; after that the letters drive themselves through timers and callbacks. Each
 * letter moves from the list of those waiting to the list of those landed, and the last landing
 * starts the pause before they fly out. Both lists only refer to the sprites, which hang in the
 * layer as its children.
 */
#include "stage/escapeFinishLayer.h"

#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/moziAnimation.h"
#include "items/stageGeometry.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/actions/Animation.h"
#include "engine/core/LayerColor.h"
#include "engine/render/Sprite.h"

namespace {

using stageGeometry::kScreenHeight;
using stageGeometry::kScreenWidth;
// Both heights go to moziAnimation::dropIn; the landing height is 50 points below the resting one.
constexpr float kLetterLandY = 906.0f;
constexpr float kLetterRestY = 956.0f;
constexpr float kLetterGap = 0.0f;
constexpr float kWordGap = 24.0f;
constexpr const char* kLetterFrames[escapeFinishLayer::kLetterCount] = {
    "finish_text_t.png", "finish_text_i.png", "finish_text_m.png", "finish_text_e.png",
    "finish_text_u.png", "finish_text_p.png", "finish_text_!.png", "finish_text_!.png"};

// One rocking part of the two heroes: where it sits in the group, its pivot, and the two
// angles it swings between, `period` seconds per swing.
struct RockingPart {
    const char* frame;
    engine::Vec2 position;
    engine::Vec2 anchor;
    int z;
    float from;
    float to;
    float period;
};

// Character 1 on the left (legs, body, head from the ground up), character 2 on the right
// waving both hands.
const RockingPart kRockingParts[] = {
    {"finish_chara1_leg_left.png", {172.0f, 200.0f}, {0.5f, 1.0f}, 1, -15.0f, 15.0f, 0.2f},
    {"finish_chara1_leg_right.png", {228.0f, 200.0f}, {0.5f, 1.0f}, 1, 15.0f, -15.0f, 0.2f},
    {"finish_chara1_body.png", {200.0f, 190.0f}, {0.5f, 0.0f}, 2, -1.0f, 1.0f, 0.4f},
    {"finish_chara1_head.png", {200.0f, 345.0f}, {0.5f, 0.1f}, 3, -5.0f, 5.0f, 0.3f},
    {"finish_chara2_leg.png", {440.0f, 90.0f}, {0.5f, 0.0f}, 1, -1.0f, 1.0f, 0.25f},
    {"finish_chara2_head.png", {440.0f, 190.0f}, {0.5f, 0.0f}, 2, 3.0f, -3.0f, 0.5f},
    {"finish_chara2_hand_right.png", {505.0f, 260.0f}, {0.0f, 0.5f}, 3, -10.0f, 10.0f, 0.3f},
    {"finish_chara2_hand_left.png", {375.0f, 260.0f}, {1.0f, 0.5f}, 3, 10.0f, -10.0f, 0.3f},
};

engine::Sprite* addPart(engine::Node* parent, const char* frame, engine::Vec2 position, engine::Vec2 anchor, int z,
                        float rotation = 0.0f) {
    return buildingKit::addPicture(
        parent, {frame, position, z, buildingKit::kNoTag, buildingKit::Source::kFrame, anchor, 1.0f, rotation});
}

void addRockingPart(engine::Node* parent, const RockingPart& p) {
    // The part starts at `from`, so a cycle ends where it began and repeats without a jump. The
    // left leg of character 1 goes from -15 to 15 degrees in 0.2 s and back in another 0.2 s,
    // while the right leg swings the opposite way.
    auto* part = addPart(parent, p.frame, p.position, p.anchor, p.z, p.from);
    part->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::RotateTo::create(p.period, p.to), engine::RotateTo::create(p.period, p.from))));
}

}  // namespace

escapeFinishLayer* escapeFinishLayer::create() { return engine::createAutoreleased<escapeFinishLayer>(); }

bool escapeFinishLayer::init() {
    if (!customEventLayer::init()) return false;
    SEManager::shareSEManager()->playFinishEscape();
    auto* backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kScreenWidth, kScreenHeight);
    addChild(backdrop, 0, kBackdropTag);
    // From clear to 130 of 255, about half dark.
    backdrop->runAction(engine::FadeTo::create(0.3f, 130));
    createCharacters();
    createMoziSprite();
    listenToTouches();
    return true;
}

// The two heroes, standing side by side, slide up into view and keep fidgeting.
void escapeFinishLayer::createCharacters() {
    auto* group = engine::Sprite::create();
    // The group rests at (0, 0), so the positions in kRockingParts are screen positions once it
    // has arrived. The parts run their own actions and already rock while the group slides.
    group->setPosition(engine::Vec2(0.0f, -500.0f));
    addChild(group, 2, kCharactersTag);

    for (const RockingPart& part : kRockingParts) addRockingPart(group, part);
    // Smoke puffs behind character 1.
    auto* puff = addPart(group, "finish_smoke_1.png", {105.0f, 210.0f}, {0.5f, 0.5f}, 0);
    buildingKit::repeatFrames(puff, {"finish_smoke_1.png", "finish_smoke_2.png"}, 0.2f, buildingKit::Source::kFrame,
                              false);
    group->runAction(engine::MoveTo::create(1.5f, engine::Vec2(0.0f, 0.0f)));
}

void escapeFinishLayer::createMoziSprite() {
    for (const char* frame : kLetterFrames) {
        toFlyIn_.push_back(buildingKit::addPicture(
            this, {frame, {}, 5, buildingKit::kNoTag, buildingKit::Source::kFrame, {0.5f, 0.5f}, 0.0f}));
    }
    // Noted now because startFadeInMoziAnimation() empties the list, and letterArrived() needs the
    // full number later.
    letterTotal_ = toFlyIn_.size();
    // "TIME" and "UP!!" side by side, centred, above the top edge until they drop in.
    float width = kWordGap;
    // The letters are added at scale 0, but the content size ignores scale, so they can be
    // measured here. Eight letters of 70 points give 24 + 560 = 584; on a 640-point screen the row
    // starts at 28, and its last letter ends at 612.
    for (auto* letter : toFlyIn_) width += letter->getContentSize().width + kLetterGap;
    float left = (kScreenWidth - width) / 2.0f;
    for (size_t i = 0; i < toFlyIn_.size(); ++i) {
        const engine::Size size = toFlyIn_[i]->getContentSize();
        toFlyIn_[i]->setPosition(engine::Vec2(left + size.width / 2.0f, kScreenHeight + size.height));
        // Index 3 is the E, the end of the first word, so the word gap follows it. This index
        // depends on the order of kLetterFrames.
        left += size.width + kLetterGap + (i == 3 ? kWordGap : 0.0f);
    }
    schedule(&escapeFinishLayer::startFadeInMoziAnimation, 0.05f);
}

void escapeFinishLayer::startFadeInMoziAnimation(float) {
    // back() on an empty list is undefined, so a tick that finds nothing left has to stop here.
    if (toFlyIn_.empty()) {
        unschedule(&escapeFinishLayer::startFadeInMoziAnimation);
        return;
    }
    // From the back of the list, so the letters arrive from right to left.
    auto* letter = toFlyIn_.back();
    toFlyIn_.pop_back();
    moziAnimation::dropIn(letter, kLetterLandY, kLetterRestY,
                          engine::CallFunc::create([this, letter] { letterArrived(letter); }));
    if (toFlyIn_.empty()) unschedule(&escapeFinishLayer::startFadeInMoziAnimation);
}

void escapeFinishLayer::letterArrived(engine::Sprite* letter) {
    arrived_.push_back(letter);
    // Landings are counted instead of timed, so the pause can't begin before the last letter is
    // down.
    if (arrived_.size() == letterTotal_) {
        scheduleOnce(&escapeFinishLayer::startFadeOutAnimation, 0.5f);
    }
}

void escapeFinishLayer::startFadeOutAnimation(float) { schedule(&escapeFinishLayer::startFadeOutMoziAnimation, 0.01f); }

void escapeFinishLayer::startFadeOutMoziAnimation(float) {
    if (flyOutCount_ >= static_cast<int>(arrived_.size())) {
        unschedule(&escapeFinishLayer::startFadeOutMoziAnimation);
        return;
    }
    // The letter that landed first leaves first, one per tick. The index moves on and the list
    // stays whole, so arrivedLetters() keeps its contents.
    auto* letter = arrived_[static_cast<size_t>(flyOutCount_++)];
    // The target is for the letter's centre: at a height of 100 it lies 80 above the screen's top,
    // which leaves the lower edge 30 points clear of it.
    moziAnimation::flyOut(letter, kScreenHeight + letter->getContentSize().height / 2.0f + 30.0f, 0.2f, 0.25f);
    if (flyOutCount_ == static_cast<int>(arrived_.size())) unschedule(&escapeFinishLayer::startFadeOutMoziAnimation);
}
