/*
 * Checks the registry of a run's hot spots and taken items, and the touch tests of the room's
 * sprites. A run begins by setting the mode and then rebuilding the registry, which picks the hot
 * spots for that mode and forgets what the run before had taken or flagged. The registry and the
 * app object are shared by the process, so the fixture resets the run state for each test. The
 * sprite tests need no scene and question the objects directly.
 */
#include "app/AppCommon.h"
#include "items/itemManager.h"
#include "room/eventItemSprite.h"
#include "room/itemArea.h"
#include "room/itemSprite.h"

#include "shell/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/services/FileUtils.h"
#include "headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the registry's order, which the tests compare along with the numbers.
std::vector<int> areaNumbers() {
    std::vector<int> numbers;
    for (const auto& area : itemManager::shareItemManager()->areas()) numbers.push_back(area.areaNumber);
    return numbers;
}

// Returns null when the current mode has no such area. Use the result before the next startRun,
// which rebuilds the list it points into.
const areaItem* findArea(int number) {
    for (const auto& area : itemManager::shareItemManager()->areas()) {
        if (area.areaNumber == number) return &area;
    }
    return nullptr;
}

// The registry and plain sprites need no store and no atlases: only the images.
class ItemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts from a fresh director, then brings up the platform before the engine's file
        // service is used.
        engine::Director::reset();
        platform_ = std::make_unique<platform::HeadlessPlatform>();
        ASSERT_TRUE(platform_->isReady());
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(TAVREL_RESOURCES_DIR);
        files->setSearchPaths(AppDelegate::resourceSearchPaths());
        app()->resetRunState();
    }
    void TearDown() override {
        // The director is reset while the platform still exists, so what it releases can still
        // reach the platform.
        engine::Director::reset();
        platform_.reset();
    }

    static AppCommon* app() { return AppCommon::shareAppCommon(); }
    static itemManager* registry() { return itemManager::shareItemManager(); }

    // The mode has to be set first: setEventItem reads it to choose the hot spots.
    void startRun(int hardMode) {
        app()->hardMode = hardMode;
        registry()->setEventItem();
    }

    std::unique_ptr<platform::HeadlessPlatform> platform_;
};

TEST_F(ItemManagerTest, EachModeGetsItsHotSpotsInOrder) {
    startRun(0);
    EXPECT_EQ(areaNumbers(), (std::vector<int>{1, 2, 4, 6, 7, 9, 10}));
    startRun(1);
    // The hard mode appends 3, 5 and 8 after the seven normal areas; the list is not sorted by
    // number.
    EXPECT_EQ(areaNumbers(), (std::vector<int>{1, 2, 4, 6, 7, 9, 10, 3, 5, 8}));
}

TEST_F(ItemManagerTest, HotSpotsLieWhereTheRoomExpectsThem) {
    // Hard mode, because area 5 looked up below does not exist in the normal one.
    startRun(1);
    const areaItem* photo = findArea(1);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->rect().origin, engine::Vec2(2202.0f, 886.0f));
    EXPECT_EQ(photo->rect().size, engine::Size(184.0f, 157.0f));
    EXPECT_EQ(photo->picture, "laputa_photo@2x.png");
    EXPECT_TRUE(photo->showPicture);
    const areaItem* stove = findArea(4);
    ASSERT_NE(stove, nullptr);
    EXPECT_EQ(stove->centre(), engine::Vec2(1680.0f, 450.0f));
    EXPECT_FALSE(stove->showPicture);
    // The honey pot and slot box are drawn by the room map itself.
    const areaItem* pots = findArea(5);
    ASSERT_NE(pots, nullptr);
    EXPECT_TRUE(pots->showPicture);
    // showPicture with an empty name is a valid pair, so code that loads pictures has to check the
    // name and not just the flag.
    EXPECT_TRUE(pots->picture.empty());
    for (const auto& area : registry()->areas()) EXPECT_FALSE(area.flag) << area.areaNumber;
}

