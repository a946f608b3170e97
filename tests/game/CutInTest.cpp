// The rescue flight's cut-in scenes on their own, with a recording stand-in for the rescue
// controller: when each scene reports, what it reports, and what it leaves on screen.
#include "StageFixture.h"

#include "app/SEManager.h"
#include "rescue/ReliefLayer.h"
#include "rescue/cutInDelegate.h"
#include "rescue/cutInFactory.h"
#include "rescue/cutInLayer0.h"
#include "rescue/cutInLayer1.h"
#include "rescue/cutInLayer2.h"
#include "rescue/cutInLayer2_1.h"
#include "rescue/cutInLayer3.h"
#include "rescue/cutInLayer4.h"
#include "rescue/cutInLayer5.h"
#include "rescue/cutInLayer6.h"
#include "rescue/cutInLayer7.h"
#include "rescue/cutInLayer8.h"
#include "rescue/cutInParts.h"
#include "rescue/cutInScene.h"
#include "rescue/rescueRoute.h"

#include "engine/core/Scheduler.h"
#include "engine/render/Sprite.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Call {
    std::string name;
    int frame;
};

// Stands in for the rescue controller: it records every report with the frame it came in
// and removes nothing.
class RecordingController : public cutInDelegate {
public:
    explicit RecordingController(const int& frame) : frame_(frame) {}

    void cutInEnded(CutIn which) override { record("cutInEnded " + ReliefLayer::cutInClassName(which)); }
    void cutInStopped(CutIn which) override { record("cutInStopped " + ReliefLayer::cutInClassName(which)); }
    void clearMusicDue() override { record("clearMusicDue"); }

    std::vector<Call> calls;

private:
    void record(const std::string& name) { calls.push_back({name, frame_}); }
    const int& frame_;
};

const char* nameOf(CutIn which) {
    static const char* const names[] = {"0", "1", "2", "2_1", "3", "4", "5", "6", "7", "8"};
    return names[static_cast<int>(which)];
}

class CutInTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The scenes' logic alone: nothing here looks at pixels, and drawing every frame of
        // every course would make the suite slow.
        director()->setRenderer(nullptr);
        director()->runWithScene(engine::Scene::create());
        step();
    }

    // Shows the cut-in on the running scene playing `pattern`'s route, reporting to the
    // recorder or to nobody.
    engine::Layer* show(CutIn which, bool withDelegate = true, int pattern = AppCommon::kClearOutcome) {
        cutInScene* layer = createCutIn(which, rescueRoute::of(pattern), withDelegate ? &controller_ : nullptr);
        director()->getRunningScene()->addChild(layer, 10, 10);
        frame_ = 0;
        return layer;
    }

    void runFor(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i) {
            ++frame_;
            step();
        }
    }

    static void setTimeScale(float scale) { director()->getScheduler()->setTimeScale(scale); }

    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const Call& call : controller_.calls) names.push_back(call.name);
        return names;
    }

    int frame_ = 0;
    RecordingController controller_{frame_};
};

// A course through one cut-in: the outcome, the one report it ends with and when. The time
// is split into the part that follows the time scale and the fixed per-frame steps.
struct Course {
    CutIn cutIn;
    int pattern;
    const char* report;
    float scaledSeconds;
    int fixedFrames;
    // What must (not) be on screen when the report has come.
    std::function<void(engine::Layer*)> check;
};

engine::Node* childPath(engine::Node* node, std::initializer_list<int> tags) {
    for (int tag : tags) node = node ? node->getChildByTag(tag) : nullptr;
    return node;
}

std::string frameOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite ? sprite->getResourceName() : "<none>";
}

