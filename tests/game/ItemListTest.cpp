/*
 * Checks the item list: its four slots, the flight of a taken item into its slot, and the verdict
 * the list writes when a run is decided. The list is one shared object for the whole process, so
 * the fixture resets and detaches it before a test body starts. Verdict tests set mode and levels
 * directly, then read the result from the app object, the store and the recorded Java calls.
 * Flight tests put the list on a running scene and step the time by hand, comparing the state
 * shortly before and after the level is due to rise.
 */
#include "app/AppCommon.h"
#include "items/detailItem.h"
#include "items/itemListLayer.h"
#include "items/itemManager.h"

#include "StageFixture.h"

#include "DesktopJavaBridge.h"
#include "JavaBridge.h"
#include "engine/render/Sprite.h"
#include "engine/services/Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Levels = itemListLayer::Levels;

constexpr int kNormal = 0;
constexpr int kHard = 1;
constexpr int kClear = 13;
// From the end of the take to the level rising: lift 0.1 s, flight 0.4 s, badge 0.16 s.
constexpr float kFlightAndBadge = 0.66f;
const engine::Vec2 kScreenCentre(320.0f, 568.0f);

// The text carries its own index, so an expected "hint 10" tells which entry was picked, counted
// from zero.
std::vector<std::string> numberedHints(int count) {
    std::vector<std::string> hints;
    for (int i = 0; i < count; ++i) hints.push_back("hint " + std::to_string(i));
    return hints;
}

std::string levelsText(const Levels& l) {
    return "(" + std::to_string(l[0]) + ", " + std::to_string(l[1]) + ", " + std::to_string(l[2]) + ", " +
           std::to_string(l[3]) + ")";
}

class ItemListTest : public StageFixture {
protected:
    // The base runs first because app() and the shared list are used right after it. The bridge is
    // in place before the test body runs, and keeps the Java calls for the tests to read.
    void SetUp() override {
        StageFixture::SetUp();
        bridge_ = std::make_shared<java::DesktopJavaBridge>();
        java::JavaBridge::install(bridge_);
        app()->setCheckedTutorial(true);
        itemManager::shareItemManager()->setEventItem();
        // The one list of the process carries over from the test before.
        list()->initializeBudge();
        // Without a parent the list can be added to whichever scene a test makes; a node can have
        // only one parent.
        list()->removeFromParentAndCleanup(true);
        // Twelve entries cover three hints for each of the four slots, so the default source is
        // long enough for indices 0 to 11.
        list()->setHintTextSource([] { return numberedHints(12); });
    }
    // The bridge is uninstalled before the base takes the engine down, so the shutdown does not
    // reach this test's recorder.
    void TearDown() override {
        java::JavaBridge::install(nullptr);
        StageFixture::TearDown();
    }

    static itemListLayer* list() { return itemListLayer::shareItemListManager(); }

    // The list on a running scene, so that its flights play.
    static void showList() {
        director()->runWithScene(engine::Scene::create());
        // The scene becomes the running one in this step; the next line asks the director for it.
        step();
        director()->getRunningScene()->addChild(list());
    }

    static void setLevels(const Levels& levels) {
        for (int i = 0; i < itemListLayer::kSlotCount; ++i)
            list()->getSlot(i)->setLevel(levels[static_cast<size_t>(i)]);
    }

    // Runs one verdict. Mode and levels must be written before the check, which judges by them.
    // Items already taken still count, so a test that wants none calls setEventItem first.
    static void decide(int hardMode, const Levels& levels) {
        app()->hardMode = hardMode;
        setLevels(levels);
        // Cleared so that a pattern left by an earlier call cannot pass for the result of this
        // one.
        app()->failurePatternNo = 0;
        list()->checkFailurePatern();
    }

    // Records the item in the registry alone: no flight is started through the list. The kind
    // passed is slot 0 whatever the item number.
    static void take(int itemNumber) { itemManager::shareItemManager()->getEventItem(itemNumber, kEventGetItemSlot0); }

    std::shared_ptr<java::DesktopJavaBridge> bridge_;
};

