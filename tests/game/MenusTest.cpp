// The stage select, the failure log and the failure detail, on the bundled configuration.
#include "StageFixture.h"

#include "app/SEManager.h"
#include "app/failureRecord.h"
#include "app/jsonManager.h"
#include "menus/StageSelectScene.h"
#include "menus/logDetailScene.h"
#include "menus/logScene.h"
#include "menus/stageScrollLayer.h"
#include "menus/stageSelectPageView.h"
#include "rescue/ReliefLayer.h"

#include "DesktopJavaBridge.h"
#include "JavaBridge.h"
#include "engine/core/Scheduler.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

// Points to tap, in screen coordinates. They have to follow the layout of the stage select: a
// button moved away from its point makes the taps miss.
const engine::Vec2 kStart(320.0f, 563.0f);
const engine::Vec2 kRightArrow(590.0f, 763.0f);
const engine::Vec2 kLeftArrow(50.0f, 763.0f);

// Reads the file straight from the resource folder. One that cannot be opened gives an empty text
// without an error.
std::string bundledDocument() {
    std::ifstream in(std::string(TAVREL_RESOURCES_DIR) + "/tavrel/json/android.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A null node or one of another type gives an empty name, so a comparison fails instead of
// crashing.
std::string imageOf(engine::Node* node) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) return button->getResourceName();
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->getResourceName();
    return {};
}
}  // namespace

class MenusTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        bridge_ = std::make_shared<java::DesktopJavaBridge>();
        java::JavaBridge::install(bridge_);
        // The screens read descriptions and share texts from this configuration, so without it a
        // test stops here.
        ASSERT_TRUE(jsonManager::shareJsonManager()->load(bundledDocument().c_str()));
        app()->setFirstfailure(true);
    }
    void TearDown() override {
        java::JavaBridge::install(nullptr);
        StageFixture::TearDown();
    }

    // A screen pushed over a plain root, as the title and the stage select push theirs.
    template <typename Layer>
    Layer* open(const std::function<engine::Scene*()>& makeScene) {
        // The plain root stays at the bottom of the stack: with the screen open the stack holds
        // two scenes, and popping the screen leaves a scene to run.
        director()->runWithScene(engine::Scene::create());
        // The root has to be running before the next scene is pushed over it.
        step();
        auto* scene = makeScene();
        director()->pushScene(scene);
        step();
        // The layer is the scene's first child. The cast gives null if makeScene built a different
        // screen than the caller named.
        return dynamic_cast<Layer*>(scene->getChildren().at(0));
    }
    StageSelectScene* openStageSelect() { return open<StageSelectScene>(StageSelectScene::createScene); }
    template <typename Layer>
    static Layer* running() {
        // Null when another screen is showing, which is how the tests tell whether a scene change
        // has happened.
        return dynamic_cast<Layer*>(director()->getRunningScene()->getChildren().at(0));
    }
    // Returns the tracker calls in the order they were made and leaves out other Java calls, such
    // as sharing.
    std::vector<java::Args> trackerArgs() const {
        std::vector<java::Args> found;
        for (const auto& call : bridge_->calls()) {
            if (call.method == "sendTracker") found.push_back(call.args);
        }
        return found;
    }

    std::shared_ptr<java::DesktopJavaBridge> bridge_;
};

