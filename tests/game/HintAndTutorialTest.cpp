/*
 * Tests the hint popup, the tutorial overlay and the game-over and stage screens that open them.
 * The popup starts locked and unlocks after a video or when a share ends; AppCommon holds the
 * unlocked state, so it outlives the popup until the run state is reset. The tutorial pages
 * through configured lines in its escape form and shows the last line in its failure form. Tests
 * that need certain texts load them into jsonManager before making a layer. The end of a share
 * comes back through the installed entry points and reaches the popup as an event.
 */
#include "NativeEntryPoints.h"
#include "app/AdManager.h"
#include "app/NativeCodeLauncher.h"
#include "app/tutorialLayer.h"
#include "app/tutorialLayerDelegate.h"
#include "rescue/FailureLayer.h"
#include "rescue/escapeHintLayer.h"
#include "rescue/escapeHintLayerDelegate.h"

#include "RescueFixture.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One delegate for both kinds of layer. It just counts the requests to close and removes nothing,
// so tests using it take the layer away themselves.
struct Closer : escapeHintLayerDelegate, tutorialLayerDelegate {
    int hintCloses = 0;
    int tutorialCloses = 0;
    void destryEscapeHintLayer() override { ++hintCloses; }
    void destroyTutorialLayer() override { ++tutorialCloses; }
};

class HintAndTutorialTest : public RescueFixture {
protected:
    void SetUp() override {
        RescueFixture::SetUp();
        // The desktop reports the end of a hint share through the game's entry points.
        NativeCodeLauncher::installNativeEntryPoints();
    }
    static engine::Scene* scene() {
        if (!director()->getRunningScene()) {
            director()->runWithScene(engine::Scene::create());
            step();
        }
        return director()->getRunningScene();
    }
    void TearDown() override {
        // Empties the entry points, which are global, so that those installed in SetUp do not
        // reach tests of other fixtures.
        java::installNativeEntryPoints({});
        RescueFixture::TearDown();
    }

    // The bundled configuration with these tutorial lines and loop index.
    static void useTutorial(const std::vector<std::string>& lines, double loopIndex) {
        // A missing file gives an empty text, which does not parse, so the first ASSERT reports
        // it. A failed ASSERT leaves just this function, and the calling test goes on with
        // whatever configuration was there before.
        std::ifstream in(std::string(TAVREL_RESOURCES_DIR) + "/tavrel/json/android.json");
        std::ostringstream text;
        text << in.rdbuf();
        picojson::value document;
        ASSERT_EQ(picojson::parse(document, text.str()), "");
        auto& values = document.get<picojson::object>();
        values["tutorial"] = strings(lines);
        values["tutorial_loop_index"] = picojson::value(loopIndex);
        values["fail_desc"] = strings(numbered("desc", 12));
        values["share_text"] = picojson::value(std::string("#tavrel"));
        values["share_url"] = picojson::value(std::string("https://example.org/t"));
        ASSERT_TRUE(jsonManager::shareJsonManager()->load(document.serialize().c_str()));
    }

    // Serves both layer types: closer_ derives from both delegate interfaces, so its address
    // converts to the one setDelegate takes. The delegate is set before the layer enters the
    // scene.
    template <typename Layer>
    Layer* show(Layer* layer) {
        layer->setDelegate(&closer_);
        scene()->addChild(layer);
        step();
        return layer;
    }
    escapeHintLayer* openHint(int pattern = 3) {
        scene();  // before the popup is made: the first frame drains the autorelease pool
        return show(escapeHintLayer::create(pattern));
    }

    static engine::Node* popupChild(escapeHintLayer* hint, int tag) {
        return hint->getChildByTag(escapeHintLayer::kPopupTag)->getChildByTag(tag);
    }
    // All four parts must agree. unlocked() tests the exact opposite of each, so a half-changed
    // popup is neither locked nor unlocked, and the negation of one does not stand for the other.
    static bool locked(escapeHintLayer* hint) {
        return popupChild(hint, escapeHintLayer::kTextTag)->getOpacity() == 0 &&
               popupChild(hint, escapeHintLayer::kMosaicTag)->getOpacity() == 255 &&
               popupChild(hint, escapeHintLayer::kVideoButtonTag)->isVisible() &&
               popupChild(hint, escapeHintLayer::kShareButtonTag)->isVisible();
    }
    static bool unlocked(escapeHintLayer* hint) {
        return popupChild(hint, escapeHintLayer::kTextTag)->getOpacity() == 255 &&
               popupChild(hint, escapeHintLayer::kMosaicTag)->getOpacity() == 0 &&
               !popupChild(hint, escapeHintLayer::kVideoButtonTag)->isVisible() &&
               !popupChild(hint, escapeHintLayer::kShareButtonTag)->isVisible();
    }
    static std::string textOf(tutorialLayer* tutorial) {
        auto* frame = tutorial->getChildByTag(tutorialLayer::kFrameTag);
        return static_cast<engine::Label*>(frame->getChildByTag(tutorialLayer::kTextTag))->getString();
    }