std::vector<Course> courses() {
    auto none = [](engine::Layer*) {};
    return {
        {CutIn::kTakeOff, 13, "cutInEnded cutInLayer0", 1.6f, 0,
         [](engine::Layer* l) { EXPECT_GT(l->getChildByTag(cutInLayer0::kCraftTag)->getPositionY(), 1136.0f); }},
        {CutIn::kSurprise, 13, "cutInEnded cutInLayer1", 3.2f, 0,
         [](engine::Layer* l) { EXPECT_NE(l->getChildByTag(cutInLayer1::kCastleTextTag), nullptr); }},
        {CutIn::kDiscovery, 13, "cutInEnded cutInLayer2", 3.6f, 0,
         [](engine::Layer* l) {
             EXPECT_EQ(l->getChildByTag(cutInLayer2::kCharacterTag), nullptr);
             EXPECT_NE(l->getChildByTag(cutInLayer2::kTheterTag), nullptr);
         }},
        {CutIn::kMeeting, 13, "cutInEnded cutInLayer2_1", 3.0f, 0,
         [](engine::Layer* l) { EXPECT_NE(l->getChildByTag(cutInLayer2_1::kTheterBalloonTag), nullptr); }},
        {CutIn::kMeeting, 7, "cutInEnded cutInLayer2_1", 1.3f, 0,
         [](engine::Layer* l) {
             EXPECT_NE(l->getChildByTag(cutInLayer2_1::kDideBalloonTag), nullptr);
             EXPECT_EQ(l->getChildByTag(cutInLayer2_1::kTheterBalloonTag), nullptr);
         }},
        {CutIn::kCastleCrash, 13, "cutInEnded cutInLayer3", 4.15f, 0,
         [](engine::Layer* l) { EXPECT_NE(l->getChildByTag(cutInLayer3::kBalloonTag), nullptr); }},
        // The clash: before the crash, so no face, marks or burst.
        {CutIn::kCastleCrash, 8, "cutInStopped cutInLayer3", 1.0f, 0,
         [](engine::Layer* l) {
             for (int tag : {cutInLayer3::kFaceTag, cutInLayer3::kFirstMarkTag, cutInLayer3::kBurstTag}) {
                 EXPECT_EQ(l->getChildByTag(tag), nullptr) << tag;
             }
             EXPECT_NE(l->getChildByTag(cutInLayer3::kCraftGroupTag), nullptr);
         }},
        // The escape: the shouting picture, but no balloon.
        {CutIn::kCastleCrash, 9, "cutInStopped cutInLayer3", 3.25f, 0,
         [](engine::Layer* l) {
             EXPECT_NE(l->getChildByTag(cutInLayer3::kShoutGroupTag), nullptr);
             EXPECT_EQ(l->getChildByTag(cutInLayer3::kBalloonTag), nullptr);
         }},
        // The rise starts after 1.0 s; the 220-point waves then sink 15 points a frame.
        {CutIn::kOutOfTheSea, 13, "cutInEnded cutInLayer4", 1.5f, 15, none},
        // The glow fades in over 50 frames, whatever their length.
        {CutIn::kClimb, 13, "cutInEnded cutInLayer5", 0.9f + 2.9f, 50,
         [](engine::Layer* l) { EXPECT_EQ(frameOf(l->getChildByTag(cutInLayer5::kBalloonTag)), "c11_text3.png"); }},
        {CutIn::kFlyBy, 13, "cutInEnded cutInLayer6", 1.7f, 0, none},
        {CutIn::kCatch, 13, "cutInEnded cutInLayer7", 1.5f, 0,
         [](engine::Layer* l) {
             EXPECT_TRUE(childPath(l, {cutInLayer7::kBackgroundTag, cutInLayer7::kCraftGroupTag,
                                       cutInLayer7::kCraftWithTheterTag})
                             ->isVisible());
             EXPECT_EQ(childPath(l, {cutInLayer7::kBackgroundTag, cutInLayer7::kTheterTag}), nullptr);
         }},
        // She does not jump.
        {CutIn::kCatch, 11, "cutInStopped cutInLayer7", 0.5f, 0,
         [](engine::Layer* l) {
             EXPECT_NE(frameOf(childPath(l, {cutInLayer7::kBackgroundTag, cutInLayer7::kTheterTag})), "c13_chara4.png");
         }},
        // She jumps and is not caught.
        {CutIn::kCatch, 12, "cutInStopped cutInLayer7", 1.0f, 0,
         [](engine::Layer* l) {
             EXPECT_EQ(frameOf(childPath(l, {cutInLayer7::kBackgroundTag, cutInLayer7::kTheterTag})), "c13_chara4.png");
             EXPECT_FALSE(childPath(l, {cutInLayer7::kBackgroundTag, cutInLayer7::kCraftGroupTag,
                                        cutInLayer7::kCraftWithTheterTag})
                              ->isVisible());
         }},
    };
}

// Each scene ends with exactly one report, at its time, at normal speed and under the
// rescue's speed-up (where only the fixed per-frame steps keep their pace). The scene plays
// the route it is given, whatever outcome the running game holds.
TEST_F(CutInTest, EachCourseReportsOnceAtItsTime) {
    for (float scale : {1.0f, 3.0f}) {
        for (const Course& course : courses()) {
            SCOPED_TRACE(std::string("cut-in ") + nameOf(course.cutIn) + ", pattern " + std::to_string(course.pattern) +
                         ", time scale " + std::to_string(scale));
            app()->failurePatternNo = course.pattern == AppCommon::kClearOutcome ? 8 : AppCommon::kClearOutcome;
            setTimeScale(scale);
            controller_.calls.clear();
            const float expected = course.scaledSeconds / scale + static_cast<float>(course.fixedFrames) / 60.0f;
            engine::Layer* layer = show(course.cutIn, true, course.pattern);
            runFor(expected + 1.5f);

            ASSERT_EQ(callNames(), std::vector<std::string>{course.report});
            // Timers and actions end on frame boundaries, so a chain may drift by a few frames.
            const float reportedAt = static_cast<float>(controller_.calls.front().frame) / 60.0f;
            EXPECT_GE(reportedAt, expected - 4.0f / 60.0f);
            EXPECT_LE(reportedAt, expected + 6.0f / 60.0f);
            EXPECT_NE(layer->getParent(), nullptr) << "a cut-in never removes itself";
            course.check(layer);
            layer->removeFromParent();
        }
    }
}

// Without a delegate every scene still plays through and stays on screen.
TEST_F(CutInTest, WithoutADelegateEveryCutInPlaysToItsEnd) {
    struct End {
        CutIn cutIn;
        float seconds;
        std::function<bool(engine::Layer*)> reached;
    };
    const std::vector<End> ends = {
        {CutIn::kTakeOff, 1.8f,
         [](engine::Layer* l) { return l->getChildByTag(cutInLayer0::kCraftTag)->getPositionY() > 1136.0f; }},
        {CutIn::kSurprise, 3.4f,
         [](engine::Layer* l) { return l->getChildByTag(cutInLayer1::kCastleTextTag) != nullptr; }},
        {CutIn::kDiscovery, 3.8f,
         [](engine::Layer* l) { return l->getChildByTag(cutInLayer2::kTheterTag) != nullptr; }},
        {CutIn::kMeeting, 3.2f,
         [](engine::Layer* l) { return l->getChildByTag(cutInLayer2_1::kTheterBalloonTag) != nullptr; }},
        {CutIn::kCastleCrash, 4.4f,
         [](engine::Layer* l) { return l->getChildByTag(cutInLayer3::kBalloonTag) != nullptr; }},
        {CutIn::kOutOfTheSea, 2.0f,
         [](engine::Layer* l) { return static_cast<cutInLayer4*>(l)->isFinishAnimationScheduled(); }},
        {CutIn::kClimb, 5.0f,
         [](engine::Layer* l) { return frameOf(l->getChildByTag(cutInLayer5::kBalloonTag)) == "c11_text3.png"; }},
        {CutIn::kFlyBy, 1.9f,
         [](engine::Layer* l) { return l->getChildByTag(cutInLayer6::kMachineTag)->getPositionX() > 1100.0f; }},
        {CutIn::kCatch, 1.7f,
         [](engine::Layer* l) {
             return childPath(l, {cutInLayer7::kBackgroundTag, cutInLayer7::kCraftGroupTag})->getPositionX() > 900.0f;
         }},
        {CutIn::kEnding, 8.0f, [](engine::Layer* l) { return static_cast<cutInLayer8*>(l)->isWaitingForTouch(); }},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(std::string("cut-in ") + nameOf(end.cutIn));
        engine::Layer* layer = show(end.cutIn, false);
        runFor(end.seconds);
        EXPECT_TRUE(end.reached(layer));
        EXPECT_EQ(layer->getParent(), director()->getRunningScene());
        layer->removeFromParent();
    }
    EXPECT_TRUE(controller_.calls.empty());
}

// The skip removes a scene half-way: nothing it had started may report afterwards.
TEST_F(CutInTest, RemovalBeforeTheEndReportsNothing) {
    const struct {
        CutIn cutIn;
        int pattern;
        float removeAt;
    } cases[] = {{CutIn::kTakeOff, 13, 1.2f},     {CutIn::kSurprise, 13, 2.0f},    {CutIn::kDiscovery, 13, 2.0f},
                 {CutIn::kMeeting, 7, 1.0f},      {CutIn::kCastleCrash, 8, 0.9f},  {CutIn::kCastleCrash, 9, 3.1f},
                 {CutIn::kCastleCrash, 13, 3.5f}, {CutIn::kOutOfTheSea, 13, 1.1f}, {CutIn::kClimb, 13, 1.0f},
                 {CutIn::kFlyBy, 13, 1.0f},       {CutIn::kCatch, 12, 0.8f},       {CutIn::kEnding, 13, 2.9f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("cut-in ") + nameOf(c.cutIn));
        engine::Layer* layer = show(c.cutIn, true, c.pattern);
        runFor(c.removeAt);
        layer->removeFromParent();
        runFor(6.0f);
    }
    EXPECT_EQ(callNames(), std::vector<std::string>{});
}

TEST_F(CutInTest, SinkingWavesScheduleTheEndOnce) {
    auto* layer = static_cast<cutInLayer4*>(show(CutIn::kOutOfTheSea));
    ASSERT_EQ(layer->getWaveSprites().size(), 2u);
    runFor(1.0f + 14.0f / 60.0f);
    EXPECT_FALSE(layer->isFinishAnimationScheduled());
    // Both waves reach the sunk test on the same tick; a later tick must not schedule again.
    layer->moveWave(0.0f);
    EXPECT_TRUE(layer->isFinishAnimationScheduled());
    const engine::Vec2 sunk = layer->getWaveSprites().at(0)->getPosition();
    layer->moveWave(0.0f);
    EXPECT_EQ(layer->getWaveSprites().at(0)->getPosition(), sunk);
    runFor(2.0f);
    EXPECT_EQ(callNames(), std::vector<std::string>{"cutInEnded cutInLayer4"});
}

// Scrolling pictures wrap on the step that puts them exactly at their limit.
TEST_F(CutInTest, ScrollingPicturesWrapExactlyAtTheirLimit) {
    auto* sea = static_cast<cutInLayer4*>(show(CutIn::kOutOfTheSea, false));
    engine::Sprite* wave = sea->getWaveSprites().at(0);
    const float waveWidth = wave->getContentSize().width;
    wave->setPositionX(-waveWidth + 20.0f);
    sea->moveWave(0.0f);
    EXPECT_EQ(wave->getPositionX(), waveWidth);
    sea->removeFromParent();

    auto* climb = static_cast<cutInLayer5*>(show(CutIn::kClimb, false));
    climb->startRiseUpAnimation();
    auto* castle = climb->getChildByTag(cutInLayer5::kCastleTag);
    const float castleHeight = castle->getContentSize().height;
    castle->setPositionY(-castleHeight + 10.0f);
    climb->update(0.0f);
    EXPECT_EQ(castle->getPositionY(), castleHeight - 10.0f);

    // The speed lines of the clouds wrap from -1136 to their own height.
    climb->startCloudAnimation();
    engine::Node* line = climb->getChildByTag(cutInLayer5::kLineTag);
    ASSERT_NE(line, nullptr);
    line->setPositionY(-1036.0f);
    climb->cloudAnimation(0.0f);
    EXPECT_EQ(line->getPositionY(), line->getContentSize().height);
}

TEST_F(CutInTest, GlowFadeReachesFullOpacityAfterFiftySteps) {
    auto* layer = static_cast<cutInLayer5*>(show(CutIn::kClimb, false));
    layer->startRiseUpAnimation();
    layer->startGradationAnimation(0.0f);
    engine::Node* castleGlow = layer->getChildByTag(cutInLayer5::kCastleGradationTag);
    engine::Node* skyGlow = layer->getChildByTag(cutInLayer5::kBackGradationTag);
    // Steps of any length: the fade counts steps, not time.
    for (int i = 0; i < 49; ++i) layer->update(i % 2 ? 0.5f : 0.001f);
    EXPECT_EQ(castleGlow->getOpacity(), 245);
    EXPECT_EQ(skyGlow->getOpacity(), 245);
    EXPECT_TRUE(layer->isGradationRunning());
    EXPECT_EQ(layer->getChildByTag(cutInLayer5::kCloudGroupTag), nullptr);

    layer->update(0.0f);
    EXPECT_FALSE(layer->isGradationRunning());
    EXPECT_EQ(layer->getChildByTag(cutInLayer5::kCastleGradationTag), nullptr) << "the sea pictures go";
    EXPECT_NE(layer->getChildByTag(cutInLayer5::kCloudGroupTag), nullptr);
}

TEST_F(CutInTest, EndingIgnoresTouchesUntilTheReturnTextShows) {
    auto* ending = static_cast<cutInLayer8*>(show(CutIn::kEnding));
    runFor(3.1f);
    EXPECT_EQ(callNames(), std::vector<std::string>{"clearMusicDue"});
    runFor(4.2f);
    tap({320.0f, 568.0f});
    EXPECT_FALSE(ending->isWaitingForTouch());
    EXPECT_EQ(effectCount(SEManager::kButton), 0);
    EXPECT_EQ(callNames(), std::vector<std::string>{"clearMusicDue"});

    runFor(0.3f);
    ASSERT_TRUE(ending->isWaitingForTouch());
    // Every touch reports; the controller removes the ending on the first.
    tap({100.0f, 100.0f});
    tap({500.0f, 900.0f});
    EXPECT_EQ(callNames(),
              (std::vector<std::string>{"clearMusicDue", "cutInEnded cutInLayer8", "cutInEnded cutInLayer8"}));
    EXPECT_EQ(effectCount(SEManager::kButton), 2);
    EXPECT_NEAR(controller_.calls.front().frame, 180, 2) << "the celebration starts at 3.0 s";
}

TEST_F(CutInTest, LettersDropOneByOneAndThenHopInWaves) {
    auto* ending = static_cast<cutInLayer8*>(show(CutIn::kEnding, false));
    runFor(3.05f);
    const std::vector<engine::Sprite*>& letters = ending->getLetterSprites();
    ASSERT_EQ(letters.size(), static_cast<size_t>(cutInLayer8::kLetterCount));
    // Side by side from x = 35, each overlapping the one before by 25 points.
    float left = 35.0f;
    for (engine::Sprite* letter : letters) {
        const float width = letter->getContentSize().width;
        EXPECT_FLOAT_EQ(letter->getPositionX(), left + width / 2.0f - 25.0f);
        left += width - 25.0f;
    }
    // One letter more leaves the top every 0.05 s.
    auto falling = [&] {
        int n = 0;
        for (engine::Sprite* letter : letters) n += letter->getPositionY() < 1236.0f;
        return n;
    };
    runFor(0.1f);
    const int early = falling();
    runFor(0.2f);
    EXPECT_EQ(falling(), early + 4);
    runFor(0.6f);
    for (engine::Sprite* letter : letters) EXPECT_FLOAT_EQ(letter->getPositionY(), 966.0f);

    // The first wave starts about 3 s after the last letter has started (at about 6.6 s):
    // one letter after the other hops 30 points and spins.
    runFor(6.5f - 3.95f);
    for (engine::Sprite* letter : letters) EXPECT_FLOAT_EQ(letter->getPositionY(), 966.0f);
    runFor(0.3f);
    EXPECT_GT(letters.front()->getPositionY(), 986.0f);
    EXPECT_FLOAT_EQ(letters.back()->getPositionY(), 966.0f);
    runFor(1.2f);
    for (engine::Sprite* letter : letters) EXPECT_NEAR(letter->getPositionY(), 966.0f, 1e-3f);
    // The next wave, 3 s later, starts again from the first letter.
    runFor(1.8f);
    EXPECT_GT(letters.front()->getPositionY(), 986.0f);
}

// Each cracker set pops and goes again before the next: the holder never fills up.
TEST_F(CutInTest, CrackersRemoveThemselves) {
    auto* ending = show(CutIn::kEnding, false);
    runFor(5.0f);
    engine::Node* holder = ending->getChildByTag(cutInLayer8::kCrackerHolderTag);
    ASSERT_NE(holder, nullptr);
    size_t most = 0;
    bool popped = false;
    for (int i = 0; i < 60 * 7; ++i) {
        runFor(1.0f / 60.0f);
        most = std::max(most, holder->getChildrenCount());
        auto* cracker = dynamic_cast<engine::Sprite*>(holder->getChildByTag(cutInLayer8::kCrackerTag));
        popped = popped || (cracker && cracker->getResourceName() == "complete_cracker_top.png" &&
                            cracker->getChildByTag(cutInLayer8::kRibbonTag));
    }
    EXPECT_TRUE(popped);
    EXPECT_EQ(most, 2u) << "one cracker and its base at a time";
    // Between two pops the holder is empty again.
    runFor(0.7f);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(CutInTest, MaskFlickersBetweenItsTwoValues) {
    auto* mask = engine::Node::create();
    mask->retain();
    const struct {
        uint8_t from;
        uint8_t to;
    } steps[] = {{255, 200}, {200, 180}, {180, 200}, {0, 200}};
    for (const auto& s : steps) {
        mask->setOpacity(s.from);
        cutInParts::flicker(mask, 200, 180);
        EXPECT_EQ(mask->getOpacity(), s.to) << int(s.from);
    }
    mask->release();
}

}  // namespace
