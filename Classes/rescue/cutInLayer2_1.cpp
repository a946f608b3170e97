#include "cutInLayer2_1.h"

#include "cutInLayer2_1Delegate.h"
#include "cutInParts.h"
#include "rescueRoute.h"

#include "engine/ActionsInterval.h"
#include "engine/Sprite.h"

using Source = cutInParts::Source;

cutInLayer2_1* cutInLayer2_1::create() { return engine::createAutoreleased<cutInLayer2_1>(); }

bool cutInLayer2_1::init() {
    if (!Layer::init()) return false;
    showMeetCut();
    return true;
}

void cutInLayer2_1::showMeetCut() {
    cutInParts::add(this, "c5_backimage_under.png", Source::kFile, cutInParts::centre(), 0, kBackgroundTag);
    auto* character = cutInParts::add(this, "c5_chara1_1.png", Source::kFrame, {320.0f, 0.0f}, 4, kCharacterTag);
    character->setAnchorPoint({0.5f, 0.0f});
    cutInParts::repeatFrames(character, {"c5_chara1_1.png", "c5_chara1_2.png", "c5_chara1_3.png", "c5_chara1_1.png"},
                             0.1f);
    cutInParts::addParticles(this, "fire_background_texture.plist", cutInParts::centre(), 2);
    cutInParts::addParticles(this, "particle_cut11_smoke.plist", cutInParts::centre(), 1);
    cutInParts::add(this, "c5_backimage_right.png", Source::kFile, cutInParts::centre(), 3, kForegroundTag);
    cutInParts::addMask(this, 7, kMaskTag);
    schedule(&cutInLayer2_1::maskAniamtion, 0.1f);
    scheduleOnce(&cutInLayer2_1::showDideHukidashi, 0.5f);
}

void cutInLayer2_1::showDideHukidashi(float) {
    auto* mouth = cutInParts::add(this, "c5_chara1_mouth.png", Source::kFrame, {220.0f, 390.0f}, 5, kMouthTag);
    mouth->runAction(engine::Blink::create(0.6f, 1));
    auto* balloon = cutInParts::add(this, "c5_text1.png", Source::kFrame, {320.0f, 208.0f}, 8, kDideBalloonTag);
    balloon->runAction(cutInParts::popIn());

    if (rescueRoute::stopsAt(rescueRoute::Stop::kAfterSilentMeeting)) {
        scheduleOnce(&cutInLayer2_1::finishCut2Animation, 0.8f);
    } else {
        scheduleOnce(&cutInLayer2_1::showTheterHukidashi, 0.5f);
    }
}

void cutInLayer2_1::showTheterHukidashi(float) {
    auto* mouth = cutInParts::add(this, "c5_chara2_mouth.png", Source::kFrame, {430.0f, 616.0f}, 5, kMouthTag);
    mouth->runAction(engine::Blink::create(0.6f, 1));
    auto* balloon = cutInParts::add(this, "c5_text2.png", Source::kFrame, {320.0f, 926.0f}, 9, kTheterBalloonTag);
    balloon->runAction(cutInParts::popIn());
    scheduleOnce(&cutInLayer2_1::finishCut2Animation, 2.0f);
}

void cutInLayer2_1::finishCut2Animation(float) {
    if (delegate_) delegate_->destroyCutInLayer2_1();
}

void cutInLayer2_1::maskAniamtion(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }
