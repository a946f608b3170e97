/*
 * Turns the pages of a book close-up by touch and checks its page count, the opacity of its text
 * and the goggles that turn up at the end. Taps count up to fifteen: the text is fully dark at
 * fourteen, and the last page brings the goggles, which another tap takes as item 3. Closing the
 * close-up loses the page count, while an item already held keeps the goggles from coming again.
 */
#include "RoomFixture.h"

#include "room/event3Layer.h"

#include "engine/ui/Button.h"

#include <vector>

namespace {

using BookTest = RoomFixture;

const engine::Vec2 kBookCentre(320.0f, 568.0f);
// On the book but beside where the goggles appear.
const engine::Vec2 kBookEdge(150.0f, 568.0f);

TEST(BookText, DarkensByThePageCountToThePowerOfTwoPointOne) {
    // The fraction is cut off, not rounded: 8 to the power of 2.1 is about 78.8 and gives 78. Page
    // 14 comes to about 255.2, which just reaches full opacity.
    const std::vector<int> expected = {1, 4, 10, 18, 29, 43, 59, 78, 100, 125, 153, 184, 218, 255};
    for (int page = 1; page <= 14; ++page) EXPECT_EQ(event3Layer::textOpacityForPage(page), expected[page - 1]) << page;
}

TEST_F(BookTest, FifteenPagesBringTheGogglesWhichATouchTakes) {
    roomStage(true);
    auto* layer = dynamic_cast<event3Layer*>(openCloseUp(3));
    ASSERT_NE(layer, nullptr);
    auto* text = layer->getChildByTag(event3Layer::kTextTag);
    EXPECT_EQ(text->getOpacity(), 1);
    tap(kBookEdge);
    EXPECT_TRUE(layer->getChildByTag(event3Layer::kPageTag)->isVisible());
    stepSeconds(0.1f);
    EXPECT_FALSE(layer->getChildByTag(event3Layer::kPageTag)->isVisible());
    // Starts at 2 because the tap above has already turned the first page.
    for (int page = 2; page <= 14; ++page) tap(kBookEdge);
    EXPECT_EQ(layer->getPageCount(), 14);
    EXPECT_EQ(text->getOpacity(), 255);
    EXPECT_EQ(layer->getChildByTag(event3Layer::kGogglesTag), nullptr);

    tap(kBookEdge);
    EXPECT_EQ(layer->getPageCount(), 15);
    auto* goggles = layer->getChildByTag(event3Layer::kGogglesTag);
    ASSERT_NE(goggles, nullptr);
    EXPECT_EQ(goggles->getPosition(), kBookCentre);
    EXPECT_EQ(goggles->getChildrenCount(), 1u);
    EXPECT_FALSE(layer->getChildByTag<engine::ui::Button*>(event3Layer::kPageButtonTag)->isEnabled());
    // Aimed at the edge, since a tap at the centre would take the goggles. With the button
    // disabled the count stays at 15.
    tap(kBookEdge);
    EXPECT_EQ(layer->getPageCount(), 15);

    tap(kBookCentre);
    EXPECT_EQ(taken(), std::vector<int>{3});
    EXPECT_EQ(layer->getChildByTag(event3Layer::kGogglesTag), nullptr);
}

TEST_F(BookTest, ReopeningStartsAtPageZeroAndHeldGogglesDoNotComeAgain) {
    roomStage(true);
    auto* layer = dynamic_cast<event3Layer*>(openCloseUp(3));
    ASSERT_NE(layer, nullptr);
    for (int page = 1; page <= 14; ++page) tap(kBookEdge);
    // A drag 200 downwards closes the close-up, and the wait lets it leave the map before the
    // check.
    drag(engine::Vec2(600.0f, 900.0f), engine::Vec2(600.0f, 700.0f));
    stepSeconds(0.3f);
    EXPECT_EQ(map_->getChildByTag(itemMapLayer::kEvent3Tag), nullptr);

    // The closed layer is gone from the map, so the old pointer must not be used again and the new
    // layer is fetched.
    layer = dynamic_cast<event3Layer*>(openCloseUp(3));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getPageCount(), 0);
    EXPECT_EQ(layer->getChildByTag(event3Layer::kTextTag)->getOpacity(), 1);
    // Given before page fifteen is reached, as that is the moment the goggles would otherwise
    // appear.
    itemManager::shareItemManager()->getEventItem(3, kEventGetItemSlot0);
    for (int page = 1; page <= 15; ++page) tap(kBookEdge);
    EXPECT_EQ(layer->getPageCount(), 15);
    EXPECT_EQ(layer->getChildByTag(event3Layer::kGogglesTag), nullptr);
}

}  // namespace