TEST_F(ItemListTest, FourSlotsWithTheirIconsAndLevelZeroBadges) {
    const char* icons[] = {"escape_icon_dide.png", "escape_icon_plane.png", "escape_icon_bread.png",
                           "escape_icon_stone.png"};
    // Neighbouring slots are 152.4 apart: 30.4 + 152.4 = 182.8, and so on up to 487.6.
    const float xs[] = {30.4f, 182.8f, 335.2f, 487.6f};
    // Only the four exist: a slot past either end is none, never the memory beside them.
    EXPECT_EQ(list()->getSlot(-1), nullptr);
    EXPECT_EQ(list()->getSlot(itemListLayer::kSlotCount), nullptr);
    for (int i = 0; i < itemListLayer::kSlotCount; ++i) {
        detailItem* slot = list()->getSlot(i);
        ASSERT_NE(slot, nullptr);
        // Slots carry no tag, so looking up kFlyingItemTag on the list cannot return a slot by
        // mistake.
        EXPECT_EQ(slot->getTag(), engine::Node::INVALID_TAG);
        EXPECT_NEAR(slot->getPositionX(), xs[i], 1e-3);
        EXPECT_EQ(slot->getPositionY(), 0.0f);
        auto* icon = dynamic_cast<engine::Sprite*>(slot->getChildByTag(detailItem::kIconTag));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getResourceName(), icons[i]);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(61.0f, 65.0f));
        // The badge number hangs on the icon, not on the slot, so it moves and scales with the
        // icon.
        auto* number = dynamic_cast<engine::Sprite*>(icon->getChildByTag(detailItem::kNumberTag));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getResourceName(), "escape_badge_number_0.png");
        EXPECT_NE(icon->getChildByTag(detailItem::kGearTag), nullptr);
        EXPECT_NE(icon->getChildByTag(detailItem::kCircleTag), nullptr);
    }
}

// The rules themselves are tested on outcomeRules; here, that the list applies their answer.
TEST_F(ItemListTest, AFailureWritesItsPatternTheBlamedSlotAndTheHint) {
    struct Case {
        int mode;
        bool tutorialDone;
        Levels levels;
        std::vector<int> taken;
        int pattern;
        int hintSlot;
        const char* hint;
    };
    // In the second case items 12 and 5 are gone from slot 1, and entry 4 is the hint expected. In
    // the third the tutorial is not done: the hint is entry 1 although slot 2 is blamed.
    const Case cases[] = {
        {kNormal, true, {3, 2, 2, 1}, {10}, 11, 3, "hint 10"},
        {kHard, true, {3, 0, 3, 3}, {12, 5}, 4, 1, "hint 4"},
        {kHard, false, {3, 3, 1, 2}, {}, 6, 2, "hint 1"},
    };
    for (const auto& c : cases) {
        // Empties the taken items; otherwise item 10 of the first case would still count in the
        // next ones.
        itemManager::shareItemManager()->setEventItem();
        for (int item : c.taken) take(item);
        app()->setCheckedTutorial(c.tutorialDone);
        decide(c.mode, c.levels);
        const std::string what = (c.mode == kHard ? "hard " : "normal ") + levelsText(c.levels);
        EXPECT_EQ(app()->failurePatternNo, c.pattern) << what;
        EXPECT_EQ(list()->getHintSlot(), c.hintSlot) << what;
        EXPECT_EQ(app()->hintText, c.hint) << what;
    }
    // Only a clear is reported to Java or stored, so after three failures the bridge has recorded
    // nothing and both flags are unset.
    EXPECT_TRUE(bridge_->calls().empty());
    EXPECT_FALSE(app()->isClearedNormalMode());
    EXPECT_FALSE(app()->isClearedHardMode());
}

