#include "cutInLayer3.h"

#include "cutInLayer3Delegate.h"
#include "cutInParts.h"
#include "rescueRoute.h"
#include "stageGeometry.h"

#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/ActionsSpline.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"

#include <initializer_list>

using Source = cutInParts::Source;

namespace {

void removeTags(engine::Node* parent, std::initializer_list<int> tags) {
    for (int tag : tags) parent->removeChildByTag(tag);
}

}  // namespace

cutInLayer3* cutInLayer3::create() { return engine::createAutoreleased<cutInLayer3>(); }

bool cutInLayer3::init() {
    if (!Layer::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer3::createBackSprite() {
    auto* background = cutInParts::picture("c6_backimage.png", Source::kFrame);
    const engine::Size size = background->getContentSize();
    background->setAnchorPoint({1.0f, 0.5f});
    background->setPosition(size.width, size.height / 2.0f);
    addChild(background, 0, kBackgroundTag);
    background->runAction(engine::Spawn::create(engine::MoveTo::create(1.0f, {720.0f, size.height / 5.0f + 165.0f}),
                                                engine::ScaleTo::create(1.0f, 1.5f)));

    if (auto* fire = cutInParts::addParticles(this, "particle_cut6_cut13_fire.plist", {1040.0f, 558.0f}, 1, kFireTag)) {
        fire->setDuration(2.1f);
        fire->runAction(engine::Spawn::create(engine::MoveTo::create(1.0f, {840.0f, size.height / 5.0f + 110.0f}),
                                              engine::ScaleTo::create(1.0f, 1.5f)));
    }
    if (auto* embers =
            cutInParts::addParticles(this, "fire_background_texture.plist", cutInParts::centre(), 3, kEmbersTag)) {
        embers->setDuration(2.0f);
    }
    if (auto* smoke =
            cutInParts::addParticles(this, "particle_cut11_smoke.plist", cutInParts::centre(), 2, kSmokeTag)) {
        smoke->setDuration(1.3f);
    }

    createCraftGroup();
    cutInParts::addMask(this, 8, kMaskTag);
    schedule(&cutInLayer3::maskAnimation1, 0.1f);
}

void cutInLayer3::createCraftGroup() {
    auto* group = cutInParts::addContainer(this, {-stageGeometry::kScreenWidth / 2.0f, 0.0f}, 4, kCraftGroupTag);
    const engine::Vec2 middle = cutInParts::centre();
    auto* craft = cutInParts::add(group, "right_chara_1_1.png", Source::kFrame, middle, 5, kCraftTag);
    craft->setRotation(-10.0f);
    cutInParts::repeatFrames(
        craft, {"right_chara_1_1.png", "right_chara_1_2.png", "right_chara_1_3.png", "right_chara_1_2.png"}, 0.05f);
    auto* parts = cutInParts::add(group, "c6_chara1_parts.png", Source::kFrame, middle + engine::Vec2(-19.0f, 2.0f), 6,
                                  kCraftPartsTag);
    parts->setRotation(-10.0f);
    parts->setScale(1.4f);

    const engine::PointArray path{{-320.0f, 368.0f}, {-50.0f, 468.0f}, {170.0f, 508.0f}};
    group->runAction(engine::Sequence::create(engine::CatmullRomTo::create(1.0f, path),
                                              engine::CallFunc::create(this, &cutInLayer3::checkClashFailure)));
}

void cutInLayer3::checkClashFailure() {
    if (rescueRoute::stopsAt(rescueRoute::Stop::kClash)) {
        if (delegate_) delegate_->showClashFailurePattern();
        return;
    }
    crashEffectAction();
    scheduleOnce(&cutInLayer3::crashAction, 0.2f);
}

void cutInLayer3::crashEffectAction() {
    auto* face = cutInParts::add(this, "c6_chara2_face.png", Source::kFrame, {452.0f, 718.0f}, 7, kFaceTag);
    face->setScale(1.5f);

    auto* first = cutInParts::add(this, "c1_dokkiri1.png", Source::kFrame, {370.0f, 1236.0f}, 9, kFirstMarkTag);
    first->setScale(0.5f);
    first->runAction(engine::Sequence::create(engine::MoveTo::create(0.05f, {370.0f, 738.0f}),
                                              engine::MoveTo::create(0.03f, {370.0f, 788.0f})));
    auto* second = cutInParts::add(this, "c1_dokkiri2.png", Source::kFrame, {380.0f, 1276.0f}, 10, kSecondMarkTag);
    second->setScale(0.5f);
    second->runAction(engine::Sequence::create(engine::MoveTo::create(0.07f, {380.0f, 768.0f}),
                                               engine::MoveTo::create(0.05f, {380.0f, 818.0f})));

    auto* burst = cutInParts::addContainer(this, {370.0f, 388.0f}, 11, kBurstTag);
    burst->setScale(0.0f);
    burst->setCascadeOpacityEnabled(true);
    for (const char* frame : {"c6_effect2.png", "c6_effect3.png", "c6_effect1.png"}) {
        cutInParts::add(burst, frame, Source::kFrame, cutInParts::centre(), 11, kBurstTag);
    }
    burst->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.0f), engine::FadeOut::create(0.2f)),
        engine::RemoveSelf::create()));
}

void cutInLayer3::crashAction(float) {
    auto* group = getChildByTag(kCraftGroupTag);
    if (!group) return;
    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveBy::create(0.05f, {-50.0f, 100.0f}), engine::RotateTo::create(0.05f, -45.0f)),
        engine::CallFunc::create(this, &cutInLayer3::rotationDownAction)));
}

void cutInLayer3::rotationDownAction() {
    if (auto* smoke = getChildByTag(kSmokeTag)) smoke->setOpacity(0);
    auto* group = getChildByTag(kCraftGroupTag);
    if (!group) return;
    const engine::Vec2 below(group->getPositionX() - 300.0f, -stageGeometry::kScreenHeight);
    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.8f, below), engine::RotateTo::create(0.8f, -180.0f)),
        engine::CallFunc::create(this, &cutInLayer3::fallToSeaAction)));
}

void cutInLayer3::fallToSeaAction() {
    removeTags(this, {kCraftGroupTag, kBackgroundTag, kFaceTag, kFirstMarkTag, kSecondMarkTag, kMaskTag});
    unschedule(&cutInLayer3::maskAnimation1);
    cutInParts::add(this, "c7_backimage.png", Source::kFile, cutInParts::centre(), 0, kBackgroundTag);

    auto* group = cutInParts::addContainer(this, cutInParts::centre(), 12, kSinkingGroupTag);
    group->setCascadeOpacityEnabled(true);
    auto* craft = cutInParts::add(group, "c7_chara1_1.png", Source::kFrame, {480.0f, 668.0f}, 5, kCraftTag);
    craft->setScale(2.0f);
    cutInParts::repeatFrames(craft, {"c7_chara1_1.png", "c7_chara1_2.png", "c7_chara1_3.png", "c7_chara1_2.png"},
                             0.05f);
    auto* face = cutInParts::add(group, "c7_chara1_face.png", Source::kFrame, {65.0f, 753.0f}, 5, kCraftTag);
    face->setScale(2.0f);

    auto* splash = cutInParts::add(this, "c7_effect.png", Source::kFrame, {420.0f, 618.0f}, 13, kSplashTag);
    splash->setScale(2.0f);
    splash->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, 1.0f), engine::FadeOut::create(0.5f)));

    group->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateBy::create(0.2f, 180.0f), engine::RotateBy::create(0.2f, 180.0f))));
    group->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 0.0f), engine::FadeOut::create(1.0f)),
        engine::CallFunc::create([this] {
            shoutThetaAction();
            scheduleOnce(&cutInLayer3::shoutThetaActionStart, 0.2f);
        })));
}

void cutInLayer3::shoutThetaAction() {
    removeTags(this, {kBackgroundTag, kSinkingGroupTag});
    cutInParts::add(this, "c8_backimage.png", Source::kFrame, cutInParts::centre(), 0, kBackgroundTag);
    cutInParts::addParticles(this, "fire_background_texture.plist", cutInParts::centre(), 3, kEmbersTag);
    auto* group = cutInParts::addContainer(this, cutInParts::centre(), 14, kShoutGroupTag);
    cutInParts::add(group, "c8_chara1_head.png", Source::kFrame, {390.0f, 673.0f}, 5, kCraftTag);
    cutInParts::add(group, "c8_chara1_mouth.png", Source::kFrame, {290.0f, 608.0f}, 15, kMouthTag);
    cutInParts::addMask(this, 16, kShoutMaskTag);
    schedule(&cutInLayer3::maskAnimation2, 0.1f);
}

void cutInLayer3::shoutThetaActionStart(float) {
    if (rescueRoute::stopsAt(rescueRoute::Stop::kEscape)) {
        if (delegate_) delegate_->showEscapeFailurePattern();
        return;
    }
    if (auto* group = getChildByTag(kShoutGroupTag)) {
        group->runAction(
            engine::Sequence::create(engine::RotateTo::create(0.2f, -10.0f), engine::RotateTo::create(0.2f, -5.0f),
                                     engine::RotateTo::create(0.3f, -20.0f), engine::RotateTo::create(0.2f, -15.0f)));
        if (auto* mouth = group->getChildByTag(kMouthTag)) mouth->runAction(engine::Blink::create(0.4f, 2));
    }
    auto* balloon = cutInParts::add(this, "c5_text2.png", Source::kFrame, {320.0f, 268.0f}, 17, kBalloonTag);
    cutInParts::popInFromZero(
        balloon, engine::CallFunc::create([this] { scheduleOnce(&cutInLayer3::finishAllAnimation, 0.5f); }));
}

void cutInLayer3::finishAllAnimation(float) {
    if (delegate_) delegate_->destroyCutInLayer3();
}

void cutInLayer3::maskAnimation1(float) { cutInParts::flicker(getChildByTag(kMaskTag), kMaskHigh, kMaskLow); }

void cutInLayer3::maskAnimation2(float) { cutInParts::flicker(getChildByTag(kShoutMaskTag), kMaskHigh, kMaskLow); }