    // Touches that reach a listener under the layer's children, for a tap in the middle.
    int countingTouchesBelow(engine::Node* layer) {
        int heard = 0;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&heard](engine::Touch*, engine::Event*) { return ++heard, true; };
        auto* below = engine::Node::create();
        // At order -1 the listener hears what the layer's other children let through, so a result
        // of 0 means that something above took the tap.
        layer->addChild(below, -1);
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        step();
        tap(engine::Vec2(320.0f, 700.0f));
        // The listener refers to the local counter, so its node has to go before the function
        // returns.
        below->removeFromParent();
        return heard;
    }

    Closer closer_;
};

TEST_F(HintAndTutorialTest, TheHintUnlocksByAVideoOrTheEndOfAShareAndStaysForTheRun) {
    useTutorial({"a", "b"}, 1);
    app()->hintText = "the bread";
    for (const bool byVideo : {true, false}) {
        SCOPED_TRACE(byVideo ? "video" : "share");
        app()->resetRunState();
        bridge_->setVideoAdsAvailable(true);
        escapeHintLayer* hint = openHint();
        ASSERT_TRUE(locked(hint));
        EXPECT_EQ(static_cast<engine::Label*>(popupChild(hint, escapeHintLayer::kTextTag))->getString(), "the bread");

        if (byVideo)
            hint->pressVideoButton();
        else
            hint->pressShareButton();
        // No frame runs between press and check: the end of the video or of the share has to
        // arrive within the press itself.
        EXPECT_TRUE(unlocked(hint));
        EXPECT_TRUE(app()->hintUnlocked);
        hint->removeFromParent();

        // A second popup in the same run reads the state kept in AppCommon; resetRunState clears
        // it, so a third is locked again.
        escapeHintLayer* again = openHint();
        EXPECT_TRUE(unlocked(again)) << "remembered for the run";
        again->removeFromParent();
        app()->resetRunState();
        escapeHintLayer* nextRun = openHint();
        EXPECT_TRUE(locked(nextRun)) << "the next run starts locked";
        nextRun->removeFromParent();
    }
    // The share round is the last one, with openHint's default pattern 3. The text is the
    // pattern's description in brackets followed by share_text, and the image name carries the
    // pattern number.
    const auto& share = bridge_->lastShare();
    ASSERT_TRUE(share.has_value());
    EXPECT_EQ(share->text, "「desc 3」#tavrel");
    EXPECT_EQ(share->url, "https://example.org/t");
    EXPECT_EQ(share->image, "failure_share_3.png");
    EXPECT_EQ(share->kind, 1);
}

// A desktop window or a page has no video ad to play: the popup offers the share alone, and
// the video button's place does nothing.
TEST_F(HintAndTutorialTest, APlatformWithoutVideoAdsOffersTheShareAlone) {
    AdManager::getInstance()->setPlatformAds({false, false});
    escapeHintLayer* hint = openHint();
    engine::Node* video = popupChild(hint, escapeHintLayer::kVideoButtonTag);
    EXPECT_FALSE(video->isVisible());
    EXPECT_TRUE(popupChild(hint, escapeHintLayer::kShareButtonTag)->isVisible());

    // The button's box is in the popup's coordinates, while tap takes a point of the screen, hence
    // the conversion. No message box may appear, unlike when the video button is pressed without a
    // video ready.
    const engine::Rect place = video->getBoundingBox();
    tap(hint->getChildByTag(escapeHintLayer::kPopupTag)
            ->convertToWorldSpace(engine::Vec2(place.getMidX(), place.getMidY())));
    EXPECT_EQ(engine::MessageBoxDialog::getCurrent(), nullptr);
    EXPECT_FALSE(app()->hintUnlocked);

    hint->pressShareButton();
    EXPECT_TRUE(app()->hintUnlocked);
    EXPECT_FALSE(video->isVisible());
    // AdManager is shared by the whole process, so the setting is put back for the tests that
    // follow.
    AdManager::getInstance()->setPlatformAds({});
}

TEST_F(HintAndTutorialTest, WithoutAVideoOrAnOpenPopupNothingUnlocks) {
    escapeHintLayer* hint = openHint();
    hint->pressVideoButton();
    EXPECT_TRUE(locked(hint));
    ASSERT_NE(engine::MessageBoxDialog::getCurrent(), nullptr);
    EXPECT_EQ(engine::MessageBoxDialog::getCurrent()->getMessage(), "現在CMが視聴できません。");

    hint->removeFromParent();
    step();
    director()->getEventDispatcher()->dispatchCustomEvent("share_end");
    EXPECT_FALSE(app()->hintUnlocked) << "the listener went with the popup";

    hint = openHint();
    hint->pressCloseButton();
    EXPECT_EQ(closer_.hintCloses, 1);
}

TEST_F(HintAndTutorialTest, TheGameOverScreenOpensOneHintPopupAndClosesIt) {
    useConfiguration({}, numbered("desc", 12), true);
    app()->failurePatternNo = 2;
    auto* root = scene();
    auto* failure = FailureLayer::create(2, rescueRoute::of(2));
    root->addChild(failure);
    stepSeconds(0.7f);
    tap(failure->hintButton()->getPosition());
    auto* hint = dynamic_cast<escapeHintLayer*>(failure->getChildByTag(FailureLayer::kHintTag));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getLocalZOrder(), 8);
    failure->pressHintButton();
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kHintTag), hint) << "a second press opens nothing";
    // The popup takes the touches on the picture below it.
    EXPECT_EQ(countingTouchesBelow(failure), 0);
    // Here FailureLayer is the popup's delegate and removes it, where Closer would have just
    // counted.
    hint->pressCloseButton();
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kHintTag), nullptr);
}

TEST(TutorialLines, LoopFromTheSecondToLastLineBackToTheLoopIndex) {
    struct Case {
        int count;
        int loopIndex;
        std::vector<int> lines;  // from line 1 on, one per press
    };
    const Case cases[] = {
        {5, 2, {1, 2, 3, 4, 2, 3, 4, 2}}, {5, 5, {1, 2, 3, 4, 5, 5}},  // from past n - 1 the loop goes on
        {5, 0, {1, 2, 3, 4, 1, 2}},                                    // a loop index naming no line means line 1
        {5, 6, {1, 2, 3, 4, 1}},          {2, 2, {1, 2, 2}},          {1, 1, {1, 1, 1}}, {0, 3, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " lines, loop " + std::to_string(c.loopIndex));
        int line = 1;
        std::vector<int> seen = {line};
        while (seen.size() < c.lines.size())
            seen.push_back(line = tutorialLayer::nextLineNumber(line, c.count, c.loopIndex));
        EXPECT_EQ(seen, c.lines);
    }
}

TEST_F(HintAndTutorialTest, TheStageTutorialPagesItsLinesWithTheIconsOnLineTwoOnly) {
    useTutorial({"one", "two", "three", "four", "five"}, 2.9);  // the index is cut to 2
    scene();
    auto* tutorial = tutorialLayer::create();
    tutorial->createEscapeLayer();
    show(tutorial);
    EXPECT_EQ(textOf(tutorial), "one");
    EXPECT_FALSE(tutorial->isIconRowVisible());
    std::vector<std::string> texts;
    std::vector<bool> icons;
    for (int press = 0; press < 7; ++press) {
        tutorial->pressNextButton();
        texts.push_back(textOf(tutorial));
        icons.push_back(tutorial->isIconRowVisible());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"two", "three", "four", "two", "three", "four", "two"}));
    EXPECT_EQ(icons, (std::vector<bool>{true, false, false, true, false, false, true}));
}