TEST_F(MenusTest, EachPageSetsTheArrowsTheStartButtonAndTheBalloon) {
    struct Case {
        int page;
        bool normalCleared;
        bool leftShown, rightShown;
        int hardMode;
        const char* startImage;
        const char* balloon;  // null: hidden
    };
    // Page 1 opens once the normal mode is cleared; page 2 stays locked even then. Both run in
    // hard mode, so hardMode is 1 on a locked page too.
    const Case cases[] = {
        {0, false, false, true, 0, "stage_start_button.png", nullptr},
        {1, false, true, true, 1, "stage_start_button_gray.png", "stage_balloon_1.png"},
        {1, true, true, true, 1, "stage_start_button.png", nullptr},
        {2, true, true, false, 1, "stage_start_button_gray.png", "stage_balloon_2.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.normalCleared ? " cleared" : ""));
        // Each case builds the screen anew, and the stored flag is written before that, so the
        // screen meets it from the start.
        engine::Director::reset();
        engine::UserDefault::getInstance()->setIntegerForKey(AppCommon::kClearedNormalKey, c.normalCleared ? 1 : 0);
        auto* select = openStageSelect();
        for (int turn = 0; turn < c.page; ++turn) {
            tap(kRightArrow);
            // Long enough for the page to arrive and its change to finish; an arrow tapped earlier
            // would be ignored.
            stepSeconds(0.8f);
        }
        EXPECT_EQ(select->modePage(), c.page);
        EXPECT_EQ(select->getChildByTag(StageSelectScene::kLeftArrowTag)->isVisible(), c.leftShown);
        EXPECT_EQ(select->getChildByTag(StageSelectScene::kRightArrowTag)->isVisible(), c.rightShown);
        EXPECT_EQ(app()->hardMode, c.hardMode);
        auto* start = static_cast<engine::ui::Button*>(select->getChildByTag(StageSelectScene::kStartButtonTag));
        EXPECT_EQ(start->getResourceName(), c.startImage);
        // One condition decides the whole group: an open page has a start button that takes
        // touches and shows its effect, a locked one shows the balloon instead.
        const bool open = c.balloon == nullptr;
        EXPECT_EQ(start->isTouchEnabled(), open);
        EXPECT_EQ(start->getChildByTag(StageSelectScene::kStartEffectTag)->isVisible(), open);
        auto* balloon = select->getChildByTag(StageSelectScene::kBalloonTag);
        EXPECT_EQ(balloon->isVisible(), !open);
        if (c.balloon) {
            EXPECT_EQ(imageOf(balloon), c.balloon);
        }
        auto* character = select->getChildByTag(StageSelectScene::kCharacterTag);
        // Pages count from 0 and the pictures from 1: page 0 shows stage_chara_1.png.
        EXPECT_EQ(imageOf(character), "stage_chara_" + std::to_string(c.page + 1) + ".png");
    }
}

TEST_F(MenusTest, PagesTurnOnlyInsideTheirRangeAndRestDuringTheChange) {
    auto* select = openStageSelect();
    auto* pages = static_cast<stageSelectPageView*>(select->getChildByTag(StageSelectScene::kPageViewTag));
    // The valid pages are 0 to 2. A request just outside either end is dropped, so the view stays
    // on page 0.
    pages->scrollToPage(-1);
    pages->scrollToPage(3);
    stepSeconds(0.8f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    tap(kRightArrow);
    stepSeconds(0.25f);  // the page has arrived; its 0.4 s change still plays
    tap(kRightArrow);
    stepSeconds(0.8f);
    // Two taps but one page: the second tap fell into the change and was not kept for later.
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    tap(kRightArrow);
    stepSeconds(0.8f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    tap(kLeftArrow);
    stepSeconds(0.8f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}

TEST_F(MenusTest, TheCaptionStripNeverScrollsPastItsEnds) {
    auto* select = openStageSelect();
    auto* strip = static_cast<stageScrollLayer*>(select->getChildByTag(StageSelectScene::kCaptionStripTag));
    for (const float x : {120.0f, -640.0f, -1700.0f}) {
        strip->setScrollPosition(x);
        // The offset is held between -1280 and 0, two steps of 640 for three captions: 120 becomes
        // 0, -640 stays, and -1700 becomes -1280.
        EXPECT_EQ(strip->scrollView()->getContentOffset().x, x > 0 ? 0.0f : (x < -1280.0f ? -1280.0f : x)) << x;
    }
    // The strip takes no drags of its own, so it cannot drift away from the page on show.
    EXPECT_FALSE(strip->scrollView()->isTouchEnabled());
}

TEST_F(MenusTest, StartingCountsThePlayReportsItAndPushesTheStageAfterTheFade) {
    struct Case {
        bool hard;
        bool tutorialDone;
        const char* countKey;
        const char* action;
        bool tutorialEnd;
    };
    const Case cases[] = {
        {false, false, AppCommon::kPlayCountNormalKey, "normal", false},
        {false, true, AppCommon::kPlayCountNormalKey, "normal", true},
        {true, true, AppCommon::kPlayCountHardKey, "hard", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        engine::Director::reset();
        auto* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(AppCommon::kClearedNormalKey, 1);
        // Starts from 4, so both the stored count and the reported one have to be 5; two counted
        // presses would give 6.
        store->setIntegerForKey(c.countKey, 4);
        // A second counter with a similar name. It grows only when the tutorial is done, and for a
        // hard run as well.
        store->setIntegerForKey(AppCommon::kNormalPlayCountKey, 0);
        app()->setCheckedTutorial(c.tutorialDone);
        // The bridge outlives the director's reset, so the calls of earlier cases are still in it
        // and are cut off below.
        const size_t callsBefore = trackerArgs().size();
        auto* select = openStageSelect();
        // The hard page can be started because the normal mode was stored as cleared above.
        if (c.hard) {
            tap(kRightArrow);
            stepSeconds(0.8f);
        }
        tap(kStart);
        tap(kStart);                        // a second press during the fade counts nothing
        tap(engine::Vec2(138.0f, 218.0f));  // nor does the log button
        EXPECT_TRUE(select->isStarting());
        EXPECT_EQ(store->getIntegerForKey(c.countKey), 5);
        EXPECT_EQ(app()->hardMode, c.hard ? 1 : 0);
        auto calls = trackerArgs();
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(callsBefore));
        // The order counts: the play count is reported first, the end of the tutorial after it.
        std::vector<java::Args> expected = {{std::string("playcount"), std::string(c.action), std::string("5")}};
        if (c.tutorialEnd) expected.push_back({std::string("tutorial"), std::string("end"), std::string("")});
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(store->getIntegerForKey(AppCommon::kNormalPlayCountKey), c.tutorialEnd ? 1 : 0);
        // The root and the stage select only. The stage is pushed when the fade is over, not at
        // the press.
        EXPECT_EQ(director()->getSceneStack().size(), 2u);
        // Outlasts the fade, so by now the stage is the running scene.
        stepSeconds(1.2f);
        EXPECT_NE(running<stageScene>(), nullptr);
        EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    }
}

TEST_F(MenusTest, AfterTheStartPressTheLogAndReturnButtonsRestWithoutASound) {
    auto* select = openStageSelect();
    // The return button is found by its picture. Zero stands for not found, so the assertion below
    // keeps the test from tapping an empty corner.
    engine::Vec2 back;
    for (auto* child : select->getChildren()) {
        if (imageOf(child) == "log_return.png") back = child->getPosition();
    }
    ASSERT_NE(back, engine::Vec2::ZERO);
    const engine::Vec2 log(138.0f, 218.0f);
    tap(kStart);
    // Counted after the start press, whose own click would otherwise be taken for one of the two
    // buttons under test.
    const int clicks = effectCount(SEManager::kButton);
    tap(log);
    tap(back);
    EXPECT_EQ(effectCount(SEManager::kButton), clicks);
    EXPECT_EQ(director()->getSceneStack().size(), 2u) << "nothing pushed or popped";
    stepSeconds(1.2f);
    ASSERT_NE(running<stageScene>(), nullptr);

    // Back from the run, both answer again.
    director()->popScene();
    step();
    // Empties the history, so exactly one click has to come from the tap that follows.
    audio()->clearEffectHistory();
    tap(log);
    EXPECT_EQ(effectCount(SEManager::kButton), 1);
    step();
    EXPECT_NE(running<logScene>(), nullptr);
}

TEST_F(MenusTest, TheStageSelectLoadsTheStagesPicturesSoBuildingTheStageLoadsNone) {
    // The cache tells what has been loaded: getTextureForKey only looks a name up, while addImage
    // would load it and spoil the count.
    auto* cache = engine::TextureCache::getInstance();
    const std::vector<std::string> pictures = stageScene::picturesToPrepare();
    const auto loadedOf = [&](const std::vector<std::string>& names) {
        return std::count_if(names.begin(), names.end(),
                             [&](const std::string& name) { return cache->getTextureForKey(name) != nullptr; });
    };
    const auto loaded = [&] { return loadedOf(pictures); };
    // From its countdown on, the stage makes the flight's first pictures too.
    const auto flightsLoaded = [&] { return std::size_t(loadedOf(ReliefLayer::picturesToPrepare())); };
    // The first play opens on the tutorial, later ones on the start overlay.
    for (const bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone ? "a later play" : "the first play");
        engine::Director::reset();
        cache->removeAllTextures();  // every picture is loaded afresh
        app()->setCheckedTutorial(tutorialDone);
        openStageSelect();
        // Taken after the screen is open, so what is added in the next three frames comes from the
        // loading in the background.
        const auto before = loaded();
        for (int frame = 0; frame < 3; ++frame) step();
        EXPECT_GT(loaded(), before) << "the stage select loads the stage's pictures, one a frame";
        tap(kStart);
        // Ten frames into the fade the stage must not have been built yet; the loading has the
        // rest of the fade to finish.
        for (int frame = 0; frame < 10; ++frame) step();
        ASSERT_EQ(running<stageScene>(), nullptr) << "the fade is still on";
        ASSERT_TRUE(stepUntil([] { return running<stageScene>() != nullptr; }, 10.0f));
        // When the stage first runs, the whole list is in the cache.
        EXPECT_EQ(loaded(), std::ptrdiff_t(pictures.size()));
        // The flight's pictures may load while the stage runs, so they are subtracted on both
        // sides. If three of them arrive, the total and flightsLoaded() both grow by three and the
        // difference stays the same.
        const std::size_t textures = cache->getTextureCount() - flightsLoaded();
        stepSeconds(4.0f);  // the start overlay has shown every picture it has
        EXPECT_EQ(cache->getTextureCount() - flightsLoaded(), textures)
            << "starting the stage loaded pictures the list lacks";
        // Tests the list the other way round: a name with no picture behind it would otherwise go
        // unnoticed.
        for (const std::string& name : pictures)
            EXPECT_NE(cache->addImage(name), nullptr) << name << " is no picture the content has";
        engine::Director::reset();
    }
}

TEST_F(MenusTest, TheModeStartedIsTheModePlayedWhateverThePagesDoDuringTheFade) {
    // A first-time player: the hard page is locked. Neither a swipe after the start press
    // nor a page still turning from an arrow tap may put the run into the hard mode.
    const auto swipeLeft = [] {
        auto* input = director()->getInputQueue();
        // A finger id of its own, so the swipe cannot be mixed up with the touch of finger 1 on
        // the arrow.
        input->pushTouchBegan(2, engine::Vec2(450.0f, 800.0f));
        step();
        // Ten moves of 35 bring the finger from x = 450 to 100. The 350 travelled is more than
        // half of a 640 wide page, enough of a swipe to turn it.
        for (int i = 1; i <= 10; ++i) {
            input->pushTouchMoved(2, engine::Vec2(450.0f - 35.0f * static_cast<float>(i), 800.0f));
            step();
        }
        input->pushTouchEnded(2, engine::Vec2(100.0f, 800.0f));
        step();
    };
    const struct {
        const char* name;
        bool arrowFirst;
    } cases[] = {{"a swipe during the fade", false}, {"a page turning from the arrow", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::reset();
        // Keeps the hard page locked, which makes a run in hard mode plainly wrong here.
        engine::UserDefault::getInstance()->setIntegerForKey(AppCommon::kClearedNormalKey, 0);
        auto* select = openStageSelect();
        auto* pages = static_cast<stageSelectPageView*>(select->getChildByTag(StageSelectScene::kPageViewTag));
        if (c.arrowFirst) {
            director()->getInputQueue()->pushTouchBegan(1, kRightArrow);
            step();
            // No step after the release, unlike in the other tests: the start press has to come
            // before the page has finished turning.
            director()->getInputQueue()->pushTouchEnded(1, kRightArrow);
        }
        tap(kStart);
        if (!c.arrowFirst) swipeLeft();
        // Checked once during the fade and again in the stage, since the page view could still
        // change the mode in between.
        EXPECT_EQ(app()->hardMode, 0);
        stepSeconds(1.2f);
        ASSERT_NE(running<stageScene>(), nullptr);
        EXPECT_EQ(app()->hardMode, 0);
        // The mode page stays at the page that was started, even if the page view has moved on.
        EXPECT_EQ(select->modePage(), 0);

        // Back on the stage select, the page on show is the page acted on.
        director()->popScene();
        step();
        // Time for a page still on its way to come to rest before the two are compared.
        stepSeconds(0.5f);
        EXPECT_EQ(select->modePage(), static_cast<int>(pages->getCurrentPageIndex()));
        auto* start = static_cast<engine::ui::Button*>(select->getChildByTag(StageSelectScene::kStartButtonTag));
        // Only page 0 is open to this player, so the button has to match whichever page the view
        // came to rest on.
        EXPECT_EQ(start->isTouchEnabled(), select->modePage() == 0);
        EXPECT_TRUE(pages->isTouchEnabled());
    }
}

TEST_F(MenusTest, ComingBackResetsTheTimeScaleTheMusicAndTheBadge) {
    // One digit for each of the twelve patterns: 0 is not met, 2 is met but not opened, 1 is
    // opened. Twelve zeros leave nothing new, so the badge is hidden.
    app()->setFailurePattern("000000000000");
    auto* select = openStageSelect();
    auto* badge = select->getChildByTag(StageSelectScene::kNewBadgeTag);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Title_BGM.mp3");
    // Any scene on top will do: the resets happen when the stage select is entered again, whatever
    // covered it.
    director()->pushScene(engine::Scene::create());
    step();
    // Speed and volume are changed while the other scene runs, as a leftover the return has to
    // undo.
    director()->getScheduler()->setTimeScale(3.0f);
    audio()->setBackgroundMusicVolume(0.5f);
    // Pattern 4 is now new, so the badge has to be worked out again on return and not just when
    // the screen is built.
    app()->setFailurePattern("000200000000");
    director()->popScene();
    step();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
}

TEST_F(MenusTest, TheLogHitTestFindsTheTwelveTilesOnly) {
    auto* log = open<logScene>(logScene::createScene);
    const struct {
        // Tiles are 186 wide from x = 41 and 170 high downwards from y = 990, three in a row. At
        // (227, 820) the column is (227 - 41) / 186 = 1 and the row (990 - 820) / 170 = 1, both
        // from zero, so the pattern is 1 * 3 + 1 + 1 = 5. A border between two tiles belongs to
        // the one on its right or below it.
        float x, y;
        int pattern;  // 0: no tile
    } cases[] = {
        {41.0f, 990.0f, 1},  {226.9f, 821.0f, 1}, {227.0f, 820.1f, 2}, {227.0f, 820.0f, 5}, {598.9f, 311.0f, 12},
        {599.0f, 500.0f, 0}, {40.9f, 500.0f, 0},  {300.0f, 309.0f, 0}, {300.0f, 990.1f, 0}, {300.0f, 300.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The return value only says whether a tile was hit; the pattern is read from
        // selectedPattern, and only after a hit.
        EXPECT_EQ(log->touchPatternNumber(engine::Vec2(c.x, c.y)), c.pattern ? 1 : 0);
        if (c.pattern) {
            EXPECT_EQ(log->selectedPattern(), c.pattern);
        }
    }
}

TEST_F(MenusTest, TheLogShowsWhatWasMetAndOpensItsDetail) {
    // Patterns 1 and 12 are new and pattern 7 has been opened. The reached count takes in both
    // kinds, hence 3.
    app()->setFailurePattern("200000100002");
    auto* log = open<logScene>(logScene::createScene);
    EXPECT_EQ(failureRecord::reachedCount(), 3);
    // A row holds three patterns, and a new one puts a badge under its column number, 1 to 3.
    // Pattern 7 is column 1 of row 2, and pattern 12 is column 3 of row 3.
    auto* firstRow = log->tableView()->cellAtIndex(0);
    ASSERT_NE(firstRow, nullptr);
    EXPECT_NE(firstRow->getChildByTag(1), nullptr) << "pattern 1 is new";
    EXPECT_EQ(firstRow->getChildByTag(2), nullptr);
    EXPECT_EQ(log->tableView()->cellAtIndex(2)->getChildByTag(1), nullptr) << "pattern 7 was opened";

    // A question mark opens nothing, and leaves the met tiles open to a touch.
    tap(engine::Vec2(320.0f, 900.0f));
    EXPECT_FALSE(log->isBusy());
    EXPECT_EQ(effectCount("SE_button.mp3"), 0);
    auto* input = director()->getInputQueue();
    // Two fingers go down and up on pattern 1 in the same frames. The first one makes the log
    // busy, so the second must not push another detail.
    for (const int finger : {1, 2}) input->pushTouchBegan(finger, engine::Vec2(130.0f, 900.0f));
    step();
    for (const int finger : {1, 2}) input->pushTouchEnded(finger, engine::Vec2(130.0f, 900.0f));
    step();
    // The root, the log and one detail.
    EXPECT_EQ(director()->getSceneStack().size(), 3u) << "one detail only";
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    // Opening turns the digit of pattern 1 from 2 to 1; pattern 12 keeps its 2.
    EXPECT_EQ(app()->failurePattern(), "100000100002");
    step();
    auto* detail = running<logDetailScene>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->failureNumber(), 1);

    director()->popScene();
    step();
    EXPECT_FALSE(log->isBusy());
    EXPECT_EQ(firstRow->getChildByTag(1), nullptr) << "the badge goes once the pattern is opened";
    EXPECT_NE(log->tableView()->cellAtIndex(3)->getChildByTag(3), nullptr) << "pattern 12 is still new";
}

TEST_F(MenusTest, TheDetailStepsAroundTheMetPatternsAndMarksThemOpened) {
    struct Case {
        const char* record;
        int from;
        bool forward;
        int to;
        const char* after;
    };
    // A step goes to the next met pattern and wraps at the ends: forward from 12 leads to 1. Only
    // the pattern arrived at is marked as opened: from 2 to 4 the digit of 4 changes, while from 4
    // to 2 the 4 stays new, since creating the detail does not mark its first pattern.
    const Case cases[] = {
        {"100000000001", 12, true, 1, "100000000001"},  {"100000000001", 1, false, 12, "100000000001"},
        {"010200000000", 2, true, 4, "010100000000"},   {"010200000000", 4, true, 2, "010200000000"},
        {"200000000010", 11, false, 1, "100000000010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " from " << c.from);
        engine::Director::reset();
        // The record has to be in place before the detail is opened, and the reset above gives
        // each case a screen of its own.
        app()->setFailurePattern(c.record);
        auto* detail = open<logDetailScene>([&] { return logDetailScene::createSceneWithFailNumber(c.from); });
        detail->setFailureSprite(c.forward);
        EXPECT_EQ(detail->failureNumber(), c.to);
        EXPECT_EQ(app()->failurePattern(), c.after);
        EXPECT_EQ(imageOf(detail->getChildByTag(logDetailScene::kPictureTag)),
                  "failure_" + std::to_string(c.to) + ".png");
        // The description sits on the plate, so it is looked up in two steps.
        auto* label = static_cast<engine::Label*>(
            detail->getChildByTag(logDetailScene::kPlateTag)->getChildByTag(logDetailScene::kDescriptionTag));
        EXPECT_EQ(label->getString(), jsonManager::shareJsonManager()->failDesc(c.to));
    }
}

TEST_F(MenusTest, TheDetailArrowsNeedTwoMetPatterns) {
    // Pattern 6 alone, then 6 and 10. With a single met pattern a step would only lead back to the
    // same one, so both arrows are hidden.
    for (const char* record : {"000001000000", "000001000100"}) {
        SCOPED_TRACE(record);
        engine::Director::reset();
        app()->setFailurePattern(record);
        auto* detail = open<logDetailScene>([&] { return logDetailScene::createSceneWithFailNumber(6); });
        auto* menu = detail->getChildByTag(logDetailScene::kMenuTag);
        const bool two = std::string(record) == "000001000100";
        EXPECT_EQ(menu->getChildByTag(logDetailScene::kLeftArrowTag)->isVisible(), two);
        EXPECT_EQ(menu->getChildByTag(logDetailScene::kRightArrowTag)->isVisible(), two);
    }
}

TEST_F(MenusTest, SharingSendsTheDescriptionInBracketsAndTheShareText) {
    app()->setFailurePattern("000001000000");
    auto* detail = open<logDetailScene>([&] { return logDetailScene::createSceneWithFailNumber(6); });
    detail->share();
    // The expected texts come from the loaded configuration, so rewording it does not break the
    // test.
    const auto* config = jsonManager::shareJsonManager();
    ASSERT_FALSE(bridge_->calls().empty());
    const auto& call = bridge_->calls().back();
    EXPECT_EQ(call.method, "showShareAppList");
    // Description and share text travel as one string, with the brackets around the description
    // alone. The picture is the share version, failure_share_6.png, not the failure_6.png shown on
    // the detail.
    EXPECT_EQ(call.args, (java::Args{"「" + config->failDesc(6) + "」" + config->shareText(), config->shareUrl(),
                                     std::string("failure_share_6.png"), 0}));
}
