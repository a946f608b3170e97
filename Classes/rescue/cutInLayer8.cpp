/*
 * Runs the closing scene as a chain of timers and action callbacks. init builds the sunrise and
 * the flying pair and sets one timer; when that fires after 3 s, startEndingAnimation adds the
 * celebration and starts two separate loops, one for the letters and one for the crackers. The
 * listeners for touch and back key come last: 3 s, then 0.5 s for the waving figure to rise, then
 * 4 s more, which makes 7.5 s. Later steps find the pair and the cracker pieces by tag, while
 * mountains and letters are walked through their member lists.
 */
#include "rescue/cutInLayer8.h"

#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/cutInParts.h"

#include "engine/actions/ActionsCamera.h"
#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BackKey.h"

using Source = buildingKit::Source;

namespace {

// Points per call of moveMountain, not per second, so the scroll speed also depends on the
// interval set in startFloating.
constexpr float kMountainStep = 3.0f;
constexpr float kLetterStartY = 1236.0f;
constexpr float kLetterLandY = 936.0f;
constexpr float kLetterRestY = 966.0f;
constexpr float kLetterOverlap = 25.0f;
constexpr float kLetterHop = 30.0f;
// Equal to the two 0.2 s halves of the hop in moziRotateAnimation, so a letter lands just as its
// turn closes. In the first drop the fall takes 0.3 s and the turn runs 0.1 s longer.
constexpr float kSpinSeconds = 0.4f;
// In reading order, one sprite per entry, so the repeated letters are listed twice. A list shorter
// than kLetterCount would still compile and leave null names at its end, which createLetters would
// pass on as file names.
constexpr const char* kLetterFiles[cutInLayer8::kLetterCount] = {
    "complete_c.png", "complete_o.png", "complete_m.png", "complete_p.png", "complete_l.png",
    "complete_e.png", "complete_t.png", "complete_e.png", "complete_!.png", "complete_!.png"};

const engine::Vec2 kCrackerPosition(-30.0f, 120.0f);
const engine::Vec2 kCrackerBasePosition(-30.0f, 125.0f);
const engine::Vec2 kRibbonPosition(48.0f, 90.0f);

engine::Sprite* addFile(engine::Node* parent, const char* file, const engine::Vec2& position, int z,
                        int tag = engine::Node::INVALID_TAG) {
    return buildingKit::addPicture(parent, {file, position, z, tag});
}

engine::ActionInterval* eased(engine::ActionInterval* action) { return engine::EaseSineInOut::create(action); }

// Swings between two angles forever, 0.3 s each way, easing into the first.
engine::Action* swing(float out, float back) {
    return engine::RepeatForever::create(
        engine::Sequence::create(eased(engine::RotateTo::create(0.3f, out)), engine::RotateTo::create(0.3f, back)));
}

// One full turn about the vertical axis.
engine::FiniteTimeAction* spin() { return engine::OrbitCamera::create(kSpinSeconds, 0.0f, 360.0f); }

}  // namespace

cutInLayer8::cutInLayer8() : cutInScene(CutIn::kEnding) {}

cutInLayer8* cutInLayer8::create() { return engine::createAutoreleased<cutInLayer8>(); }

bool cutInLayer8::init() {
    if (!cutInScene::init()) return false;
    createBackSprite();
    return true;
}

void cutInLayer8::createBackSprite() {
    createSunrise();
    createPair();
    scheduleOnce(&cutInLayer8::startEndingAnimation, 3.0f);
}

// The whole dawn is set up here and runs on its own clock: 5 s of fading, then 5 s of sunrise. The
// celebration starts at 3 s and so overlaps both halves. The z values stack sky 0, overlay 1, sun
// 2, landscape 3, mountains 4 and tint 5, which lets the sun rise behind the mountains.
void cutInLayer8::createSunrise() {
    const engine::Vec2 origin(0.0f, 0.0f);
    addFile(this, "c14_backimage2.png", origin, 0, kSkyTag)->setAnchorPoint(origin);
    auto* overlay =
        buildingKit::addPicture(this, {"a.c14_backimage_overlay.png", origin, 1, kOverlayTag, Source::kFrame});
    overlay->setAnchorPoint(origin);
    overlay->setOpacity(0);

    auto* landscape = addFile(this, "c14_backimage1.png", origin, 3, kLandscapeTag);
    landscape->setAnchorPoint(origin);
    landscape->runAction(engine::FadeOut::create(5.0f));

    auto* sun = buildingKit::sprite("c14_sun.png", Source::kFile);
    const float sunHeight = sun->getContentSize().height;
    sun->setAnchorPoint({0.5f, 0.0f});
    // Anchored at its bottom edge, the sun starts with its top exactly at the lower screen edge. A
    // sun 400 points high starts at y = -400 and later stops at -200 + 20 = -180, so its upper 220
    // points stand above the edge.
    sun->setPosition(stageGeometry::kScreenWidth / 2.0f, -sunHeight);
    addChild(sun, 2, kSunTag);

    // The orange of dawn fades, then the sky brightens while the sun comes up.
    auto* tint = addFile(this, "orange_base.png", origin, 5, kTintTag);
    tint->setAnchorPoint(origin);
    // Additive blending adds the orange to what is drawn below z 5; the pair at z 9 and the
    // celebration are drawn later and keep their own colours.
    tint->setBlendFunc(engine::BlendFunc::ADDITIVE);
    tint->runAction(
        engine::Sequence::create(engine::FadeOut::create(5.0f), engine::CallFunc::create([overlay, sun, sunHeight] {
                                     overlay->runAction(engine::FadeIn::create(5.0f));
                                     sun->runAction(engine::MoveTo::create(
                                         5.0f, {stageGeometry::kScreenWidth / 2.0f, -sunHeight / 2.0f + 20.0f}));
                                 })));

    // Two copies end to end make the endless strip. They share one tag, so a lookup by tag could
    // not tell them apart; moveMountain uses the list instead.
    for (int i = 0; i < 2; ++i) {
        auto* mountain = buildingKit::sprite("c14_mountain.png", Source::kFile);
        mountain->setAnchorPoint(origin);
        mountain->setPosition(static_cast<float>(i) * mountain->getContentSize().width, 0.0f);
        addChild(mountain, 4, kMountainTag);
        mountainSprites.pushBack(mountain);
    }
}

void cutInLayer8::createPair() {
    const float middleY = stageGeometry::kScreenHeight / 2.0f;
    auto* pair = buildingKit::addPicture(
        this, {"c13_chara2_1.png", {-stageGeometry::kScreenWidth / 2.0f, middleY}, 9, kPairTag, Source::kFrame});
    buildingKit::repeatFrames(pair, {"c13_chara2_1.png", "c13_chara2_2.png", "c13_chara2_3.png", "c13_chara2_2.png"},
                              0.1f);
    pair->setScale(0.7f);
    // The pair flies in from half a screen width left of the edge. Floating starts from the
    // callback, since a second move running during the entry would fight over the same position.
    pair->runAction(
        engine::Sequence::create(engine::MoveTo::create(1.0f, {stageGeometry::kScreenWidth / 2.0f, middleY}),
                                 engine::CallFunc::create(this, &cutInLayer8::startFloating)));
}

void cutInLayer8::startFloating() {
    if (auto* pair = getChildByTag(kPairTag)) {
        const float x = stageGeometry::kScreenWidth / 2.0f;
        const float middleY = stageGeometry::kScreenHeight / 2.0f;
        // The first leg covers only 30 points, from the middle down; after that each leg covers 60
        // points in the same 0.7 s.
        pair->runAction(engine::RepeatForever::create(
            engine::Sequence::create(eased(engine::MoveTo::create(0.7f, {x, middleY - 30.0f})),
                                     eased(engine::MoveTo::create(0.7f, {x, middleY + 30.0f})))));
    }
    schedule(&cutInLayer8::moveMountain, 0.01f);
}

void cutInLayer8::moveMountain(float) {
    for (engine::Sprite* mountain : mountainSprites) {
        mountain->setPositionX(mountain->getPositionX() - kMountainStep);
        const float width = mountain->getContentSize().width;
        // The wrap places the picture one step short of a full width, to match the step the other
        // picture takes. With a width of 600, the first picture reaches -600 on the 200th call and
        // goes to 597; the second, moved later in the same loop, goes from 3 to 0, and its right
        // edge at 600 overlaps by three points, leaving no gap.
        if (mountain->getPositionX() <= -width) mountain->setPositionX(width - kMountainStep);
    }
}

// Runs once, 3 s after init. The letters have to exist before the first tick of moziAnimation,
// because an empty list would end the drop at once and go straight to the waves.
void cutInLayer8::startEndingAnimation(float) {
    createCelebrationFigure();
    createBird({-stageGeometry::kScreenWidth / 2.0f, 698.0f}, 0.8f, 7, kFirstBirdTag, 0.1f);
    scheduleOnce(&cutInLayer8::startBird2Animation, 0.5f);
    buildingKit::addLastingParticles(this, "ending_particle.plist",
                                     {stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight}, 6);
    createTextPlate();
    createLetters();

    // The holder sits at the layer's origin, so cracker positions read as layer coordinates. Its z
    // of 14 places the whole cracker above the figure at 11 and below the text plate at 17; the z
    // values of the pieces only order them within the holder.
    auto* holder = engine::Sprite::create();
    holder->setPosition(0.0f, 0.0f);
    addChild(holder, 14, kCrackerHolderTag);

    schedule(&cutInLayer8::raiseNextCracker, 2.0f);
    schedule(&cutInLayer8::moziAnimation, 0.05f);
    reportClearMusicDue();
}

// The figure waving both arms rises from below the screen.
void cutInLayer8::createCelebrationFigure() {
    // The container is as large as the screen, so once it is centred the positions of body and
    // arms equal screen positions. Moving the container alone lifts all three together.
    auto* group = cutInParts::addContainer(this, {stageGeometry::kScreenWidth / 2.0f, -stageGeometry::kScreenHeight},
                                           11, engine::Node::INVALID_TAG);
    auto* body = buildingKit::sprite("complete_body.png", Source::kFile);
    body->setPosition(stageGeometry::kScreenWidth - body->getContentSize().width / 2.0f + 50.0f, 200.0f);
    group->addChild(body, 12);

    auto* leftArm = addFile(group, "complete_arm_left.png", {360.0f, 150.0f}, 13);
    // Each arm turns about its lower outer corner as set by the anchor, left corner for the left
    // arm and right corner for the right one, and the angles are mirrored so that both swing in
    // step.
    leftArm->setAnchorPoint({0.0f, 0.0f});
    leftArm->runAction(swing(-25.0f, 5.0f));
    auto* rightArm = addFile(group, "complete_arm_right.png", {690.0f, 150.0f}, 13);
    rightArm->setAnchorPoint({1.0f, 0.0f});
    rightArm->runAction(swing(25.0f, -5.0f));

    // The return prompt is timed from the end of the rise, so a longer rise also delays the moment
    // from which the player can leave.
    group->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, buildingKit::screenCentre()),
        engine::CallFunc::create([this] { scheduleOnce(&cutInLayer8::showBackTopButton, 4.0f); })));
}

void cutInLayer8::createBird(const engine::Vec2& position, float scale, int z, int tag, float flapSeconds) {
    auto* bird = addFile(this, "complete_bird1.png", position, z, tag);
    bird->setScale(scale);
    buildingKit::repeatFrames(bird, {"complete_bird1.png", "complete_bird2.png"}, flapSeconds, Source::kFile);
    // Across the screen and round again from the left.
    bird->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::MoveTo::create(2.0f, {2.0f * stageGeometry::kScreenWidth, position.y}),
        engine::Place::create(position))));
}

void cutInLayer8::startBird2Animation(float) {
    createBird({-stageGeometry::kScreenWidth / 2.0f, 668.0f}, 0.9f, 10, kSecondBirdTag, 0.1f);
    scheduleOnce(&cutInLayer8::startBird3Animation, 0.5f);
}

void cutInLayer8::startBird3Animation(float) {
    createBird({-stageGeometry::kScreenWidth / 2.0f, 418.0f}, 0.6f, 8, kThirdBirdTag, 0.01f);
}

void cutInLayer8::createTextPlate() {
    auto* plate = buildingKit::sprite("complete_text_base.png", Source::kFile);
    const engine::Size size = plate->getContentSize();
    plate->setPosition(stageGeometry::kScreenWidth / 2.0f, size.height + 75.0f);
    plate->setScale(0.0f);
    addChild(plate, 17);
    // The side pieces are centred on the plate's left and right edges in its own coordinates; as
    // children they grow with it from scale zero.
    addFile(plate, "complete_text_base_side.png", {0.0f, size.height / 2.0f}, 0);
    addFile(plate, "complete_text_base_side.png", {size.width, size.height / 2.0f}, 0);
    addFile(plate, "complete_text.png", {size.width / 2.0f, size.height / 2.0f}, 17);
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.3f, 1.0f)));
}

// The letters side by side, each overlapping the one before by 25 points, above the screen.
void cutInLayer8::createLetters() {
    float previousRight = 35.0f;
    for (const char* file : kLetterFiles) {
        auto* letter = buildingKit::sprite(file, Source::kFile);
        const float halfWidth = letter->getContentSize().width / 2.0f;
        // The first left edge is 35 - 25 = 10. With letters 100 points wide, the first is centred
        // at 60 and ends at 110, and the second starts at 85 and is centred at 135.
        const float x = previousRight - kLetterOverlap + halfWidth;
        letter->setPosition(x, kLetterStartY);
        addChild(letter, 18);
        letterSprites.push_back(letter);
        previousRight = x + halfWidth;
    }
}

void cutInLayer8::moziAnimation(float) {
    // Ten calls drop ten letters, 0.05 s apart; the eleventh finds the index at the end and hands
    // over to the waves. dropIndex is not reset, so the drop happens once.
    if (dropIndex >= static_cast<int>(letterSprites.size())) {
        unschedule(&cutInLayer8::moziAnimation);
        schedule(&cutInLayer8::moziMoveAnimation, 3.0f);
        return;
    }
    engine::Sprite* letter = letterSprites[static_cast<size_t>(dropIndex++)];
    const float x = letter->getPositionX();
    auto* drop = engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.2f, {x, kLetterLandY}), engine::ScaleTo::create(0.2f, 1.0f)),
        engine::MoveTo::create(0.1f, {x, kLetterRestY}));
    letter->runAction(engine::Spawn::create(drop, spin()));
}

// Each wave needs ten hops and one closing call, 11 x 0.08 = 0.88 s, well inside the 3 s between
// waves. A wave longer than that would meet the next one while waveIndex was still in the middle.
void cutInLayer8::moziMoveAnimation(float) { schedule(&cutInLayer8::moziRotateAnimation, 0.08f); }

void cutInLayer8::moziRotateAnimation(float) {
    if (waveIndex >= static_cast<int>(letterSprites.size())) {
        unschedule(&cutInLayer8::moziRotateAnimation);
        waveIndex = 0;
        return;
    }
    engine::Sprite* letter = letterSprites[static_cast<size_t>(waveIndex++)];
    // The two relative moves cancel out, so a letter returns to its resting height as long as no
    // second hop starts on it within 0.4 s.
    auto* hop = engine::Sequence::create(eased(engine::MoveBy::create(0.2f, {0.0f, kLetterHop})),
                                         eased(engine::MoveBy::create(0.2f, {0.0f, -kLetterHop})));
    letter->runAction(engine::Spawn::create(hop, spin()));
}

// One cracker lives 0.6 s to rise, 0.5 s open and 0.5 s to leave, 1.6 s in all. This must stay
// below the 2 s interval: the pieces are found by tag, and two crackers at once would be mixed up.
void cutInLayer8::raiseNextCracker(float) {
    createCracker();
    auto* cracker = crackerPiece(kCrackerTag);
    if (!cracker) return;
    // Swings up from lying on its side, overshooting a little, and pops.
    auto* raise =
        engine::Sequence::create(engine::RotateTo::create(0.5f, -10.0f), engine::RotateTo::create(0.1f, 0.0f));
    cracker->runAction(engine::Sequence::create(engine::EaseBackOut::create(raise),
                                                engine::CallFunc::create(this, &cutInLayer8::popCracker)));
}

void cutInLayer8::popCracker() {
    if (auto* cracker = dynamic_cast<engine::Sprite*>(crackerPiece(kCrackerTag))) {
        cracker->setTexture("complete_cracker_top.png");
    }
    // The ribbon is created invisible, inside the cracker, and must exist before the lookup below
    // can fade it in. As the cracker's child it turns with it and goes when it is removed.
    createCrackerBase();
    createCrackerRibbon();
    if (auto* cracker = crackerPiece(kCrackerTag)) {
        if (auto* ribbon = cracker->getChildByTag(kRibbonTag)) ribbon->runAction(engine::FadeIn::create(0.2f));
    }
    scheduleOnce(&cutInLayer8::crackerFadeOut, 0.5f);
}

void cutInLayer8::createCracker() {
    auto* holder = crackerHolder();
    if (!holder) return;
    auto* cracker = addFile(holder, "complete_cracker_under.png", kCrackerPosition, 16, kCrackerTag);
    cracker->setAnchorPoint({0.0f, 0.0f});
    cracker->setRotation(100.0f);
}

void cutInLayer8::createCrackerBase() {
    auto* holder = crackerHolder();
    if (!holder) return;
    addFile(holder, "complete_cracker_base.png", kCrackerBasePosition, 14, kCrackerBaseTag)
        ->setAnchorPoint({0.0f, 0.0f});
}

void cutInLayer8::createCrackerRibbon() {
    auto* cracker = crackerPiece(kCrackerTag);
    if (!cracker) return;
    auto* ribbon = addFile(cracker, "complete_cracker_ribbon.png", kRibbonPosition, 15, kRibbonTag);
    ribbon->setAnchorPoint({0.0f, 0.0f});
    ribbon->setOpacity(0);
}

void cutInLayer8::crackerFadeOut(float) {
    // Pieces that are absent are rebuilt first, so cracker, ribbon and base leave together;
    // without a holder the create calls do nothing and the checks below skip the exit.
    if (!crackerPiece(kCrackerTag)) createCracker();
    if (!crackerPiece(kCrackerBaseTag)) createCrackerBase();
    auto* cracker = crackerPiece(kCrackerTag);
    if (cracker && !cracker->getChildByTag(kRibbonTag)) createCrackerRibbon();
    if (cracker) fadeOutCrackerPiece(cracker);
    if (auto* base = crackerPiece(kCrackerBaseTag)) fadeOutCrackerPiece(base);
}

// The piece leaves by turning, not by opacity: a short swing to 10 degrees, then back to -100 in
// 0.2 s, and then it removes itself. This frees its tag for the next cracker.
void cutInLayer8::fadeOutCrackerPiece(engine::Node* piece) {
    piece->runAction(engine::Sequence::create(engine::RotateTo::create(0.3f, 10.0f),
                                              engine::RotateTo::create(0.2f, -100.0f), engine::RemoveSelf::create()));
}

void cutInLayer8::showBackTopButton(float) {
    engine::bindTouchListener(this, true);
    engine::ui::BackKey::listenWith(this, [this] { leaveEnding(); });

    auto* text = addFile(this, "complete_text_return.png", {stageGeometry::kScreenWidth / 2.0f, 886.0f}, 19);
    text->setOpacity(0);
    text->runAction(engine::RepeatForever::create(
        engine::Sequence::create(eased(engine::FadeTo::create(0.8f, 255)), eased(engine::FadeTo::create(0.8f, 0)))));
    isBackTopShown = true;
}

bool cutInLayer8::onTouchBegan(engine::Touch*, engine::Event*) {
    leaveEnding();
    return true;
}

void cutInLayer8::leaveEnding() {
    SEManager::shareSEManager()->playButton();
    reportEnded();
}

void cutInLayer8::onTouchMoved(engine::Touch*, engine::Event*) {}
void cutInLayer8::onTouchEnded(engine::Touch*, engine::Event*) {}
void cutInLayer8::onTouchCancelled(engine::Touch*, engine::Event*) {}

engine::Node* cutInLayer8::crackerHolder() const { return getChildByTag(kCrackerHolderTag); }

// Looks only at the holder's direct children, so the ribbon has to be asked for from the cracker.
// Null until startEndingAnimation has made the holder.
engine::Node* cutInLayer8::crackerPiece(int tag) const {
    auto* holder = crackerHolder();
    return holder ? holder->getChildByTag(tag) : nullptr;
}