TEST_F(ItemListTest, AClearStoresTheModesFlagReportsItAndKeepsTheHint) {
    struct Case {
        int mode;
        Levels levels;
        const char* action;
    };
    // Level 2 in the four slots clears the normal mode, and a level above that does no harm, as
    // the second case shows. The hard case has 3 throughout.
    const Case cases[] = {
        {kNormal, {2, 2, 2, 2}, "normal"},
        {kNormal, {3, 2, 3, 2}, "normal"},
        {kHard, {3, 3, 3, 3}, "hard"},
    };
    for (const auto& c : cases) {
        // A failure comes first so that there is a blamed slot for the clear to leave alone.
        decide(c.mode, {0, 0, 2, 0});
        const int blamed = list()->getHintSlot();
        // A text no hint source produces, so a clear that drew a hint again would show.
        app()->hintText = "kept";
        // The recorder is shared by the three cases, so the number of calls is compared with the
        // count just before the clear.
        const size_t callsBefore = bridge_->calls().size();
        decide(c.mode, c.levels);
        EXPECT_EQ(app()->failurePatternNo, kClear) << c.action;
        EXPECT_EQ(app()->hintText, "kept");
        EXPECT_EQ(list()->getHintSlot(), blamed);
        ASSERT_EQ(bridge_->calls().size(), callsBefore + 1);
        const java::JavaCall& call = bridge_->calls().back();
        EXPECT_EQ(call.className, "com/velko/qid/AppActivity");
        EXPECT_EQ(call.method, "sendTracker");
        EXPECT_EQ(call.args, (java::Args{std::string("clear"), std::string(c.action), std::string("")}));
    }
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(AppCommon::kClearedNormalKey), true);
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(AppCommon::kClearedHardKey), true);
}

// The draw comes from the engine's shared Random, so a seed decides the hint.
TEST_F(ItemListTest, TheHintIsDrawnAmongEveryItemLeft) {
    // A set, because seeds may repeat a hint. The 40 seeds are fixed, so the draws are the same on
    // each run.
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::getInstance().seed(seed);
        decide(kHard, {3, 3, 3, 1});
        seen.insert(app()->hintText);
    }
    // Slot 3 owns the entries from 3 * 3 = 9 to 11, and no item has been taken, so the three are
    // all open to the draw.
    EXPECT_EQ(seen, (std::set<std::string>{"hint 9", "hint 10", "hint 11"}));
}

// Slot 0 finds its hint among the first three entries, while slot 3 starts at entry 9 and gets an
// empty text instead of a read past the end. With the tutorial not done the hint is entry 1, which
// a list of one entry lacks as well.
TEST_F(ItemListTest, AHintBeyondAShortListIsEmpty) {
    list()->setHintTextSource([] { return numberedHints(3); });
    decide(kNormal, {0, 2, 2, 2});
    EXPECT_EQ(app()->hintText.substr(0, 5), "hint ");
    decide(kNormal, {2, 2, 2, 1});
    EXPECT_EQ(app()->hintText, "");
    app()->setCheckedTutorial(false);
    list()->setHintTextSource([] { return numberedHints(1); });
    decide(kNormal, {2, 2, 2, 1});
    EXPECT_EQ(app()->hintText, "");
}

TEST_F(ItemListTest, ATakenItemFliesIntoItsSlotBeforeTheLevelRises) {
    showList();
    list()->updateEventItem(6, kScreenCentre);
    auto* picture = dynamic_cast<engine::Sprite*>(list()->getChildByTag(itemListLayer::kFlyingItemTag));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getResourceName(), "trumpet@2x.png");
    EXPECT_EQ(picture->getPosition(), kScreenCentre);
    EXPECT_EQ(effectCount("SE_GetItem.mp3"), 1);

    stepSeconds(0.1f);
    // The lift raises the picture by 50 in its 0.1 s, from 568 to 618.
    EXPECT_NEAR(picture->getPositionY(), 618.0f, 0.5f);
    // Brings the clock to 0.61 s: the flight ended at 0.5 s and the picture is gone, but the badge
    // runs until 0.66 s, so the level is still 0.
    stepSeconds(kFlightAndBadge - 0.1f - 0.05f);
    EXPECT_EQ(list()->getSlot(0)->getLevel(), 0);
    // Looked up by tag again, since the pointer taken above must not be used once the picture has
    // left the list.
    EXPECT_EQ(list()->getChildByTag(itemListLayer::kFlyingItemTag), nullptr);
    // At 0.71 s the badge animation is over and the level has risen.
    stepSeconds(0.1f);
    EXPECT_EQ(list()->slotLevels(), (Levels{1, 0, 0, 0}));
    auto* icon = list()->getSlot(0)->getChildByTag(detailItem::kIconTag);
    auto* number = dynamic_cast<engine::Sprite*>(icon->getChildByTag(detailItem::kNumberTag));
    EXPECT_EQ(number->getResourceName(), "escape_badge_number_1.png");
    EXPECT_FLOAT_EQ(icon->getChildByTag(detailItem::kGearTag)->getRotation(), -45.0f);
}

