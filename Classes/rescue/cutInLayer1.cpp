/*
 * Tells the surprise in two pictures, each step starting the next through an action's closing
 * callback or a timer. The character's frames lead to the falling marks, the marks to the text,
 * and the text to the castle, which covers the first picture by its higher z order instead of
 * replacing it. The route is not consulted, so destroyLayer is the one way out.
 */
#include "rescue/cutInLayer1.h"

#include "app/buildingKit.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

cutInLayer1::cutInLayer1() : cutInScene(CutIn::kSurprise) {}

cutInLayer1* cutInLayer1::create() { return engine::createAutoreleased<cutInLayer1>(); }

bool cutInLayer1::init() {
    if (!cutInScene::init()) return false;
    cutInAnimation();
    return true;
}

void cutInLayer1::cutInAnimation() {
    buildingKit::addPicture(this, {"c1_c3_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    // Character and face share this container so that they rock together, while the background,
    // the marks and the text stay outside it and keep still.
    auto* container = cutInParts::addContainer(this, buildingKit::screenCentre(), 1, kContainerTag);
    container->runAction(cutInParts::rock());

    auto* character =
        buildingKit::addPicture(container, {"c1_chara1_1.png", {370.0f, 456.0f}, 2, kCharacterTag, Source::kFrame});
    // The frames play once, 4 x 0.1 s, so the marks begin to fall 0.4 s into the scene.
    character->runAction(engine::Sequence::create(
        buildingKit::frameAnimation({"c1_chara1_1.png", "c1_chara1_2.png", "c1_chara1_3.png", "c1_chara1_2.png"}, 0.1f),
        engine::CallFunc::create(this, &cutInLayer1::suddenAnimation)));

    auto* face =
        buildingKit::addPicture(container, {"c1_chara_face.png", {360.0f, 588.0f}, 2, kFaceTag, Source::kFrame});
    // Built now but hidden until showText. It has the character's z order and is added after it,
    // so it is drawn on top.
    face->setVisible(false);
}

void cutInLayer1::suddenAnimation() {
    // The two marks drop from above the screen and bounce back up a little.
    auto* first = buildingKit::addPicture(this, {"c1_dokkiri1.png", {110.0f, 1236.0f}, 4, kMarkTag, Source::kFrame});
    // Both marks take 0.3 s, and this one alone carries the callback; a second one would run
    // showText twice and start its follow-up twice.
    first->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, {110.0f, 618.0f}),
                                              engine::MoveTo::create(0.1f, {110.0f, 668.0f}),
                                              engine::CallFunc::create(this, &cutInLayer1::showText)));
    auto* second = buildingKit::addPicture(this, {"c1_dokkiri2.png", {140.0f, 1296.0f}, 4, kMarkTag, Source::kFrame});
    second->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, {140.0f, 678.0f}),
                                               engine::MoveTo::create(0.1f, {140.0f, 728.0f})));
}

void cutInLayer1::showText() {
    if (auto* container = getChildByTag(kContainerTag)) {
        if (auto* face = container->getChildByTag(kFaceTag)) face->setVisible(true);
    }
    auto* text = buildingKit::addPicture(this, {"c1_text.png", {440.0f, 836.0f}, 4, kMarkTag, Source::kFrame});
    // The half second is counted from the end of the pop-in, so the text stands at full size
    // before the castle covers it.
    cutInParts::popInFromZero(text, engine::CallFunc::create([this] { scheduleOnce(&cutInLayer1::showCastle, 0.5f); }));
}

void cutInLayer1::showCastle(float) {
    buildingKit::addPicture(this, {"c2_backimage.png", buildingKit::screenCentre(), 5, kCastleTag});
    cutInParts::addMask(this, 6, kMaskTag);
    schedule(&cutInLayer1::flickerMask, 0.1f);
    // The castle burns for as long as the scene is shown.
    buildingKit::addLastingParticles(this, "particle_cut02_catsle_fire1.plist", {330.0f, 538.0f}, 7, kFireTag);
    scheduleOnce(&cutInLayer1::showCastleText, 0.5f);
    // Counted from the castle's appearance, not from its text: the text comes at 0.5 s and is left
    // 1.1 s, its pop-in included.
    scheduleOnce(&cutInLayer1::destroyLayer, 1.6f);
}

void cutInLayer1::showCastleText(float) {
    auto* text = buildingKit::addPicture(this, {"c2_text.png", {320.0f, 338.0f}, 8, kCastleTextTag});
    cutInParts::popInFromZero(text);
}

void cutInLayer1::destroyLayer(float) { reportEnded(); }

void cutInLayer1::flickerMask(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }
