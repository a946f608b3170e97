/*
 * Plays the discovery as a chain of timers, each step scheduling the next: the mouth at 0.1 s, the
 * text at 0.4 s, the change of picture at 1.6 s and the end at 3.6 s. The mask and its flicker
 * timer are set up once and serve both pictures, so z orders have to be chosen around the mask's
 * 8: the text at 9 and the bottom fire at 10 stay above the glow, and the figures lie under it.
 */
#include "rescue/cutInLayer2.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

cutInLayer2::cutInLayer2() : cutInScene(CutIn::kDiscovery) {}

cutInLayer2* cutInLayer2::create() { return engine::createAutoreleased<cutInLayer2>(); }

bool cutInLayer2::init() {
    if (!cutInScene::init()) return false;
    createAnimation();
    return true;
}

void cutInLayer2::createAnimation() {
    buildingKit::addPicture(this, {"c1_c3_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    cutInParts::addMask(this, 8, kMaskTag);
    schedule(&cutInLayer2::flickerMask, 0.1f);
    buildingKit::addBurst(this, "fire_background_texture.plist", buildingKit::screenCentre(), 3);
    buildingKit::addBurst(this, "particle_cut11_smoke.plist", buildingKit::screenCentre(), 2);

    auto* character =
        buildingKit::addPicture(this, {"right_chara_1_1.png", {370.0f, 456.0f}, 4, kCharacterTag, Source::kFrame});
    // The loop takes over from the picture the sprite was created with, which only serves as its
    // start.
    buildingKit::repeatFrames(character, {"c3_chara1.png", "c3_chara2.png", "c3_chara3.png", "c3_chara1.png"}, 0.1f);
    scheduleOnce(&cutInLayer2::showDideMouth, 0.1f);
}

void cutInLayer2::showDideMouth(float) {
    auto* mouth = buildingKit::addPicture(this, {"c3_chara_mouth.png", {360.0f, 508.0f}, 5, kMouthTag, Source::kFrame});
    // Hidden first, so the mouth shows only through the blinking. The two blinks end 0.8 s into
    // the scene, well before showTheterWaving removes the sprite at 1.6 s.
    mouth->setVisible(false);
    mouth->runAction(engine::Blink::create(0.7f, 2));
    scheduleOnce(&cutInLayer2::showDiscoverTheterText, 0.3f);
}

void cutInLayer2::showDiscoverTheterText(float) {
    auto* text = buildingKit::addPicture(this, {"c3_text.png", {320.0f, 318.0f}, 9, kTextTag, Source::kFrame});
    text->runAction(cutInParts::popIn());
    scheduleOnce(&cutInLayer2::showTheterWaving, 1.2f);
}

void cutInLayer2::showTheterWaving(float) {
    // These three lie at z 4, 5 and 9, above the castle's 1, and would show in front of it if they
    // stayed. The old background at 0 can remain, as the castle is drawn over it.
    removeChildByTag(kCharacterTag);
    removeChildByTag(kMouthTag);
    removeChildByTag(kTextTag);

    auto* castle = buildingKit::addPicture(this, {"c4_backimage.png",
                                                  {stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight},
                                                  1,
                                                  kCastleTag,
                                                  Source::kFrame});
    // With the position on the top edge of the screen, this anchor hangs the picture from its own
    // top, so any difference in height falls at the bottom.
    castle->setAnchorPoint({0.5f, 1.0f});
    buildingKit::addBurst(this, "particle_cut02_catsle_fire2.plist", {320.0f, 418.0f}, 6);
    buildingKit::addBurst(this, "particle_cut04_fire_1.plist", {320.0f, 418.0f}, 6);
    // addBurst may give null, so the anchor is set only on a burst that exists.
    if (auto* bottomFire = buildingKit::addBurst(this, "particle_cut04_fire_2.plist", {320.0f, 0.0f}, 10)) {
        bottomFire->setAnchorPoint({0.5f, 0.0f});
    }

    auto* theter =
        buildingKit::addPicture(this, {"c4_chara1.png", {320.0f, 0.0f}, 7, kTheterTag, Source::kFrame, {0.5f, 0.0f}});
    buildingKit::repeatFrames(theter, {"c4_chara1.png", "c4_chara2.png", "c4_chara3.png", "c4_chara1.png"}, 0.1f);
    scheduleOnce(&cutInLayer2::finishCut2Animation, 2.0f);
}

void cutInLayer2::finishCut2Animation(float) { reportEnded(); }

void cutInLayer2::flickerMask(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }
