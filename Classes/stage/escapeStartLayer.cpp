/*
 * Plays the opening of a stage as one chain of steps, each of which starts the next by a callback
 * or a timer. The first caption line drops in; then the second line pops up while character 1
 * falls in, cuts the rope and brings character 2 down. Once both have landed, the captions fly
 * out, the characters leave and the backdrop clears, and only then is the delegate told. A step
 * that didn't start its successor would leave the overlay standing with no report. The steps find
 * their figures by tag, and the caption counters are shared state.
 */
#include "stage/escapeStartLayer.h"

#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/moziAnimation.h"
#include "items/stageGeometry.h"
#include "stage/escapeStartLayerDelegate.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/LayerColor.h"
#include "engine/render/Sprite.h"

#include <string>

namespace {

using stageGeometry::kScreenHeight;
using stageGeometry::kScreenWidth;
// Landing and resting height for moziAnimation::dropIn, 50 points apart.
constexpr float kGlyphLandY = 956.0f;
constexpr float kGlyphRestY = 1006.0f;
constexpr int kOneMoziCount = 4;
constexpr int kTwoMoziCount = 6;
// The centre of the second line's container. With a height of 200 it reaches from y 796 to 996.
const engine::Vec2 kSecondLinePosition{320.0f, 896.0f};
const engine::Size kSecondLineSize{kScreenWidth, 200.0f};

// The two caption lines together show the game's title phrase, one picture per glyph; the
// second line ends on its two exclamation marks.
std::string oneMoziFile(int i) { return "start_mozi1_" + std::to_string(i + 1) + ".png"; }
// The files are numbered from 1, so index 0 gives start_mozi2_1.png.
std::string twoMoziFile(int i) { return "start_mozi2_" + std::to_string(i + 1) + ".png"; }

// Lays glyphs out in a row: each next centre lies `gaps[i - 1]` right of the previous
// glyph's right edge.
void layOutRow(const std::vector<engine::Sprite*>& glyphs, const std::vector<float>& gaps, float firstX, float y) {
    float x = firstX;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Only the previous glyph's half width is added, so a gap must also cover the left half of
        // the glyph that follows. From a centre of 170, a 120-point glyph and a gap of 35 lead to
        // 170 + 60 + 35 = 265. There must be at least one gap fewer than glyphs, or the index runs
        // past the end.
        if (i > 0) x += glyphs[i - 1]->getContentSize().width / 2.0f + gaps[i - 1];
        glyphs[i]->setPosition(engine::Vec2(x, y));
    }
}

// A glyph, at its place once the row is laid out, shrunk away until it drops in.
engine::Sprite* addGlyph(engine::Node* parent, const std::string& file, int z) {
    return buildingKit::addPicture(parent,
                                   {file, {}, z, buildingKit::kNoTag, buildingKit::Source::kFile, {0.5f, 0.5f}, 0.0f});
}

}  // namespace

escapeStartLayer* escapeStartLayer::create() { return engine::createAutoreleased<escapeStartLayer>(); }

bool escapeStartLayer::init() {
    if (!customEventLayer::init()) return false;
    createOneMozi();
    createTwoMozi();
    createCharacter();
    schedule(&escapeStartLayer::startOneMoziAnimation, 0.03f);
    return true;
}

void escapeStartLayer::createOneMozi() {
    for (int i = 0; i < kOneMoziCount; ++i) {
        oneMozi_.push_back(addGlyph(this, oneMoziFile(i), 13));
    }
    // The first glyph's height serves for the whole row, so the glyphs must have been added before
    // this.
    const float aboveTop = kScreenHeight + oneMozi_.front()->getContentSize().height;
    layOutRow(oneMozi_, {35.0f, 40.0f, 35.0f}, 170.0f, aboveTop);
}

void escapeStartLayer::createTwoMozi() {
    auto* line = engine::Sprite::create();
    // An empty sprite has no size of its own. Setting one gives the glyphs a box to be placed in,
    // counted from its lower left corner, and makes the line scale around its middle. The
    // container's scale of 0 hides all its glyphs together.
    line->setContentSize(kSecondLineSize);
    line->setPosition(kSecondLinePosition);
    line->setScale(0.0f);
    addChild(line, 14, kSecondLineTag);
    for (int i = 0; i < kTwoMoziCount; ++i) {
        twoMozi_.push_back(buildingKit::addPicture(line, {twoMoziFile(i), {}, 0}));
    }
    const std::vector<float> gaps{40.0f, 35.0f, 35.0f, 10.0f, 10.0f};
    // Centre the row in the container: its span is the half widths at both ends plus the
    // centre-to-centre steps.
    float span = twoMozi_.front()->getContentSize().width / 2.0f + twoMozi_.back()->getContentSize().width / 2.0f;
    for (size_t i = 1; i < twoMozi_.size(); ++i) span += twoMozi_[i - 1]->getContentSize().width / 2.0f + gaps[i - 1];
    // With six glyphs of 80 points the span is 80 + 5 * 40 + 130 = 410. On a 640-point line the
    // first centre is then 115 + 40 = 155, and 115 points stay free on either side.
    const float firstX = (kSecondLineSize.width - span) / 2.0f + twoMozi_.front()->getContentSize().width / 2.0f;
    layOutRow(twoMozi_, gaps, firstX, kSecondLineSize.height / 2.0f);
}

