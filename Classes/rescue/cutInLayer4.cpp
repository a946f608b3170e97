/*
 * Two copies of a wave picture roll left in front of a bobbing character; after one second the
 * character tilts and both waves slide down out of sight. Set-up happens once in init, and from
 * then on the repeating moveWave tick drives the waves and reads isRising to choose between
 * rolling and sinking. riseUpAction sets that flag. The first wave found to be below the screen
 * stops the tick and schedules the end half a second later.
 */
#include "rescue/cutInLayer4.h"

#include "app/buildingKit.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

using Source = buildingKit::Source;

namespace {

constexpr float kRollStep = 20.0f;
constexpr float kSinkLeft = 50.0f;
constexpr float kSinkDown = 15.0f;

// A wave that has left the screen on the left comes back one width to the right.
void wrap(engine::Sprite* wave) {
    // Works without a gap because both waves are equally wide: if the picture is 640 wide, the
    // first wave is at -640 after 32 rolls and jumps to 640, just as the second one arrives at 0.
    const float width = wave->getContentSize().width;
    if (wave->getPositionX() <= -width) wave->setPositionX(width);
}

}  // namespace

cutInLayer4::cutInLayer4() : cutInScene(CutIn::kOutOfTheSea) {}

cutInLayer4* cutInLayer4::create() { return engine::createAutoreleased<cutInLayer4>(); }

bool cutInLayer4::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer4::createBackSprite() {
    buildingKit::addPicture(this, {"c7_backimage.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    auto* container = cutInParts::addContainer(this, buildingKit::screenCentre(), 1, kContainerTag);
    auto* character =
        buildingKit::addPicture(container, {"c9_chara1_1.png", {-100.0f, -115.0f}, 2, kCharacterTag, Source::kFrame});
    character->setAnchorPoint({0.0f, 0.0f});
    auto* bob = engine::RepeatForever::create(engine::Sequence::create(engine::MoveBy::create(0.09f, {0.0f, -50.0f}),
                                                                       engine::MoveBy::create(0.09f, {0.0f, 50.0f})));
    bob->setTag(kBobActionTag);
    character->runAction(bob);

    buildingKit::addBurst(this, "cut9_cut10_particle_water.plist", {320.0f, 0.0f}, 4, kSprayTag);
    for (int i = 0; i < 2; ++i) {
        auto* wave = buildingKit::sprite("c9_wave.png", Source::kFrame);
        wave->setAnchorPoint({0.0f, 0.0f});
        wave->setPosition(static_cast<float>(i) * wave->getContentSize().width, 0.0f);
        addChild(wave, 3, kWaveTag);
        waveSprites.pushBack(wave);
    }
    schedule(&cutInLayer4::moveWave, 0.01f);
    scheduleOnce(&cutInLayer4::riseUpAction, 1.0f);
}

void cutInLayer4::moveWave(float) {
    for (engine::Sprite* wave : waveSprites) {
        if (isRising) {
            sinkWave(wave);
        } else {
            rollWave(wave);
        }
    }
}

void cutInLayer4::rollWave(engine::Sprite* wave) {
    wave->setPositionX(wave->getPositionX() - kRollStep);
    wrap(wave);
}

void cutInLayer4::sinkWave(engine::Sprite* wave) {
    const engine::Vec2 next = wave->getPosition() - engine::Vec2(kSinkLeft, kSinkDown);
    // The new position is tested before it is applied. With a height of 300, y is -285 after 19
    // ticks; the 20th would give -300 and ends the sinking, so the wave stays at -285.
    if (wave->getContentSize().height <= -next.y) {
        // Out of sight. Every wave gets here on the same tick and later ones; the end is
        // scheduled on the first.
        if (!isFinishScheduled) {
            unschedule(&cutInLayer4::moveWave);
            scheduleOnce(&cutInLayer4::finishAnimation, 0.5f);
            isFinishScheduled = true;
        }
        return;
    }
    wave->setPosition(next);
    wrap(wave);
}

void cutInLayer4::riseUpAction(float) {
    auto* container = getChildByTag(kContainerTag);
    if (auto* character = container ? container->getChildByTag<engine::Sprite*>(kCharacterTag) : nullptr) {
        character->setSpriteFrame("c9_chara1_2.png");
        // Stopped in mid-swing, the character keeps whatever part of the 50 units down it had
        // reached. The tilt then turns it about its lower left corner, where its anchor is.
        character->stopActionByTag(kBobActionTag);
        character->runAction(engine::RotateTo::create(0.3f, -5.0f));
    }
    isRising = true;
    removeChildByTag(kSprayTag);
}

void cutInLayer4::finishAnimation(float) { reportEnded(); }
