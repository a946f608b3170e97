/*
 * Flies a machine made of several pictures across the screen and back, then reports the end. The
 * parts hang on one empty sprite, so moving, scaling and turning that sprite carries them all
 * along. The first flight ends in turnAway, which starts two things at once: the flight out, whose
 * end closes the scene, and a 0.1 s timer, after which leg and figure turn on their own. They are
 * done at 1.5 s, before the end at 1.7 s.
 */
#include "rescue/cutInLayer6.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

cutInLayer6::cutInLayer6() : cutInScene(CutIn::kFlyBy) {}

cutInLayer6* cutInLayer6::create() { return engine::createAutoreleased<cutInLayer6>(); }

bool cutInLayer6::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer6::createBackSprite() {
    auto* background = buildingKit::sprite("c11_backimage.png", Source::kFrame);
    background->setAnchorPoint({1.0f, 0.5f});
    background->setPosition(background->getContentSize().width, background->getContentSize().height / 2.0f);
    addChild(background, 0, kBackgroundTag);
    buildingKit::addBurst(this, "fire_background_texture.plist", buildingKit::screenCentre(), 2);
    buildingKit::addBurst(this, "particle_cut11_smoke.plist", buildingKit::screenCentre(), 1);
    buildingKit::addPicture(this, {"c14_mountain.png", {0.0f, 0.0f}, 3, kMountainTag, Source::kFrame})
        ->setAnchorPoint({0.0f, 0.0f});
    cutInParts::addMask(this, 11, kMaskTag);
    schedule(&cutInLayer6::flickerMask, 0.1f);
    createFlyingMachine();
}

void cutInLayer6::createFlyingMachine() {
    // No content size: the parts are placed around the machine's own origin.
    auto* machine = engine::Sprite::create();
    // Starts at a hundredth of its size, 0.3 screen widths beyond the right edge, and grows to 0.7
    // on its way to half a width beyond the left edge.
    machine->setPosition(stageGeometry::kScreenWidth * 1.3f, stageGeometry::kScreenHeight / 2.0f - 300.0f);
    machine->setScale(0.01f);
    machine->setRotation(30.0f);
    addChild(machine, 4, kMachineTag);

    auto* reru = buildingKit::addPicture(
        machine, {"c11_2_reru_1.png", {-150.0f, 230.0f}, 5, buildingKit::kNoTag, Source::kFrame});
    // The list runs 1, 2, 3, 2, so the loop swings back instead of jumping from the third picture
    // to the first.
    buildingKit::repeatFrames(reru, {"c11_2_reru_1.png", "c11_2_reru_2.png", "c11_2_reru_3.png", "c11_2_reru_2.png"},
                              0.05f);
    // Depth inside the machine puts the figure (6) behind this body (7), with the leg (8) and the
    // wing (9) in front. Parts that are not looked up later carry no tag.
    buildingKit::addPicture(machine, {"c11_2_flaptter.png", {0.0f, 0.0f}, 7, buildingKit::kNoTag, Source::kFrame});
    auto* wing = buildingKit::addPicture(
        machine, {"c11_2_wing_1.png", {-120.0f, -120.0f}, 9, buildingKit::kNoTag, Source::kFrame});
    buildingKit::repeatFrames(wing, {"c11_2_wing_1.png", "c11_2_wing_2.png", "c11_2_wing_3.png", "c11_2_wing_2.png"},
                              0.05f);
    auto* leg = buildingKit::addPicture(machine, {"c11_2_dide_leg.png", {-290.0f, -40.0f}, 8, kLegTag, Source::kFrame});
    leg->setFlippedX(true);
    leg->setAnchorPoint({0.0f, 0.5f});
    auto* figure =
        buildingKit::addPicture(machine, {"c11_2_dide.png", {-230.0f, -50.0f}, 6, kFigureTag, Source::kFrame});
    figure->setFlippedX(true);
    // The anchor is also the pivot: startRotateAnimation turns the figure about a point near its
    // lower edge and the leg about the middle of its left side.
    figure->setAnchorPoint({0.5f, 0.1f});

    machine->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::RotateTo::create(0.9f, -30.0f),
            engine::MoveTo::create(0.9f, {-stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight / 2.0f}),
            engine::ScaleTo::create(0.9f, 0.7f)),
        engine::CallFunc::create(this, &cutInLayer6::turnAway)));
}

void cutInLayer6::turnAway() {
    auto* machine = getChildByTag(kMachineTag);
    if (!machine) return;
    machine->setPositionY(machine->getPositionY() - 20.0f);
    machine->setRotation(-20.0f);
    // Computed after the drop of 20, so from a screen centre at 480 the machine goes to 460 and
    // leaves at 580.
    const engine::Vec2 exit(stageGeometry::kScreenWidth * 1.8f, machine->getPositionY() + 120.0f);
    machine->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, exit),
                                                engine::CallFunc::create(this, &cutInLayer6::finishFlyBy)));
    if (auto* leg = machineChild(kLegTag)) {
        // Flipping mirrors the picture but leaves anchor and position alone, so the leg is also
        // shifted by hand, 40 to the right and 10 up.
        leg->setPosition(-250.0f, -30.0f);
        leg->setFlippedX(false);
    }
    if (auto* figure = machineChild(kFigureTag)) figure->setFlippedX(false);
    scheduleOnce(&cutInLayer6::startRotateAnimation, 0.1f);
}

void cutInLayer6::startRotateAnimation(float) {
    if (auto* leg = machineChild(kLegTag)) {
        // A spawn lasts as long as its longest part: the leg reaches its place halfway through and
        // only turns for the remaining 0.25 s.
        leg->runAction(engine::Spawn::create(engine::RotateTo::create(0.5f, -180.0f),
                                             engine::MoveTo::create(0.25f, {-213.0f, -110.0f})));
    }
    if (auto* figure = machineChild(kFigureTag)) {
        figure->runAction(engine::Spawn::create(engine::RotateTo::create(0.5f, -180.0f),
                                                engine::MoveBy::create(0.5f, {0.0f, -50.0f})));
    }
}

void cutInLayer6::finishFlyBy() { reportEnded(); }

void cutInLayer6::flickerMask(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }

engine::Sprite* cutInLayer6::machineChild(int tag) const {
    auto* machine = getChildByTag(kMachineTag);
    return machine ? machine->getChildByTag<engine::Sprite*>(tag) : nullptr;
}
