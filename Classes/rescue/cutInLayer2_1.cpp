/*
 * Plays the meeting on timers: the pilot's balloon at 0.5 s, the answer at 1.0 s and the end at
 * 3.0 s. The route decides in showDideCallBalloon whether the answer comes at all. Either way
 * finishMeeting reports a normal end, never a stop, so the controller has to check the route
 * itself once this scene is over.
 */
#include "rescue/cutInLayer2_1.h"

#include "app/buildingKit.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

cutInLayer2_1::cutInLayer2_1() : cutInScene(CutIn::kMeeting) {}

cutInLayer2_1* cutInLayer2_1::create() { return engine::createAutoreleased<cutInLayer2_1>(); }

bool cutInLayer2_1::init() {
    if (!cutInScene::init()) return false;
    showMeetCut();
    return true;
}

void cutInLayer2_1::showMeetCut() {
    buildingKit::addPicture(this, {"c5_backimage_under.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    auto* character =
        buildingKit::addPicture(this, {"c5_chara1_1.png", {320.0f, 0.0f}, 4, kCharacterTag, Source::kFrame});
    // Anchored at the middle of its bottom edge, the picture stands on the lower edge of the
    // screen at y 0.
    character->setAnchorPoint({0.5f, 0.0f});
    buildingKit::repeatFrames(character, {"c5_chara1_1.png", "c5_chara1_2.png", "c5_chara1_3.png", "c5_chara1_1.png"},
                              0.1f);
    buildingKit::addBurst(this, "fire_background_texture.plist", buildingKit::screenCentre(), 2);
    buildingKit::addBurst(this, "particle_cut11_smoke.plist", buildingKit::screenCentre(), 1);
    // At z 3 this part of the scenery covers the fire and smoke at 2 and 1 but stays behind the
    // characters at 4.
    buildingKit::addPicture(this, {"c5_backimage_right.png", buildingKit::screenCentre(), 3, kForegroundTag});
    cutInParts::addMask(this, 7, kMaskTag);
    schedule(&cutInLayer2_1::flickerMask, 0.1f);
    scheduleOnce(&cutInLayer2_1::showDideCallBalloon, 0.5f);
}

void cutInLayer2_1::showDideCallBalloon(float) {
    auto* mouth =
        buildingKit::addPicture(this, {"c5_chara1_mouth.png", {220.0f, 390.0f}, 5, kMouthTag, Source::kFrame});
    mouth->runAction(engine::Blink::create(0.6f, 1));
    // Both balloons, at z 8 and 9, lie above the mask at 7, so the flickering glow does not tint
    // them.
    auto* balloon =
        buildingKit::addPicture(this, {"c5_text1.png", {320.0f, 208.0f}, 8, kDideBalloonTag, Source::kFrame});
    balloon->runAction(cutInParts::popIn());

    // The two timers exclude each other, so finishMeeting runs once. On the silent route it comes
    // at 0.5 + 0.8 = 1.3 s, after the mouth's 0.6 s blink is over.
    if (routeStopsAt(rescueRoute::Stop::kAfterSilentMeeting)) {
        scheduleOnce(&cutInLayer2_1::finishMeeting, 0.8f);
    } else {
        scheduleOnce(&cutInLayer2_1::showTheterAnswerBalloon, 0.5f);
    }
}

void cutInLayer2_1::showTheterAnswerBalloon(float) {
    // Shares its tag with the pilot's mouth, so a lookup by kMouthTag could not tell the two
    // apart; both are used through their pointers here.
    auto* mouth =
        buildingKit::addPicture(this, {"c5_chara2_mouth.png", {430.0f, 616.0f}, 5, kMouthTag, Source::kFrame});
    mouth->runAction(engine::Blink::create(0.6f, 1));
    auto* balloon =
        buildingKit::addPicture(this, {"c5_text2.png", {320.0f, 926.0f}, 9, kTheterBalloonTag, Source::kFrame});
    balloon->runAction(cutInParts::popIn());
    scheduleOnce(&cutInLayer2_1::finishMeeting, 2.0f);
}

void cutInLayer2_1::finishMeeting(float) { reportEnded(); }

void cutInLayer2_1::flickerMask(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }
