/*
 * Brings a flying craft and a jumping figure together at one moment, swaps them for a single
 * picture and flies that out. Both live inside the background node, which moves and zooms during
 * the first second. The jump starts from a timer at 0.5 s and the catch from the end of the
 * craft's flight at 1.0 s, and each first asks routeStopsAt whether the scene stops there.
 * isTheterJumping links the two, so that a refused jump is not followed by a catch.
 */
#include "rescue/cutInLayer7.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

namespace {

// Null in gives null out, so lookups two levels deep can be nested and tested once at the end.
engine::Node* childOf(engine::Node* parent, int tag) { return parent ? parent->getChildByTag(tag) : nullptr; }

}  // namespace

cutInLayer7::cutInLayer7() : cutInScene(CutIn::kCatch) {}

cutInLayer7* cutInLayer7::create() { return engine::createAutoreleased<cutInLayer7>(); }

bool cutInLayer7::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer7::createBackSprite() {
    auto* background = buildingKit::sprite("c13_backimage.png", Source::kFrame);
    const engine::Size size = background->getContentSize();
    background->setAnchorPoint({1.0f, 0.5f});
    background->setPosition(size.width, size.height / 2.0f);
    addChild(background, 0, kBackgroundTag);
    // The zoom spreads from the anchor on the right edge. If the picture is 640 wide, it covers 0
    // to 640 at first and about -428 to 660 after one second.
    background->runAction(engine::Spawn::create(engine::MoveTo::create(1.0f, {660.0f, size.height / 2.0f + 20.0f}),
                                                engine::ScaleTo::create(1.0f, 1.7f)));

    buildingKit::addBurst(this, "fire_background_texture.plist", buildingKit::screenCentre(), 2);
    buildingKit::addBurst(this, "particle_cut11_smoke.plist", buildingKit::screenCentre(), 1);
    // Not a child of the background, so it has to repeat the zoom to 1.7 over the same second by
    // itself.
    if (auto* fire = buildingKit::addBurst(this, "particle_cut6_cut13_fire.plist", {940.0f, 638.0f}, 2, kFireTag)) {
        fire->runAction(engine::Spawn::create(engine::MoveTo::create(1.0f, {960.0f, size.height / 2.0f - 55.0f}),
                                              engine::ScaleTo::create(1.0f, 1.7f)));
    }

    createCharacters(background);
    cutInParts::addMask(this, 8, kMaskTag);
    schedule(&cutInLayer7::flickerMask, 0.1f);
    scheduleOnce(&cutInLayer7::startTheterJump, 0.5f);
}

// In the background's own space, so the characters follow its move and zoom.
void cutInLayer7::createCharacters(engine::Node* background) {
    auto* theter =
        buildingKit::addPicture(background, {"c13_chara3_1.png", {660.0f, 743.0f}, 7, kTheterTag, Source::kFrame});
    theter->setScale(0.4f);
    buildingKit::repeatFrames(theter, {"c13_chara3_1.png", "c13_chara3_2.png", "c13_chara3_3.png", "c13_chara3_2.png"},
                              0.05f);

    auto* group = cutInParts::addContainer(background, {-100.0f, 468.0f}, 4, kCraftGroupTag);
    group->setRotation(-20.0f);
    auto* craft =
        buildingKit::addPicture(group, {"c13_chara1_1.png", buildingKit::screenCentre(), 5, kCraftTag, Source::kFrame});
    craft->setScale(0.4f);
    buildingKit::repeatFrames(craft, {"c13_chara1_1.png", "c13_chara1_2.png", "c13_chara1_3.png", "c13_chara1_2.png"},
                              0.05f);
    auto* caught = buildingKit::addPicture(
        group, {"c13_chara2_1.png", buildingKit::screenCentre(), 6, kCraftWithTheterTag, Source::kFrame});
    caught->setScale(0.4f);
    // Waits hidden at the same place and scale as the craft picture, so catchTheter only has to
    // switch visibility. The group's motion carries both.
    caught->setVisible(false);
    buildingKit::repeatFrames(caught, {"c13_chara2_1.png", "c13_chara2_2.png", "c13_chara2_3.png", "c13_chara2_2.png"},
                              0.05f);

    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(1.0f, {560.0f, 593.0f}), engine::RotateTo::create(1.0f, 0.0f)),
        engine::CallFunc::create(this, &cutInLayer7::catchTheter)));
}

void cutInLayer7::startTheterJump(float) {
    if (routeStopsAt(rescueRoute::Stop::kRefusedJump)) {
        // The craft's flight is not stopped here, so catchTheter is still called at 1.0 s; the
        // flag, left false, makes it return without a second report.
        reportStopped();
        return;
    }
    isTheterJumping = true;
    auto* theter = dynamic_cast<engine::Sprite*>(childOf(getChildByTag(kBackgroundTag), kTheterTag));
    if (!theter) return;
    // Ends the frame loop, which would otherwise replace the jump picture set next.
    theter->stopAllActions();
    theter->setSpriteFrame("c13_chara4.png");
    // Lasts 0.5 s to land as the craft's flight ends, at the group's final x of 560 and 100 below
    // its y of 593.
    theter->runAction(engine::JumpTo::create(0.5f, {560.0f, 493.0f}, 250.0f, 1));
}

void cutInLayer7::catchTheter() {
    // She stayed on the castle: that failure has been reported already.
    if (!isTheterJumping) return;
    if (routeStopsAt(rescueRoute::Stop::kMissedCatch)) {
        reportStopped();
        return;
    }
    auto* background = getChildByTag(kBackgroundTag);
    auto* group = childOf(background, kCraftGroupTag);
    if (auto* craft = childOf(group, kCraftTag)) craft->setVisible(false);
    if (auto* caught = childOf(group, kCraftWithTheterTag)) caught->setVisible(true);
    if (background) background->removeChildByTag(kTheterTag);
    startMoveToScreenOut();
}

void cutInLayer7::startMoveToScreenOut() {
    auto* group = childOf(getChildByTag(kBackgroundTag), kCraftGroupTag);
    if (!group) return;
    // In the background's space, like the group itself: from y 593 the exit lies at 693. The
    // flight takes 0.5 s, so a successful catch ends the scene at about 1.5 s.
    const engine::Vec2 exit(1.5f * stageGeometry::kScreenWidth, group->getPositionY() + 100.0f);
    group->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, exit),
                                              engine::CallFunc::create(this, &cutInLayer7::finishCatch)));
}

void cutInLayer7::finishCatch() { reportEnded(); }

void cutInLayer7::flickerMask(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }
