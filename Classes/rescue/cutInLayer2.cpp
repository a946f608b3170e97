/*
 * Shows two pictures in one layer, driven by a chain of single-shot timers: the pilot's cry first,
 * then the girl at the castle. The background, the mask and its flicker timer carry over from the
 * first to the second. The delays of 0.1, 0.3, 1.2 and 2.0 s add up to the 3.6 s after which the
 * delegate is told.
 */
#include "cutInLayer2.h"

#include "cutInLayer2Delegate.h"
#include "cutInParts.h"
#include "stageGeometry.h"

#include "engine/ActionsInterval.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"

using Source = cutInParts::Source;

cutInLayer2* cutInLayer2::create() { return engine::createAutoreleased<cutInLayer2>(); }

bool cutInLayer2::init() {
    if (!Layer::init()) return false;
    createAnimation();
    return true;
}

void cutInLayer2::createAnimation() {
    cutInParts::add(this, "c1_c3_backimage.png", Source::kFile, cutInParts::centre(), 0, kBackgroundTag);
    cutInParts::addMask(this, 8, kMaskTag);
    schedule(&cutInLayer2::maskAniamtion, 0.1f);
    cutInParts::addParticles(this, "fire_background_texture.plist", cutInParts::centre(), 3);
    cutInParts::addParticles(this, "particle_cut11_smoke.plist", cutInParts::centre(), 2);

    auto* character = cutInParts::add(this, "right_chara_1_1.png", Source::kFrame, {370.0f, 456.0f}, 4, kCharacterTag);
    cutInParts::repeatFrames(character, {"c3_chara1.png", "c3_chara2.png", "c3_chara3.png", "c3_chara1.png"}, 0.1f);
    scheduleOnce(&cutInLayer2::showDideMouth, 0.1f);
}

void cutInLayer2::showDideMouth(float) {
    auto* mouth = cutInParts::add(this, "c3_chara_mouth.png", Source::kFrame, {360.0f, 508.0f}, 5, kMouthTag);
    mouth->setVisible(false);
    mouth->runAction(engine::Blink::create(0.7f, 2));
    // This timer does not wait for the blink: the text comes at 0.3 s while the mouth goes on
    // until 0.7 s.
    scheduleOnce(&cutInLayer2::showDiscoverTheterText, 0.3f);
}

void cutInLayer2::showDiscoverTheterText(float) {
    auto* text = cutInParts::add(this, "c3_text.png", Source::kFrame, {320.0f, 318.0f}, 9, kTextTag);
    text->runAction(cutInParts::popIn());
    scheduleOnce(&cutInLayer2::showTheta, 1.2f);
}

void cutInLayer2::showTheta(float) {
    // The pilot and the text stand at z 4 and 9, above the castle at 1, so they would stay in the
    // new picture if they were not removed.
    removeChildByTag(kCharacterTag);
    removeChildByTag(kMouthTag);
    removeChildByTag(kTextTag);

    auto* castle = cutInParts::add(this, "c4_backimage.png", Source::kFrame,
                                   {stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight}, 1, kCastleTag);
    // Hung by its top edge from the top of the screen, whatever the picture's height.
    castle->setAnchorPoint({0.5f, 1.0f});
    cutInParts::addParticles(this, "particle_cut02_catsle_fire2.plist", {320.0f, 418.0f}, 6);
    cutInParts::addParticles(this, "particle_cut04_fire_1.plist", {320.0f, 418.0f}, 6);
    // At z 10 this fire burns in front of the girl at 7 and of the mask at 8.
    if (auto* bottomFire = cutInParts::addParticles(this, "particle_cut04_fire_2.plist", {320.0f, 0.0f}, 10)) {
        bottomFire->setAnchorPoint({0.5f, 0.0f});
    }

    auto* theter = cutInParts::add(this, "c4_chara1.png", Source::kFrame, {320.0f, 0.0f}, 7, kTheterTag);
    theter->setAnchorPoint({0.5f, 0.0f});
    cutInParts::repeatFrames(theter, {"c4_chara1.png", "c4_chara2.png", "c4_chara3.png", "c4_chara1.png"}, 0.1f);
    scheduleOnce(&cutInLayer2::finishCut2Animation, 2.0f);
}

void cutInLayer2::finishCut2Animation(float) {
    if (delegate_) delegate_->destroyCutInLayer2();
}

void cutInLayer2::maskAniamtion(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }
