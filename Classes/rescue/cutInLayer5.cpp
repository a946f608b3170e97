/*
 * Plays a climb in two halves that share one node and some of its tags. First a craft flies in
 * along a curve, then update scrolls two stacked castles and a mountain down and, after a delay,
 * raises the opacity of two glow pictures. When the glow is full, startCloudAnimation removes the
 * sea pictures, builds the cloud scene, and update is stopped. From there a chain of balloon
 * callbacks, each scheduling the next, leads to reportEnded, while separate timers move the speed
 * lines and flicker the mask.
 */
#include "rescue/cutInLayer5.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/actions/ActionsSpline.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

namespace {

constexpr float kCastleStep = 10.0f;
constexpr float kMountainStep = 1.0f;
constexpr float kLineStep = 100.0f;
constexpr int kGradationStep = 5;
constexpr int kGradationEnd = 250;

// The balloon's bounce: up to 1.2 times and back to full size.
engine::FiniteTimeAction* bounce() {
    // Built anew on every call, because a running action keeps its own target and progress and
    // cannot serve two runs. It takes 0.3 s, which the balloon callbacks wait out before they
    // schedule the next line.
    return engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f));
}

}  // namespace

cutInLayer5::cutInLayer5() : cutInScene(CutIn::kClimb) {}

cutInLayer5* cutInLayer5::create() { return engine::createAutoreleased<cutInLayer5>(); }

bool cutInLayer5::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer5::createBackSprite() {
    const float width = stageGeometry::kScreenWidth;
    const float height = stageGeometry::kScreenHeight;
    buildingKit::addPicture(this, {"c1_c3_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    buildingKit::addPicture(this, {"c10_mountain.png", {0.0f, 0.0f}, 1, kMountainTag, Source::kFrame})
        ->setAnchorPoint({0.0f, 0.0f});
    for (float y : {0.0f, height}) {
        auto* castle =
            buildingKit::addPicture(this, {"c10_castle.png", {width, y}, 2, kCastleTag, Source::kFrame, {1.0f, 0.0f}});
        castleSprites.pushBack(castle);
    }
    buildingKit::addPicture(this, {"c10_wave.png", {0.0f, 0.0f}, 6, kWaveTag, Source::kFrame})
        ->setAnchorPoint({0.0f, 0.0f});

    const engine::Vec2 start(-100.0f, 40.0f);
    auto* craft = buildingKit::addPicture(
        this, {"right_chara_1_1.png", start, 9, kCharacterTag, Source::kFrame, {0.5f, 0.5f}, 0.7f});
    buildingKit::repeatFrames(
        craft, {"right_chara_1_1.png", "right_chara_1_2.png", "right_chara_1_3.png", "right_chara_1_2.png"}, 0.05f);
    if (auto* spray = buildingKit::addBurst(this, "particle_cut10_water.plist", {0.0f, 0.0f}, 5, kSprayTag)) {
        const engine::Size size = spray->getContentSize();
        spray->setPosition(size.width + 100.0f, size.height + 100.0f);
    }

    const engine::PointArray climb{start, buildingKit::screenCentre()};
    craft->runAction(engine::Sequence::create(engine::Spawn::create(engine::CardinalSplineBy::create(0.5f, climb, 1.0f),
                                                                    engine::RotateTo::create(0.5f, -90.0f)),
                                              engine::CallFunc::create([this] {
                                                  // The glow starts 0.4 s after the scrolling. Both
                                                  // wait for the flight to end, since
                                                  // startRiseUpAnimation rocks the craft about the -90
                                                  // degrees at which this turn finishes.
                                                  scheduleOnce(&cutInLayer5::startGradationAnimation, 0.4f);
                                                  startRiseUpAnimation();
                                              })));
}

void cutInLayer5::startRiseUpAnimation() {
    scheduleUpdate();
    if (auto* wave = getChildByTag(kWaveTag)) {
        wave->runAction(
            engine::Sequence::create(engine::MoveBy::create(0.1f, {0.0f, -100.0f}), engine::RemoveSelf::create()));
    }
    if (auto* craft = getChildByTag(kCharacterTag)) craft->runAction(cutInParts::rockBetween(-85.0f, -95.0f, 0.3f));

    const engine::Vec2 topRight(stageGeometry::kScreenWidth, stageGeometry::kScreenHeight);
    auto* castleGlow =
        buildingKit::addPicture(this, {"c10_castle_gradation.png", topRight, 3, kCastleGradationTag, Source::kFrame});
    castleGlow->setAnchorPoint({1.0f, 1.0f});
    // Both glows are created now, fully transparent, so that stepGradation finds them once its
    // flag is set; without them it returns before the step that leads on to the clouds.
    castleGlow->setOpacity(0);
    castleGlow->setBlendFunc(engine::BlendFunc::ADDITIVE);
    auto* skyGlow = buildingKit::addPicture(
        this,
        {"c10_backimage_gradation.png", {0.0f, stageGeometry::kScreenHeight}, 4, kBackGradationTag, Source::kFrame});
    skyGlow->setAnchorPoint({0.0f, 1.0f});
    skyGlow->setOpacity(0);
    removeChildByTag(kSprayTag);
}

void cutInLayer5::startGradationAnimation(float) { isGradationStarted = true; }

void cutInLayer5::update(float) {
    scrollCastles();
    if (isGradationStarted) stepGradation();
}

void cutInLayer5::scrollCastles() {
    for (engine::Sprite* castle : castleSprites) {
        castle->setPositionY(castle->getPositionY() - kCastleStep);
        const float height = castle->getContentSize().height;
        // The castles start one screen height apart. If picture and screen are both 960 high, the
        // first castle reaches -960 on the 96th update and is put at 950, while the second arrives
        // at 0 on that same update. The one step taken off makes them overlap by 10 there rather
        // than leave a gap.
        if (castle->getPositionY() <= -height) castle->setPositionY(height - kCastleStep);
    }
    if (auto* mountain = getChildByTag(kMountainTag)) mountain->setPositionY(mountain->getPositionY() - kMountainStep);
}

void cutInLayer5::stepGradation() {
    auto* castleGlow = getChildByTag(kCastleGradationTag);
    auto* skyGlow = getChildByTag(kBackGradationTag);
    if (!castleGlow || !skyGlow) return;
    const uint8_t opacity = castleGlow->getOpacity();
    // The opacity is a byte, so the step wraps past 255.
    const auto next = static_cast<uint8_t>(opacity + kGradationStep);
    // From 0 in steps of 5 the opacity climbs to 245; the 50th call, whose next value would be
    // 250, sets 255 outright and moves on to the clouds. At 60 frames a second the fade takes
    // about 0.83 s.
    if (opacity == 255 || next >= kGradationEnd) {
        isGradationStarted = false;
        castleGlow->setOpacity(255);
        skyGlow->setOpacity(255);
        // Removes both glows from the scene, so the two pointers must not be used after this call.
        startCloudAnimation();
        unscheduleUpdate();
        return;
    }
    castleGlow->setOpacity(next);
    skyGlow->setOpacity(next);
}

void cutInLayer5::startCloudAnimation() {
    // Has to come first: the new background takes the tag of the old one, and a removal by tag
    // could not tell them apart. The pilot reuses the craft's tag as well, but as a child of the
    // group it is not found by a lookup among the scene's direct children.
    removeSeaObject();
    buildingKit::addPicture(this,
                            {"c11_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag, Source::kFrame});

    auto* group = cutInParts::addContainer(this, buildingKit::screenCentre(), 8, kCloudGroupTag);
    group->runAction(cutInParts::rock(3.0f));
    auto* pilot = buildingKit::sprite("c11_chara1_1.png", Source::kFrame);
    pilot->setPosition(stageGeometry::kScreenWidth / 2.0f, pilot->getContentSize().height / 2.0f);
    group->addChild(pilot, 9, kCharacterTag);
    buildingKit::repeatFrames(pilot, {"c11_chara1_1.png", "c11_chara1_2.png", "c11_chara1_3.png", "c11_chara1_2.png"},
                              0.05f);
    auto* mouth =
        buildingKit::addPicture(group, {"c11_chara1_mouth.png", {375.0f, 628.0f}, 10, kMouthTag, Source::kFrame});
    mouth->runAction(engine::Blink::create(0.4f, 2));

    cutInParts::addMask(this, 11, kMaskTag);
    schedule(&cutInLayer5::flickerMask, 0.1f);

    const float width = stageGeometry::kScreenWidth;
    const float height = stageGeometry::kScreenHeight;
    // Three lines a side at staggered heights, so they never pass all at once.
    for (const engine::Vec2& at :
         {engine::Vec2(50.0f, height), engine::Vec2(90.0f, 2.0f * height), engine::Vec2(130.0f, 1.5f * height)}) {
        addSpeedLine(leftLineSprites, at);
    }
    for (const engine::Vec2& at : {engine::Vec2(width - 50.0f, height), engine::Vec2(width - 90.0f, 2.0f * height),
                                   engine::Vec2(width - 130.0f, 1.5f * height)}) {
        addSpeedLine(rightLineSprites, at);
    }
    schedule(&cutInLayer5::cloudAnimation, 0.01f);
    popUpFirstBalloon();
}

void cutInLayer5::addSpeedLine(engine::Vector<engine::Sprite*>& lines, const engine::Vec2& position) {
    auto* line = buildingKit::addPicture(this, {"c11_line.png", position, 7, kLineTag, Source::kFrame, {0.5f, 0.0f}});
    lines.pushBack(line);
}

void cutInLayer5::removeSeaObject() {
    for (int tag : {kBackgroundTag, kMountainTag, kCharacterTag, kCastleGradationTag, kBackGradationTag}) {
        removeChildByTag(tag);
    }
    // The castles share one tag, and a removal by tag takes a single child, so they are removed
    // through their list. Clearing it leaves scrollCastles nothing to move.
    for (engine::Sprite* castle : castleSprites) castle->removeFromParent();
    castleSprites.clear();
}

void cutInLayer5::cloudAnimation(float) {
    for (auto* lines : {&leftLineSprites, &rightLineSprites}) {
        for (engine::Sprite* line : *lines) {
            line->setPositionY(line->getPositionY() - kLineStep);
            // All lines restart from the same height, so their stagger survives as a delay. If
            // screen and line are both 960 high, the lines that start at 960, 1440 and 1920
            // restart on ticks 20, 24 and 29, and from then on each needs 20 ticks a round.
            if (line->getPositionY() <= -stageGeometry::kScreenHeight) {
                line->setPositionY(line->getContentSize().height);
            }
        }
    }
}

// From here the scene has 2.9 s left: 0.3 s bounce and 0.4 s pause, the same again for the second
// line, then 1.5 s for the third.
void cutInLayer5::popUpFirstBalloon() {
    auto* balloon = buildingKit::addPicture(this, {"c11_text1.png", {320.0f, 868.0f}, 12, kBalloonTag, Source::kFrame});
    balloon->setScale(0.0f);
    balloon->runAction(engine::Sequence::create(
        bounce(), engine::CallFunc::create([this] { scheduleOnce(&cutInLayer5::showSecondBalloonLine, 0.4f); })));
    buildingKit::addBurst(this, "particle_cut11_smoke.plist", buildingKit::screenCentre(), 13);
    buildingKit::addBurst(this, "particle_cut11_sparks.plist", buildingKit::screenCentre(), 14);
}

void cutInLayer5::showSecondBalloonLine(float) {
    if (auto* mouth = cloudGroupChild(kMouthTag)) mouth->runAction(engine::Blink::create(0.4f, 2));
    auto* balloon = getChildByTag<engine::Sprite*>(kBalloonTag);
    if (!balloon) return;
    // The old text bounces once more, and the picture changes only when it is back at full size.
    // The action runs on the balloon itself, so the captured pointer is valid when the callback
    // fires.
    balloon->runAction(engine::Sequence::create(bounce(), engine::CallFunc::create([this, balloon] {
                                                    balloon->setSpriteFrame("c11_text2.png");
                                                    scheduleOnce(&cutInLayer5::showThirdBalloonLine, 0.4f);
                                                })));
}

void cutInLayer5::showThirdBalloonLine(float) {
    if (auto* mouth = cloudGroupChild(kMouthTag)) mouth->runAction(engine::Blink::create(0.6f, 3));
    if (auto* balloon = getChildByTag<engine::Sprite*>(kBalloonTag)) {
        balloon->setSpriteFrame("c11_text3.png");
        balloon->runAction(cutInParts::popIn());
    }
    // Scheduled outside the test, so the scene ends even when there is no balloon.
    scheduleOnce(&cutInLayer5::finishAnimation, 1.5f);
}

void cutInLayer5::finishAnimation(float) { reportEnded(); }

void cutInLayer5::flickerMask(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }

// Needed because getChildByTag sees direct children only. Gives null until startCloudAnimation has
// built the group.
engine::Node* cutInLayer5::cloudGroupChild(int tag) const {
    auto* group = getChildByTag(kCloudGroupTag);
    return group ? group->getChildByTag(tag) : nullptr;
}