TEST_F(ItemListTest, QuickItemsOfOneSlotEachRaiseItAndLevelsStopAtThree) {
    showList();
    // Both items belong to slot 0 and the second starts two frames later, while the first is still
    // flying. Neither may swallow the other's level.
    for (int item : {7, 6}) {
        list()->updateEventItem(item, kScreenCentre);
        step(2);
    }
    stepSeconds(1.0f);
    EXPECT_EQ(list()->slotLevels(), (Levels{2, 0, 0, 0}));
    for (int item : {3, 6, 9}) list()->updateEventItem(item, kScreenCentre);
    stepSeconds(1.0f);
    // From level 2, two of the three items go to slot 0, which stops at 3, and the other one to
    // slot 2.
    EXPECT_EQ(list()->slotLevels(), (Levels{3, 0, 1, 0}));
    // Two takes and then three: the take that could not raise the level sounds too.
    EXPECT_EQ(effectCount("SE_GetItem.mp3"), 5);
}

TEST_F(ItemListTest, UnknownItemsDoNothing) {
    showList();
    const size_t children = list()->getChildrenCount();
    list()->updateEventItem(13, kScreenCentre);
    // The badge animation is also started directly, without a flight, so it has to turn down an
    // unknown number by itself.
    list()->startItemBudgeAnimation(0);
    stepSeconds(1.0f);
    EXPECT_EQ(list()->getChildrenCount(), children);
    EXPECT_EQ(list()->slotLevels(), (Levels{0, 0, 0, 0}));
    EXPECT_EQ(effectCount("SE_GetItem.mp3"), 0);
}

TEST_F(ItemListTest, ResettingDropsFlightsStillUnderWay) {
    showList();
    list()->updateEventItem(4, kScreenCentre);
    list()->updateEventItem(5, kScreenCentre);
    // 0.58 s lies between the landing at 0.5 s and the level rise at 0.66 s.
    stepSeconds(0.58f);  // the badge animations have begun
    list()->initializeBudge();
    stepSeconds(1.0f);
    EXPECT_EQ(list()->slotLevels(), (Levels{0, 0, 0, 0}));
    EXPECT_EQ(list()->getChildByTag(itemListLayer::kFlyingItemTag), nullptr);
    // An animation cut off halfway must not leave the icon at an in-between size.
    EXPECT_FLOAT_EQ(list()->getSlot(1)->getChildByTag(detailItem::kIconTag)->getScale(), 1.0f);
}

TEST_F(ItemListTest, TheListOutlivesTheStageAndJoinsTheNextOne) {
    stageScene* stage = startStage();
    itemListLayer* itemList = list();
    EXPECT_EQ(itemList->getParent(), stage);
    EXPECT_EQ(itemList->getLocalZOrder(), 2);
    EXPECT_EQ(itemList->getContentSize(), engine::Size(640.0f, 1136.0f));
    EXPECT_EQ(itemList->getPosition(), engine::Vec2(0.0f, 0.0f));
    // A level other than zero, so that the reset by the restart can be seen.
    itemList->getSlot(2)->setLevel(2);

    stage->gameRestart();
    step(3);
    EXPECT_EQ(itemList->getParent(), nullptr);
    EXPECT_EQ(itemList->slotLevels(), (Levels{0, 0, 0, 0}));
    // With no parent left, something else has to hold a reference, or the raw pointer kept here
    // would dangle.
    EXPECT_GE(itemList->getReferenceCount(), 1u);

    auto* next = stageScene::createScene();
    director()->pushScene(next);
    step();
    EXPECT_EQ(list(), itemList);
    // The first child of the scene is the stage layer, and the list hangs on that layer rather
    // than on the scene.
    EXPECT_EQ(itemList->getParent(), next->getChildren().at(0));
}

}  // namespace
