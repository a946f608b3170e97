/*
 * Plays the crash in three pictures on one layer: the approach to the castle, the fall into the
 * sea and the shout. Each step starts the next from an action's callback or a timer, and the
 * objects are passed on by tag, so a picture's leftovers must be removed before the next one
 * reuses their tags. The route can stop the scene twice, at the impact and before the shout;
 * otherwise finishAllAnimation reports the end.
 */
#include "rescue/cutInLayer3.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/actions/ActionsSpline.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

#include <initializer_list>

using Source = buildingKit::Source;

namespace {

// Takes away one child per listed tag, so children that must all go need tags of their own, as the
// two marks have.
void removeTags(engine::Node* parent, std::initializer_list<int> tags) {
    for (int tag : tags) parent->removeChildByTag(tag);
}

}  // namespace

cutInLayer3::cutInLayer3() : cutInScene(CutIn::kCastleCrash) {}

cutInLayer3* cutInLayer3::create() { return engine::createAutoreleased<cutInLayer3>(); }

bool cutInLayer3::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer3::createBackSprite() {
    auto* background = buildingKit::sprite("c6_backimage.png", Source::kFrame);
    const engine::Size size = background->getContentSize();
    // The right edge is the anchor and starts at x = width, which puts the left edge at 0. The
    // zoom to 1.5 then grows the picture leftwards from that edge while it slides to x 720.
    background->setAnchorPoint({1.0f, 0.5f});
    background->setPosition(size.width, size.height / 2.0f);
    addChild(background, 0, kBackgroundTag);
    background->runAction(engine::Spawn::create(engine::MoveTo::create(1.0f, {720.0f, size.height / 5.0f + 165.0f}),
                                                engine::ScaleTo::create(1.0f, 1.5f)));

    if (auto* fire = buildingKit::addBurst(this, "particle_cut6_cut13_fire.plist", {1040.0f, 558.0f}, 1, kFireTag)) {
        // The emission times are set against the change to the sea, about 2.05 s in (1.0 approach,
        // 0.2 pause, 0.05 recoil, 0.8 fall). fallToSeaAction does not remove the bursts, so they
        // have to run out by themselves.
        fire->setDuration(2.1f);
        // Moves and grows in step with the background, ending 55 below its centre line (110
        // against 165), so that the fire seems fixed to the castle.
        fire->runAction(engine::Spawn::create(engine::MoveTo::create(1.0f, {840.0f, size.height / 5.0f + 110.0f}),
                                              engine::ScaleTo::create(1.0f, 1.5f)));
    }
    if (auto* embers =
            buildingKit::addBurst(this, "fire_background_texture.plist", buildingKit::screenCentre(), 3, kEmbersTag)) {
        embers->setDuration(2.0f);
    }
    if (auto* smoke =
            buildingKit::addBurst(this, "particle_cut11_smoke.plist", buildingKit::screenCentre(), 2, kSmokeTag)) {
        smoke->setDuration(1.3f);
    }

    createCraftGroup();
    cutInParts::addMask(this, 8, kMaskTag);
    schedule(&cutInLayer3::maskAnimation1, 0.1f);
}

void cutInLayer3::createCraftGroup() {
    auto* group = cutInParts::addContainer(this, {-stageGeometry::kScreenWidth / 2.0f, 0.0f}, 4, kCraftGroupTag);
    const engine::Vec2 middle = buildingKit::screenCentre();
    auto* craft = buildingKit::addPicture(
        group, {"right_chara_1_1.png", middle, 5, kCraftTag, Source::kFrame, {0.5f, 0.5f}, 1.0f, -10.0f});
    buildingKit::repeatFrames(
        craft, {"right_chara_1_1.png", "right_chara_1_2.png", "right_chara_1_3.png", "right_chara_1_2.png"}, 0.05f);
    // A sprite of its own because only the craft's frames change. It repeats the craft's tilt of
    // -10, and the group carries both along the path.
    auto* parts = buildingKit::addPicture(
        group, {"c6_chara1_parts.png", middle + engine::Vec2(-19.0f, 2.0f), 6, kCraftPartsTag, Source::kFrame});
    parts->setRotation(-10.0f);
    parts->setScale(1.4f);

    const engine::PointArray path{{-320.0f, 368.0f}, {-50.0f, 468.0f}, {170.0f, 508.0f}};
    // The spline runs through its points, so the group comes in from x -320 and reaches (170, 508)
    // after 1 s, just as the background's zoom ends.
    group->runAction(engine::Sequence::create(engine::CatmullRomTo::create(1.0f, path),
                                              engine::CallFunc::create(this, &cutInLayer3::checkClashFailure)));
}

void cutInLayer3::checkClashFailure() {
    // On this route the scene stops at the moment of impact: returning here means that no effect
    // is shown and crashAction is never scheduled.
    if (routeStopsAt(rescueRoute::Stop::kClash)) {
        reportStopped();
        return;
    }
    crashEffectAction();
    scheduleOnce(&cutInLayer3::crashAction, 0.2f);
}

void cutInLayer3::crashEffectAction() {
    buildingKit::addPicture(this,
                            {"c6_chara2_face.png", {452.0f, 718.0f}, 7, kFaceTag, Source::kFrame, {0.5f, 0.5f}, 1.5f});

    auto* first =
        buildingKit::addPicture(this, {"c1_dokkiri1.png", {370.0f, 1236.0f}, 9, kFirstMarkTag, Source::kFrame});
    first->setScale(0.5f);
    // The marks land after 0.08 s and 0.12 s, both inside the 0.2 s that pass before crashAction
    // throws the craft back.
    first->runAction(engine::Sequence::create(engine::MoveTo::create(0.05f, {370.0f, 738.0f}),
                                              engine::MoveTo::create(0.03f, {370.0f, 788.0f})));
    auto* second =
        buildingKit::addPicture(this, {"c1_dokkiri2.png", {380.0f, 1276.0f}, 10, kSecondMarkTag, Source::kFrame});
    second->setScale(0.5f);
    second->runAction(engine::Sequence::create(engine::MoveTo::create(0.07f, {380.0f, 768.0f}),
                                               engine::MoveTo::create(0.05f, {380.0f, 818.0f})));

    auto* burst = cutInParts::addContainer(this, {370.0f, 388.0f}, 11, kBurstTag);
    burst->setScale(0.0f);
    // The fade runs on the container, which draws nothing itself; without cascading, its three
    // pictures would stay opaque while they grow.
    burst->setCascadeOpacityEnabled(true);
    for (const char* frame : {"c6_effect2.png", "c6_effect3.png", "c6_effect1.png"}) {
        buildingKit::addPicture(burst, {frame, buildingKit::screenCentre(), 11, kBurstTag, Source::kFrame});
    }
    // Growing and fading take the same 0.2 s, so the burst is invisible at full size and can then
    // remove itself.
    burst->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f), engine::FadeOut::create(0.2f)),
        engine::RemoveSelf::create()));
}

void cutInLayer3::crashAction(float) {
    auto* group = getChildByTag(kCraftGroupTag);
    if (!group) return;
    // A short recoil up and to the left: from (170, 508) the group goes to (120, 608) and tips to
    // -45 degrees before it falls.
    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.05f, {-50.0f, 100.0f}), engine::RotateTo::create(0.05f, -45.0f)),
        engine::CallFunc::create(this, &cutInLayer3::rotationDownAction)));
}

void cutInLayer3::rotationDownAction() {
    // The smoke is hidden at once instead of being left to thin out; the burst may be absent,
    // hence the check.
    if (auto* smoke = getChildByTag(kSmokeTag)) smoke->setOpacity(0);
    auto* group = getChildByTag(kCraftGroupTag);
    if (!group) return;
    // Taken from where the recoil left the group: x 120 - 300 = -180, and a full screen height
    // below the bottom edge.
    const engine::Vec2 below(group->getPositionX() - 300.0f, -stageGeometry::kScreenHeight);
    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.8f, below), engine::RotateTo::create(0.8f, -180.0f)),
        engine::CallFunc::create(this, &cutInLayer3::fallToSeaAction)));
}

void cutInLayer3::fallToSeaAction() {
    // The old background must go before the sea is added under the same tag, or showTheterShout
    // would remove just one of the two.
    removeTags(this, {kCraftGroupTag, kBackgroundTag, kFaceTag, kFirstMarkTag, kSecondMarkTag, kMaskTag});
    // The timer belongs to the mask removed above and would otherwise go on looking for it ten
    // times a second.
    unschedule(&cutInLayer3::maskAnimation1);
    buildingKit::addPicture(this, {"c7_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag});

    auto* group = cutInParts::addContainer(this, buildingKit::screenCentre(), 12, kSinkingGroupTag);
    group->setCascadeOpacityEnabled(true);
    auto* craft = buildingKit::addPicture(
        group, {"c7_chara1_1.png", {480.0f, 668.0f}, 5, kCraftTag, Source::kFrame, {0.5f, 0.5f}, 2.0f});
    buildingKit::repeatFrames(craft, {"c7_chara1_1.png", "c7_chara1_2.png", "c7_chara1_3.png", "c7_chara1_2.png"},
                              0.05f);
    buildingKit::addPicture(group,
                            {"c7_chara1_face.png", {65.0f, 753.0f}, 5, kCraftTag, Source::kFrame, {0.5f, 0.5f}, 2.0f});

    auto* splash = buildingKit::addPicture(
        this, {"c7_effect.png", {420.0f, 618.0f}, 13, kSplashTag, Source::kFrame, {0.5f, 0.5f}, 2.0f});
    splash->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.0f), engine::FadeOut::create(0.5f)));

    // The spin runs as an action of its own, since an endless action cannot be part of a sequence.
    // RotateBy adds up: a full turn each 0.4 s gives two and a half turns in the second the group
    // takes to vanish, and removing the group ends it.
    group->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(0.2f, 180.0f), engine::RotateBy::create(0.2f, 180.0f))));
    // The end of the shrinking changes the picture. The shout then waits 0.2 s, so the new picture
    // is seen before startTheterShout consults the route.
    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 0.0f), engine::FadeOut::create(1.0f)),
        engine::CallFunc::create([this] {
            showTheterShout();
            scheduleOnce(&cutInLayer3::startTheterShout, 0.2f);
        })));
}

void cutInLayer3::showTheterShout() {
    // The splash is not listed: it has faded out completely after 0.5 s, half a second before this
    // runs.
    removeTags(this, {kBackgroundTag, kSinkingGroupTag});
    buildingKit::addPicture(this, {"c8_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag, Source::kFrame});
    buildingKit::addBurst(this, "fire_background_texture.plist", buildingKit::screenCentre(), 3, kEmbersTag);
    auto* group = cutInParts::addContainer(this, buildingKit::screenCentre(), 14, kShoutGroupTag);
    buildingKit::addPicture(group, {"c8_chara1_head.png", {390.0f, 673.0f}, 5, kCraftTag, Source::kFrame});
    buildingKit::addPicture(group, {"c8_chara1_mouth.png", {290.0f, 608.0f}, 15, kMouthTag, Source::kFrame});
    // This mask has its own tag and timer. At z 16 it tints the group at 14 and leaves the balloon
    // at 17 clear.
    cutInParts::addMask(this, 16, kShoutMaskTag);
    schedule(&cutInLayer3::maskAnimation2, 0.1f);
}

void cutInLayer3::startTheterShout(float) {
    // The second stop: the shout's picture is already up, but the head stays still, no balloon
    // appears and the end is not reported.
    if (routeStopsAt(rescueRoute::Stop::kEscape)) {
        reportStopped();
        return;
    }
    if (auto* group = getChildByTag(kShoutGroupTag)) {
        // RotateTo takes absolute angles, so the head swings between -5 and -20 for 0.9 s and
        // comes to rest at -15.
        group->runAction(
            engine::Sequence::create(engine::RotateTo::create(0.2f, -10.0f), engine::RotateTo::create(0.2f, -5.0f),
                                     engine::RotateTo::create(0.3f, -20.0f), engine::RotateTo::create(0.2f, -15.0f)));
        if (auto* mouth = group->getChildByTag(kMouthTag)) mouth->runAction(engine::Blink::create(0.4f, 2));
    }
    auto* balloon = buildingKit::addPicture(this, {"c5_text2.png", {320.0f, 268.0f}, 17, kBalloonTag, Source::kFrame});
    // finishAllAnimation is timed from the end of the balloon's pop-in, so the balloon stays
    // readable for another 0.5 s however long the pop-in takes.
    cutInParts::popInFromZero(
        balloon, engine::CallFunc::create([this] { scheduleOnce(&cutInLayer3::finishAllAnimation, 0.5f); }));
}

void cutInLayer3::finishAllAnimation(float) { reportEnded(); }

void cutInLayer3::maskAnimation1(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }

void cutInLayer3::maskAnimation2(float) { cutInParts::flicker(getChildByTag(kShoutMaskTag), kMaskHigh, kMaskLow); }
