/*
 * Checks the failure layer from the moment a failed rescue shows it: the record it updates, the
 * opening animation, the flash and the game-over screen with its letters, buttons and description.
 * The helper showFailure creates the layer for a pattern and puts it on the running scene; the
 * opening pictures can be read at once, but the letters, buttons and description need
 * kFlashSeconds to pass first. The advertising switch and the descriptions come from the
 * configuration, which therefore has to be set before the layer is shown. The app's record and the
 * ad manager's settings and requests live outside the layer and outlast its removal.
 */
#include "app/AdManager.h"
#include "app/failureRecord.h"
#include "rescue/FailureLayer.h"
#include "rescue/FailureLayerDelegate.h"

#include "RescueFixture.h"
#include "rescue/rescueRoute.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The flash is over and the game-over screen built 0.6 s after creation; the letters have
// all dropped 0.1 s and 0.25 s later.
constexpr float kFlashSeconds = 0.6f;
// The last letter is down about 0.35 s after the screen is built, so this leaves some slack and
// still ends well before the first wave at 1.8 s.
constexpr float kLettersDownSeconds = 0.5f;

// It counts the calls and leaves the layer in place, so a test can go on using the layer after the
// return button.
struct ReturnCounter : FailureLayerDelegate {
    int returns = 0;
    void returnToTop() override { ++returns; }
};

class FailureLayerTest : public RescueFixture {
protected:
    // The first call starts an empty scene and steps once to make it the running one; later calls
    // in the same test reuse it. The scene keeps the layer, so the returned pointer is good until
    // the layer is removed. No time passes after the layer is added, which lets a test look at the
    // very start of the animation.
    FailureLayer* showFailure(int pattern) {
        if (!director()->getRunningScene()) {
            director()->runWithScene(engine::Scene::create());
            step();
        }
        app()->failurePatternNo = pattern;
        auto* failure = FailureLayer::create(pattern, rescueRoute::of(pattern));
        failure->setDelegate(&counter_);
        failure->setPosition(engine::Vec2(0.0f, 0.0f));
        failure->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        director()->getRunningScene()->addChild(failure);
        return failure;
    }
    // A missing node or one that is not a sprite gives an empty name, so a wrong tree shows up as
    // a failed comparison instead of a crash.
    static std::string imageOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getResourceName() : "";
    }

    ReturnCounter counter_;
};

TEST_F(FailureLayerTest, ReachingAPatternMarksItNewOnce) {
    struct Case {
        const char* record;
        int pattern;
        const char* expected;
    };
    // The digit at place n belongs to pattern n: 0 is not reached, 1 is opened in the log and 2 is
    // new. Only a 0 turns into a 2. For "1201" and pattern 7 the record is first filled up to
    // "120100000000", and then its seventh digit becomes 2. Patterns outside 1 to 12 change
    // nothing.
    const Case cases[] = {
        {"000000000000", 7, "000000200000"},
        {"000000000000", 1, "200000000000"},
        {"000000000000", 12, "000000000002"},
        {"010000000000", 2, "010000000000"},  // opened in the log: stays opened
        {"020000000000", 2, "020000000000"},  // already new
        {"1201", 7, "120100200000"},          // a short record is padded first
        {"", 12, "000000000002"},
        {"000000000000", 13, "000000000000"},  // a clear has no mark
        {"000000000000", 0, "000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(failureRecord::reachedRecord(c.record, c.pattern), c.expected) << c.record << " " << c.pattern;
    }

    // The flag is cleared first, so that the true expected below can only come from showing the
    // layer. Pattern 4 is a 0 in this record and becomes new; pattern 2 is already opened and
    // leaves the record as it was.
    app()->setFirstfailure(false);
    app()->setFailurePattern("010000000000");
    showFailure(4);
    EXPECT_EQ(app()->failurePattern(), "010200000000");
    EXPECT_TRUE(app()->isFirstfailure());
    showFailure(2);
    EXPECT_EQ(app()->failurePattern(), "010200000000");
}

TEST_F(FailureLayerTest, TheFirstAnimationFollowsThePattern) {
    struct Case {
        int pattern;
        bool secondBackground;
        bool tint;
        bool upsideDown;
    };
    const Case cases[] = {
        {1, false, false, false}, {3, false, false, false}, {4, false, true, false},
        {6, false, true, false},  {7, true, true, false},   {8, true, true, false},
        {9, false, false, false}, {10, true, true, true},   {12, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The route's data and the layer built from it are both checked, so a mismatch shows which
        // of the two is wrong.
        const rescueRoute::Route& route = rescueRoute::of(c.pattern);
        EXPECT_EQ(route.background, std::string(c.secondBackground ? "c14_backimage1.png" : "c1_c3_backimage.png"));
        EXPECT_EQ(route.tint, c.tint);
        EXPECT_EQ(route.upsideDown, c.upsideDown);
        FailureLayer* failure = showFailure(c.pattern);
        EXPECT_EQ(imageOf(failure->getChildByTag(FailureLayer::kBackgroundTag)),
                  c.secondBackground ? "c14_backimage1.png" : "c1_c3_backimage.png");
        EXPECT_EQ(failure->getChildByTag(FailureLayer::kTintTag) != nullptr, c.tint);
        auto* character = failure->getChildByTag(FailureLayer::kCharacterTag);
        ASSERT_NE(character, nullptr);
        // This is read before any frame has run. The animation enlarges the character soon
        // afterwards, so a step before this line would change the scale.
        EXPECT_EQ(character->getScale(), c.upsideDown ? 1.2f : 1.0f);
        EXPECT_EQ(character->getRotation(), c.upsideDown ? -180.0f : 0.0f);
        failure->removeFromParentAndCleanup(true);
    }
}

TEST_F(FailureLayerTest, TheFlashGivesWayToTheGameOverScreen) {
    // The rescue can still be running at triple speed when it fails. The layer has to set the
    // scale back as it is created, or the flash and everything after it would run three times too
    // fast.
    director()->getScheduler()->setTimeScale(3.0f);
    FailureLayer* failure = showFailure(5);
    EXPECT_EQ(timeScale(), 1.0f) << "the speed-up ends with the flight";
    auto* flash = failure->getChildByTag(FailureLayer::kFlashTag);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getOpacity(), 0);
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(failure->getChildByTag(FailureLayer::kCharacterTag)->getScale(), 3.5f);
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kPictureTag), nullptr);
    // Together with the 0.3 s above this makes 0.62 s, just past the change of screens. By then
    // the character and the effect are gone and the picture of the pattern stands in their place.
    stepSeconds(kFlashSeconds - 0.3f + 0.02f);
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kCharacterTag), nullptr);
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kEffectTag), nullptr);
    EXPECT_EQ(imageOf(failure->getChildByTag(FailureLayer::kPictureTag)), "failure_5.png");
    stepSeconds(0.35f);
    // The flash is removed from the layer, while the tint stays as a child and is merely faded
    // out.
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kFlashTag), nullptr);
    EXPECT_EQ(failure->getChildByTag(FailureLayer::kTintTag)->getOpacity(), 0);
}

TEST_F(FailureLayerTest, TheLettersOverlapDropAndWave) {
    FailureLayer* failure = showFailure(1);
    stepSeconds(kFlashSeconds + 0.02f);
    const auto& letters = failure->letters();
    ASSERT_EQ(letters.size(), 10u);
    // 82 points wide, the "!" 50; 25 points of overlap and 10 more before "OVER" and "!!".
    const float xs[] = {48, 105, 162, 219, 286, 343, 400, 457, 508, 533};
    // The positions are centres. Letters of the same width are 82 - 25 = 57 apart, so the first
    // word runs from 48 to 219, and the second starts at 219 + 57 + 10 = 286. The first "!" is at
    // 457 + 41 + 25 - 25 + 10 = 508 and the second at 508 + 50 - 25 = 533.
    for (size_t i = 0; i < letters.size(); ++i) {
        EXPECT_EQ(letters[i]->getPositionX(), xs[i]) << i;
        EXPECT_EQ(letters[i]->getLocalZOrder(), 7);
    }
    EXPECT_EQ(imageOf(letters[8]), "rescue_exclamation.png");
    stepSeconds(kLettersDownSeconds);
    for (auto* letter : letters) EXPECT_EQ(letter->getPositionY(), 966.0f);
    // Every 1.8 s a wave runs along the word, one letter after another.
    stepSeconds(1.8f + 0.1f);
    // The wave moves a letter down from its resting height. The first letter is already on its way
    // while the last still waits, which shows that they do not move together.
    EXPECT_LT(letters[0]->getPositionY(), 966.0f);
    EXPECT_EQ(letters[9]->getPositionY(), 966.0f);
    stepSeconds(1.2f);
    for (auto* letter : letters) EXPECT_FLOAT_EQ(letter->getPositionY(), 966.0f);
}

// The configuration's switch lays the buttons out; a platform without offer walls (a
// desktop window, a page) leaves the more-games place empty and keeps the others.
TEST_F(FailureLayerTest, TheButtonsAreLaidOutByTheAdvertisingSwitch) {
    struct Case {
        bool enable;
        bool offerWalls;
        float returnX;
        bool hint, moreGames;
    };
    const Case cases[] = {
        {true, true, 111.5f, true, true},
        {false, true, 320.0f, false, false},
        {true, false, 111.5f, true, false},
        {false, false, 320.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enable ? "ads on" : "ads off") + (c.offerWalls ? ", walls" : ", no walls"));
        // Both settings have to be in place before the layer is created, because the buttons are
        // laid out from them.
        useConfiguration({}, {}, c.enable);
        AdManager::getInstance()->setPlatformAds({c.offerWalls, true});
        FailureLayer* failure = showFailure(1);
        stepSeconds(kFlashSeconds + 0.02f);
        // The three buttons exist in each case; one that is not offered is hidden rather than left
        // out.
        ASSERT_NE(failure->returnButton(), nullptr);
        ASSERT_NE(failure->hintButton(), nullptr);
        ASSERT_NE(failure->gameButton(), nullptr);
        // Three buttons of 194 points on a screen 640 wide leave 640 - 582 = 58 points, four gaps
        // of 14.5. The first centre is therefore 14.5 + 97 = 111.5 and the last 640 - 111.5 =
        // 528.5. Without advertising the return button stands alone in the middle.
        EXPECT_EQ(failure->returnButton()->getPosition(), engine::Vec2(c.returnX, 140.0f));  // 194 x 60
        EXPECT_TRUE(failure->returnButton()->isVisible());
        EXPECT_EQ(failure->hintButton()->isVisible(), c.hint);
        EXPECT_EQ(failure->gameButton()->isVisible(), c.moreGames);
        if (c.enable) {
            EXPECT_EQ(failure->hintButton()->getPosition(), engine::Vec2(320.0f, 140.0f));
            EXPECT_EQ(failure->gameButton()->getPosition(), engine::Vec2(528.5f, 140.0f));
        }
        if (!c.moreGames) {
            // A hidden button keeps its position, so the tap lands where it would be. The case
            // that does show the button is not tapped, so the shared list of requests is still
            // empty here.
            tap(failure->gameButton()->getPosition());
            EXPECT_TRUE(AdManager::getInstance()->requests().empty()) << "its empty place asks for no wall";
        }
        failure->removeFromParentAndCleanup(true);
    }
    // The ad manager is a single shared instance, so the setting is put back before the test ends.
    AdManager::getInstance()->setPlatformAds({});
}

TEST_F(FailureLayerTest, TheDescriptionComesFromTheConfiguration) {
    struct Case {
        int descriptions;
        int pattern;
        const char* text;
    };
    // Descriptions are counted from 1, like the patterns. Pattern 6 with five entries is one past
    // the end and gives an empty text, as does an empty list; the label is created all the same.
    const Case cases[] = {{12, 3, "desc 3"}, {12, 12, "desc 12"}, {5, 6, ""}, {0, 1, ""}};
    for (const Case& c : cases) {
        useConfiguration({}, numbered("desc", c.descriptions), true);
        FailureLayer* failure = showFailure(c.pattern);
        stepSeconds(kFlashSeconds + 0.02f);
        ASSERT_NE(failure->description(), nullptr);
        EXPECT_EQ(failure->description()->getString(), c.text) << c.pattern;
        failure->removeFromParentAndCleanup(true);
    }
    // The last case's empty list still applies here: the plate and its label keep their places
    // even without a text.
    FailureLayer* failure = showFailure(1);
    stepSeconds(kFlashSeconds + 0.02f);
    auto* plate = failure->description()->getParent();
    EXPECT_EQ(imageOf(plate), "complete_text_base.png");
    EXPECT_EQ(plate->getPosition(), engine::Vec2(320.0f, 260.0f));
    const engine::Size plateSize = plate->getContentSize();
    // The label is a child of the plate, so its position is measured from the plate's corner: the
    // middle, 17 points lower.
    EXPECT_EQ(failure->description()->getPosition(), engine::Vec2(plateSize.width / 2, plateSize.height / 2 - 17.0f));
    EXPECT_EQ(failure->description()->getColor(), engine::Color3B(153, 76, 0));
    stepSeconds(0.3f);
    EXPECT_EQ(plate->getScale(), 1.0f);
}

TEST_F(FailureLayerTest, TheButtonsLeadBackToTheHintAndToMoreGames) {
    useConfiguration({}, {}, true);
    FailureLayer* failure = showFailure(2);
    stepSeconds(kFlashSeconds + 0.02f);
    EXPECT_TRUE(AdManager::getInstance()->requests().empty()) << "no interstitial without a skip";

    tap(failure->hintButton()->getPosition());
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    EXPECT_EQ(counter_.returns, 0);
    // The list must hold this one request, which also shows that the hint button asked for no
    // wall.
    tap(failure->gameButton()->getPosition());
    EXPECT_EQ(AdManager::getInstance()->requests(), std::vector<std::string>{AdManager::kWallRequest});
    tap(failure->returnButton()->getPosition());
    EXPECT_EQ(counter_.returns, 1);
    EXPECT_EQ(effectCount("SE_button.mp3"), 3);
}

TEST_F(FailureLayerTest, ClosingTheTutorialRecordsItAsSeen) {
    app()->setCheckedTutorial(false);
    FailureLayer* failure = showFailure(1);
    // No time has passed since the layer was shown, so this works before the game-over screen is
    // built.
    failure->destroyTutorialLayer();
    EXPECT_TRUE(app()->checkedTutorial());
    failure->destryEscapeHintLayer();  // nothing open: nothing happens
}

}  // namespace