void escapeStartLayer::createCharacter() {
    auto* backdrop = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kScreenWidth, kScreenHeight);
    addChild(backdrop, 0, kBackdropTag);
    backdrop->runAction(engine::FadeTo::create(0.3f, 130));

    // Character 1 waits above the screen and drops in with the knife.
    auto* chara1 = engine::Sprite::create();
    chara1->setPosition(engine::Vec2(320.0f, 1400.0f));
    addChild(chara1, 3, kChara1Tag);
    constexpr auto kFile = buildingKit::Source::kFile;
    constexpr float kScale = 0.9f;
    auto* body =
        buildingKit::addPicture(chara1, {"start_chara1_body.png", {}, 0, kChara1BodyTag, kFile, {0.5f, 0.5f}, kScale});
    // The content size ignores scale, hence the factor kScale. A body 400 high is drawn 360 high,
    // and the head sits 162 above its centre instead of 180, so the two overlap by 18 and show no
    // seam.
    const float bodyTop = body->getContentSize().height * 0.45f * kScale;
    const float bodySide = body->getContentSize().width * 0.45f * kScale;
    // The anchors are pivots: the head turns about a point on its lower edge, the hand about its
    // lower left corner. The later steps rotate both.
    buildingKit::addPicture(chara1, {"start_chara1_head_1.png", engine::Vec2(0.0f, bodyTop), 1, kChara1HeadTag, kFile,
                                     engine::Vec2(0.4f, 0.0f), kScale});
    buildingKit::addPicture(chara1, {"start_chara1_hand.png", engine::Vec2(bodySide, 0.0f), 2, kChara1HandTag, kFile,
                                     engine::Vec2(0.0f, 0.0f), kScale, 20.0f});

    auto* flash = buildingKit::addPicture(
        this, {"start_effect.png", engine::Vec2(460.0f, 760.0f), 12, kKnifeFlashTag, kFile, {0.5f, 0.5f}, kScale});
    // Invisible until knifeDisplayAnimation() fades it in. Its z of 12 lies above both characters
    // and below the captions at 13 and 14.
    flash->setOpacity(0);

    // Character 2 hangs from the rope on the right.
    auto* chara2 = engine::Sprite::create();
    chara2->setPosition(engine::Vec2(460.0f, 560.0f));
    addChild(chara2, 4, kChara2Tag);
    buildingKit::addPicture(chara2, {"start_chara2_body_1.png", {}, 0, kChara2BodyTag, kFile, {0.5f, 0.0f}, kScale});
}

void escapeStartLayer::startOneMoziAnimation(float) {
    // One glyph per tick. With four glyphs the fifth tick finds none left, ends the timer and
    // starts the second line, 0.3 s later, and the characters, at once.
    if (oneMoziCount_ < static_cast<int>(oneMozi_.size())) {
        moziAnimation::dropIn(oneMozi_[static_cast<size_t>(oneMoziCount_++)], kGlyphLandY, kGlyphRestY);
        return;
    }
    unschedule(&escapeStartLayer::startOneMoziAnimation);
    scheduleOnce(&escapeStartLayer::startTwoMoziAnimation, 0.3f);
    startCharacterAnimation();
}

void escapeStartLayer::startTwoMoziAnimation(float) {
    auto* line = getChildByTag(kSecondLineTag);
    if (!line) return;
    // Overshoots and swings back in ever shorter steps until the line stands at its true size
    // after 0.52 s. startTwoMoziFadeOutAnimation() relies on that final scale of 1.
    line->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 1.3f), engine::ScaleTo::create(0.1f, 0.9f),
                                             engine::ScaleTo::create(0.07f, 1.1f),
                                             engine::ScaleTo::create(0.05f, 1.0f)));
}

void escapeStartLayer::startCharacterAnimation() {
    auto* chara1 = getChildByTag(kChara1Tag);
    if (auto* hand = chara1->getChildByTag(kChara1HandTag)) hand->runAction(engine::RotateTo::create(0.2f, -20.0f));
    if (auto* head = chara1->getChildByTag(kChara1HeadTag)) head->runAction(engine::RotateTo::create(0.2f, -5.0f));
    // The fall takes as long as the turns of hand and head, so the pose is complete when
    // jumpToDown() takes over.
    chara1->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(320.0f, 618.0f)),
                                               engine::CallFunc::create([this] { jumpToDown(); })));
    // From here on nothing below the overlay can be touched.
    listenToTouches();
}

void escapeStartLayer::jumpToDown() {
    auto* chara1 = getChildByTag(kChara1Tag);
    chara1->runAction(engine::MoveTo::create(0.2f, buildingKit::screenCentre()));
    if (auto* hand = chara1->getChildByTag(kChara1HandTag)) {
        hand->runAction(
            engine::Sequence::create(engine::RotateTo::create(0.2f, 40.0f), engine::RotateTo::create(0.2f, 10.0f)));
    }
    if (auto* head = chara1->getChildByTag(kChara1HeadTag)) head->runAction(engine::RotateTo::create(0.2f, 1.0f));
    // The timer runs beside the move to the centre, so the cut comes about halfway through it.
    scheduleOnce(&escapeStartLayer::knifeDisplayAnimation, 0.1f);
}

void escapeStartLayer::knifeDisplayAnimation(float) {
    SEManager::shareSEManager()->playCutRope();
    auto* flash = getChildByTag(kKnifeFlashTag);
    // A missing flash must not break the chain, so the fall then starts directly.
    if (!flash) {
        chara2DownAnimation();
        return;
    }
    // The callback stands between the two fades, so character 2 falls while the flash is at its
    // brightest, 0.2 s after the cut is heard.
    flash->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 255),
                                              engine::CallFunc::create([this] { chara2DownAnimation(); }),
                                              engine::FadeTo::create(0.2f, 0)));
}

void escapeStartLayer::chara2DownAnimation() {
    auto* chara2 = getChildByTag(kChara2Tag);
    // The cast is unchecked: whatever carries this tag must be a sprite.
    if (auto* body = static_cast<engine::Sprite*>(chara2->getChildByTag(kChara2BodyTag))) {
        body->setTexture("start_chara2_body_2.png");
    }
    chara2->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(chara2->getPositionX(), 45.0f)),
                                 engine::CallFunc::create([this] { rebuildChara2(); })));
}

// After the fall character 2 is made of its separate parts, so that they can rock.
void escapeStartLayer::rebuildChara2() {
    auto* chara2 = getChildByTag(kChara2Tag);
    // The picture of the fall goes first, since the torso takes over its tag. The container itself
    // stays, so its position and place in the drawing order carry over to the new parts.
    chara2->removeAllChildrenWithCleanup(true);
    constexpr auto kFile = buildingKit::Source::kFile;
    constexpr int kNoTag = buildingKit::kNoTag;
    const engine::Vec2 standing(0.5f, 0.0f);
    auto* torso = buildingKit::addPicture(
        chara2, {"start_chara2_head_body_3.png", engine::Vec2(0.0f, 40.0f), 1, kChara2BodyTag, kFile, standing});
    auto* leg = buildingKit::addPicture(chara2, {"start_chara2_leg.png", {}, 0, kNoTag, kFile, standing});
    // Face and arm are placed by the torso's height above its base at 40: for a torso of 200 the
    // face goes to 180 and the arm to 120.
    const float torsoHeight = torso->getContentSize().height;
    buildingKit::addPicture(chara2, {"start_chara2_face.png", engine::Vec2(0.0f, 40.0f + torsoHeight * 0.7f), 2});
    auto* arm =
        buildingKit::addPicture(chara2, {"start_chara2_arm_loupe.png", engine::Vec2(-20.0f, 40.0f + torsoHeight * 0.4f),
                                         3, kChara2ArmTag, kFile, engine::Vec2(0.89f, 0.24f), 1.0f, -30.0f});
    leg->runAction(engine::RotateTo::create(0.2f, -2.0f));
    // The arm turns about a point near its right end, swings out from -30 degrees and is back
    // there after 0.2 s.
    arm->runAction(
        engine::Sequence::create(engine::RotateTo::create(0.1f, -2.0f), engine::RotateTo::create(0.1f, -30.0f)));
    auto* bounce = engine::Spawn::create(engine::RotateTo::create(0.2f, -50.0f),
                                         engine::MoveTo::create(0.2f, engine::Vec2(chara2->getPositionX(), 170.0f)));
    auto* settle = engine::Spawn::create(engine::RotateTo::create(0.2f, -5.0f),
                                         engine::MoveTo::create(0.2f, engine::Vec2(555.0f, 162.0f)));
    // Up from y 45 to 170 with a strong tilt, then down to the standing place almost upright. Each
    // half moves and turns for the same 0.2 s, so landChara2() is called 0.4 s after the bounce
    // begins.
    chara2->runAction(engine::Sequence::create(bounce, settle, engine::CallFunc::create([this] { landChara2(); })));
}

void escapeStartLayer::landChara2() {
    auto* chara1 = getChildByTag(kChara1Tag);
    if (auto* head = static_cast<engine::Sprite*>(chara1->getChildByTag(kChara1HeadTag))) {
        head->setTexture("start_chara1_head_2.png");
    }
    chara1->runAction(engine::MoveBy::create(0.1f, engine::Vec2(93.0f, -3.0f)));
    // The pause outlasts the 0.1 s step aside, so both figures stand still for a moment before
    // they leave.
    scheduleOnce(&escapeStartLayer::fadeOutAnimation, 0.3f);
}

void escapeStartLayer::fadeOutAnimation(float) {
    SEManager::shareSEManager()->playStartEscape();
    // The drop-in has left this counter at the number of glyphs. Without the reset the first
    // fade-out tick would take the line for finished and leave it on the screen.
    oneMoziCount_ = 0;
    twoMoziCount_ = 0;
    schedule(&escapeStartLayer::startOneMoziFadeOutAnimation, 0.01f);
    schedule(&escapeStartLayer::startTwoMoziFadeOutAnimation, 0.01f);
    auto* chara1 = getChildByTag(kChara1Tag);
    auto* chara2 = getChildByTag(kChara2Tag);
    chara2->runAction(engine::MoveBy::create(0.1f, engine::Vec2(0.0f, 20.0f)));
    // Both characters hop for the same 0.1 s, but only this sequence leads on; a second callback
    // would run runOff() twice.
    chara1->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, engine::Vec2(0.0f, 20.0f)),
                                               engine::CallFunc::create([this] { runOff(); })));
}

void escapeStartLayer::runOff() {
    auto* chara1 = getChildByTag(kChara1Tag);
    auto* chara2 = getChildByTag(kChara2Tag);
    if (auto* head = static_cast<engine::Sprite*>(chara1->getChildByTag(kChara1HeadTag))) {
        head->setTexture("start_chara1_head_3.png");
    }
    chara1->runAction(engine::MoveTo::create(0.5f, engine::Vec2(-320.0f, chara1->getPositionY())));
    // Both ways out take 0.5 s. Character 2 carries the callback, and its timer belongs to the
    // layer, which adds 0.3 s before the end.
    chara2->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.5f, engine::Vec2(320.0f, -568.0f)),
        engine::CallFunc::create([this] { scheduleOnce(&escapeStartLayer::finishAnimation, 0.3f); })));
}

void escapeStartLayer::startOneMoziFadeOutAnimation(float) {
    if (oneMoziCount_ >= static_cast<int>(oneMozi_.size())) {
        unschedule(&escapeStartLayer::startOneMoziFadeOutAnimation);
        return;
    }
    auto* glyph = oneMozi_[static_cast<size_t>(oneMoziCount_++)];
    // Aims the glyph's centre one full height above the screen's top, so half a height stays
    // between its lower edge and the screen.
    moziAnimation::flyOut(glyph, kScreenHeight + glyph->getContentSize().height, 0.2f, 0.25f);
}

void escapeStartLayer::startTwoMoziFadeOutAnimation(float) {
    if (twoMoziCount_ >= static_cast<int>(twoMozi_.size())) {
        unschedule(&escapeStartLayer::startTwoMoziFadeOutAnimation);
        return;
    }
    auto* glyph = twoMozi_[static_cast<size_t>(twoMoziCount_++)];
    // The glyphs live in the second line's container, whose lower edge is 100 points below
    // its centre on the screen.
    const float containerBottom = kSecondLinePosition.y - kSecondLineSize.height / 2.0f;
    // The target is in the container's coordinates. On a 1136-point screen it is 1136 - 796 = 340
    // plus the glyph's height; at 120 high that gives 460, which is y 1256 on the screen, one
    // height above the top. This holds only while the container has a scale of 1.
    moziAnimation::flyOut(glyph, kScreenHeight - containerBottom + glyph->getContentSize().height, 0.4f, 0.3f);
}

void escapeStartLayer::finishAnimation(float) {
    auto* backdrop = getChildByTag(kBackdropTag);
    auto* report = engine::CallFunc::create([this] {
        // The delegate is looked at when the callback runs and not when it is built. With none
        // set, the animation ends without a report.
        if (delegate_) delegate_->finishEscapeStartAnimation();
    });
    if (!backdrop) {
        // With no backdrop to fade, the layer runs the report itself, so the delegate still hears
        // of the end.
        runAction(report);
        return;
    }
    backdrop->runAction(engine::Sequence::create(engine::FadeTo::create(0.3f, 0), report));
}