TEST_F(ItemManagerTest, TakenItemsKeepTheirOrderAndDuplicatesUntilTheNextRun) {
    startRun(0);
    EXPECT_FALSE(registry()->checkGetItem(6));
    registry()->getEventItem(6, kEventGetItemSlot0);
    registry()->getEventItem(2, kEventGetItemSlot1);
    registry()->getEventItem(6, kEventGetItemSlot0);
    // The list records each take: item 6 stands in it twice, on both sides of item 2.
    EXPECT_EQ(registry()->takenItems(), (std::vector<int>{6, 2, 6}));
    EXPECT_TRUE(registry()->checkGetItem(6));
    EXPECT_TRUE(registry()->isContainedItem(2));
    EXPECT_FALSE(registry()->isContainedItem(7));

    // Flagged after the run began, so that the next startRun has something to clear.
    registry()->setItemFlag(7);
    startRun(0);
    EXPECT_TRUE(registry()->takenItems().empty());
    EXPECT_FALSE(registry()->getItemFlag(7));
}

TEST_F(ItemManagerTest, FlagsMarkExistingHotSpotsOnly) {
    startRun(0);
    registry()->setItemFlag(7);
    EXPECT_TRUE(registry()->getItemFlag(7));
    EXPECT_FALSE(registry()->getItemFlag(6));
    // Area 8 exists only in hard mode.
    registry()->setItemFlag(8);
    EXPECT_FALSE(registry()->getItemFlag(8));
    // Setting the flag of an unknown area adds no entry: the normal mode keeps its seven.
    EXPECT_EQ(registry()->areas().size(), 7u);
}

// A 40 x 20 sprite at (100, 50): centred it spans 80..120 x 40..60, from its corner
// 100..140 x 50..70.
TEST_F(ItemManagerTest, HitTestsCountTheEdges) {
    auto* sprite = engine::Sprite::create();
    // The sprite has no image, so the size both hit tests work with is set by hand.
    sprite->setContentSize(engine::Size(40.0f, 20.0f));
    sprite->setPosition(engine::Vec2(100.0f, 50.0f));
    struct Case {
        engine::Vec2 point;
        bool centred;
        bool fromCorner;
    };
    // (120, 60) is the far corner of the centred area and also inside the one measured from the
    // corner, so both accept it. (100, 60.1) is 0.1 above the centred area but well within the
    // other.
    const Case cases[] = {
        {{80.0f, 40.0f}, true, false},  {{120.0f, 60.0f}, true, true},  {{100.0f, 50.0f}, true, true},
        {{120.0f, 70.0f}, false, true}, {{140.0f, 70.0f}, false, true}, {{79.9f, 50.0f}, false, false},
        {{120.1f, 55.0f}, false, true}, {{100.0f, 60.1f}, false, true}, {{140.1f, 60.0f}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(itemSprite(*sprite).isTouchPoint(c.point), c.centred) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(itemArea(*sprite).isTouchPoint(c.point), c.fromCorner) << c.point.x << ", " << c.point.y;
    }
}

// A loose item is touched by its centred rectangle, edges included: the rectangle's own origin
// hits, and half a unit to the left of it misses.
TEST_F(ItemManagerTest, LooseItemsStartUntakeableWithTheirNumberAndCentredHitTest) {
    auto* bread = eventItemSprite::create("door_witch_bread@2x.png", kEventGetItemSlot2, 9);
    ASSERT_NE(bread, nullptr);
    EXPECT_FALSE(bread->isTakeable());
    EXPECT_EQ(bread->getKind(), kEventGetItemSlot2);
    EXPECT_EQ(bread->getItemNumber(), 9);
    bread->setPosition(engine::Vec2(300.0f, 400.0f));
    const engine::Rect rect = bread->getRect();
    // The position is the middle of the picture, so the left edge is 300 minus half the width.
    EXPECT_EQ(rect.origin.x, 300.0f - bread->getContentSize().width / 2.0f);
    EXPECT_TRUE(bread->isTouchPoint(rect.origin));
    EXPECT_FALSE(bread->isTouchPoint(rect.origin - engine::Vec2(0.5f, 0.0f)));

    // A picture that cannot be found gives null, not an empty sprite, so callers have to check the
    // result.
    EXPECT_EQ(eventItemSprite::create("no_such_picture.png", kEventGetItemSlot0, 1), nullptr);
}

}  // namespace
