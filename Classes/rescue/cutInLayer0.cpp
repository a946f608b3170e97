/*
 * Plays the take-off as one chain: init builds the picture, a timer calls startTakeOff a second
 * later, and the callback that closes the craft's climb reports the end. The craft and the shadow
 * are found again by tag, and a missing one just skips its animation. Without the craft, though,
 * the end would never be reported, since its climb carries the only call to finishTakeOff.
 */
#include "rescue/cutInLayer0.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

cutInLayer0::cutInLayer0() : cutInScene(CutIn::kTakeOff) {}

cutInLayer0* cutInLayer0::create() { return engine::createAutoreleased<cutInLayer0>(); }

bool cutInLayer0::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer0::createBackSprite() {
    auto* background = buildingKit::addPicture(this, {"c0_backimage.png", {0.0f, 0.0f}, 0, kBackgroundTag});
    background->setAnchorPoint({0.0f, 0.0f});

    auto* craft = buildingKit::addPicture(
        this, {"c7_chara1_3.png", {368.0f, 470.0f}, 3, kCraftTag, Source::kFrame, {0.5f, 0.5f}, 0.65f});
    // Four frames of 0.05 s make a 0.2 s loop; the last picture is listed twice, so it is held for
    // 0.1 s.
    buildingKit::repeatFrames(craft, {"c7_chara1_1.png", "c7_chara1_2.png", "c7_chara1_3.png", "c7_chara1_3.png"},
                              0.05f);

    buildingKit::addPicture(this, {"c0_shadow.png", {320.0f, 228.0f}, 1, kShadowTag});
    scheduleOnce(&cutInLayer0::startTakeOff, 1.0f);
}

void cutInLayer0::startTakeOff(float) {
    buildingKit::addBurst(this, "particle_cut0_smoke.plist", {320.0f, 318.0f}, 2);

    if (auto* craft = getChildByTag(kCraftTag)) {
        // Straight up and a little to the right, well above the top edge.
        const engine::Vec2 above(craft->getPositionX() * 1.125f, stageGeometry::kScreenHeight * 1.7f);
        // The callback follows the 0.6 s move inside the sequence, so the growth beside it, done
        // after 0.3 s, does not end the scene early. From x 368 the craft ends at 414.
        auto* climb = engine::Sequence::create(engine::EaseSineInOut::create(engine::MoveTo::create(0.6f, above)),
                                               engine::CallFunc::create(this, &cutInLayer0::finishTakeOff));
        craft->runAction(engine::Spawn::create(climb, engine::ScaleTo::create(0.3f, 1.5f)));
    }
    if (auto* shadow = getChildByTag(kShadowTag)) {
        shadow->runAction(engine::Spawn::create(engine::MoveBy::create(0.3f, {0.0f, -100.0f}),
                                                engine::ScaleTo::create(0.3f, 0.3f), engine::FadeTo::create(0.3f, 0)));
    }
}

void cutInLayer0::finishTakeOff() { reportEnded(); }