TEST_F(HintAndTutorialTest, ShortTutorialListsShowEmptyTextInsteadOfReadingOutside) {
    for (const auto& lines : {std::vector<std::string>{}, std::vector<std::string>{"only"}}) {
        // Index 4 names no line in either list. A single line leads back to itself, so the press
        // keeps "only"; without lines both forms show an empty text.
        useTutorial(lines, 4);
        auto* escape = tutorialLayer::create();
        escape->createEscapeLayer();
        escape->pressNextButton();
        EXPECT_EQ(textOf(escape), lines.empty() ? "" : "only");
        auto* failure = tutorialLayer::create();
        failure->createFailureLayer();
        EXPECT_EQ(textOf(failure), lines.empty() ? "" : "only");
    }
}

TEST_F(HintAndTutorialTest, TheStageGaspsOnceAtFiveSecondsAndThenTakesTheOverlayAway) {
    useTutorial({"one", "two", "three"}, 1);
    stageScene* stage = countingStage(false);
    step();
    auto* tutorial = dynamic_cast<tutorialLayer*>(stage->getChildByTag(stageScene::kTutorialLayerTag));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->mode(), tutorialLayer::Mode::Escape);
    EXPECT_EQ(tutorial->getLocalZOrder(), 1);
    // Set just above the limit of 5 s: at 60 frames a second five frames leave about 5.02 s and
    // nine leave 4.95 s, so the gasp falls between the two checks.
    app()->remainingTime = 5.1f;
    step(5);
    EXPECT_FALSE(tutorial->isSurprised());
    step(4);
    ASSERT_TRUE(tutorial->isSurprised());
    auto* frame = tutorial->getChildByTag(tutorialLayer::kFrameTag);
    auto* gasp = dynamic_cast<engine::Label*>(frame->getChildByTag(tutorialLayer::kGaspTag));
    ASSERT_NE(gasp, nullptr);
    EXPECT_EQ(gasp->getString(), tutorialLayer::kGaspText);
    auto* mouth = static_cast<engine::Sprite*>(
        tutorial->getChildByTag(tutorialLayer::kCharaTag)->getChildByTag(tutorialLayer::kMouthTag));
    EXPECT_EQ(mouth->getResourceName(), "tutorial_chara_mouth_2.png");
    stepSeconds(0.5f);
    int gasps = 0;
    for (auto* child : frame->getChildren()) gasps += child->getTag() == tutorialLayer::kGaspTag;
    EXPECT_EQ(gasps, 1) << "the stage checks every tick, the gasp runs once";
    // Together with the 0.5 s above this makes 1.7 s, past the removal at 1.4 s. From here on
    // tutorial, frame, gasp and mouth are not to be used.
    stepSeconds(1.2f);
    EXPECT_EQ(stage->getChildByTag(stageScene::kTutorialLayerTag), nullptr) << "removed 1.4 s after the gasp";
    EXPECT_FALSE(app()->checkedTutorial()) << "only the game-over screen's tutorial records it";
}

TEST_F(HintAndTutorialTest, TheFailureTutorialShowsTheLastLineAndItsCloseRecordsTheTutorial) {
    useTutorial({"one", "two", "last"}, 1);
    // Cleared first, so that the true read at the end comes from the close button.
    app()->setCheckedTutorial(false);
    app()->failurePatternNo = 1;
    auto* root = scene();
    auto* failure = FailureLayer::create(1, rescueRoute::of(1));
    root->addChild(failure);
    stepSeconds(0.7f);
    auto* tutorial = dynamic_cast<tutorialLayer*>(failure->getChildByTag(FailureLayer::kTutorialTag));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->mode(), tutorialLayer::Mode::Failure);
    EXPECT_EQ(textOf(tutorial), "last");
    EXPECT_EQ(tutorial->getScale(), 0.0f) << "it grows in after a second";
    // Brings the total to 2 s, enough for the one-second wait and the growth from 0 to full scale.
    // The close button can be hit after that, since at scale 0 it has no area.
    stepSeconds(1.3f);
    EXPECT_EQ(tutorial->getScale(), 1.0f);
    EXPECT_FALSE(app()->checkedTutorial());
    auto* close = tutorial->getChildByTag(tutorialLayer::kFrameTag)->getChildByTag(tutorialLayer::kCloseButtonTag);
    ASSERT_NE(close, nullptr);
    // The button sits inside the frame, so its position goes through its parent into screen
    // coordinates. The tap both removes the tutorial from FailureLayer and sets the flag.
    tap(close->getParent()->convertToWorldSpace(close->getPosition()));
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kTutorialTag), nullptr);
    EXPECT_TRUE(app()->checkedTutorial());
}

}  // namespace
