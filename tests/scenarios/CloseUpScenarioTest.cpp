// The stove, the banquet table, the roof, the slot box and the drum, each opened by touching its
// corner of the scrolled room and solved with a player's touches alone.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace scenario;

namespace {

constexpr int kFryingTag = 53;
constexpr int kBanquetTag = 56;
constexpr int kRoofTag = 57;
constexpr int kDrumCornerTag = 59;
constexpr int kRoofAircraftTag = 62;

// A returning player: the tutorial is done, so the roof's arrow and the table respond; for
// hard mode the normal mode has been cleared too.
void seedReturningPlayer(ScenarioRun& run, bool hardMode = false) {
    run.seedTutorialDone();
    if (hardMode) run.seedNormalModeCleared();
}

// The start overlay is gone by then.
std::string toPlayingStage(bool hardMode = false) { return toStage(hardMode) + "+3.5 dump start.json\n"; }

// Drags the room sideways by `dx` (positive: the finger moves right, the room shows more
// of its left) in slow steps that end still, so the room does not coast on.
std::string scrollRoom(float dx, float y = 800.0f) {
    const float startX = dx > 0 ? 60.0f : 580.0f;
    std::ostringstream script;
    script << "+0.1 down 0 " << startX << " " << y << "\n";
    for (int i = 1; i <= 4; ++i) script << "+0.05 move 0 " << startX + dx * i / 4.0f << " " << y << "\n";
    script << "+0.05 move 0 " << startX + dx << " " << y << "\n";
    script << "+0.1 up 0 " << startX + dx << " " << y << "\n";
    return script.str();
}

std::vector<int> numbers(const picojson::value& array) {
    std::vector<int> result;
    for (const auto& value : array.get<picojson::array>()) result.push_back(static_cast<int>(value.get<double>()));
    return result;
}

std::vector<int> takenItems(const picojson::value& dump) { return numbers(member(member(dump, "items"), "taken")); }

const picojson::value* nodeOfClass(const picojson::value& dump, const std::string& className) {
    const auto found = findNodes(member(dump, "tree"), [&className](const picojson::value& node) {
        return member(node, "class").to_str() == className;
    });
    return found.empty() ? nullptr : found.front();
}

// The scroll view's container: where the room is scrolled to.
double roomOffsetX(const picojson::value& dump) {
    const auto* view = nodeOfClass(dump, "ui::ScrollView");
    return view ? number(member(*view, "children").get<picojson::array>().front(), "x") : 0.0;
}

bool closeUpLock(const picojson::value& dump) { return member(member(dump, "appCommon"), "closeUpLock").get<bool>(); }

}  // namespace

TEST(CloseUpScenario, TheEggFriedForSixteenAndAHalfSecondsIsTakenAndLeavesTheRoomsPan) {
    ScenarioRun run;
    seedReturningPlayer(run);
    const std::string script = toPlayingStage() + scrollRoom(-200.0f) +
                               "+0.5 dump scrolled.json\n"
                               "+0.1 tap 200 450\n"                 // hot spot 4: the stove
                               "+0.5 drag 0 180 460 340 600 0.5\n"  // the egg into the pan
                               "+1 dump frying.json\n"
                               "+15.8 tap 350 453\n"  // the fried egg, some 16.5 s on
                               "+1 dump taken.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    EXPECT_EQ(roomOffsetX(run.json("scrolled.json")), -1480.0);
    const auto frying = run.json("frying.json");
    const auto* stove = nodeOfClass(frying, "event4Layer");
    ASSERT_NE(stove, nullptr);
    EXPECT_EQ(number(*stove, "tag"), kFryingTag);
    // Over the part of the room the screen shows.
    EXPECT_EQ(number(*stove, "x"), 1480.0);
    const auto* corner = nodeOfClass(frying, "eventDrumLayer");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(number(*corner, "tag"), kDrumCornerTag);
    const auto* roomEgg = childWithTag(*corner, 0);
    ASSERT_NE(roomEgg, nullptr);
    EXPECT_EQ(member(*roomEgg, "image").to_str(), "closeup4_fried_egg@2x.png");
    const auto& fryingState = member(member(frying, "room"), "frying");
    EXPECT_EQ(number(fryingState, "eggState"), 2);
    EXPECT_GT(number(fryingState, "secondsFried"), 0.5);
    EXPECT_LT(number(fryingState, "secondsFried"), 1.5);

    const auto taken = run.json("taken.json");
    EXPECT_EQ(takenItems(taken), (std::vector<int>{4}));
    EXPECT_EQ(numbers(member(member(taken, "items"), "levels")), (std::vector<int>{0, 0, 1, 0}));
    const auto& takenState = member(member(taken, "room"), "frying");
    EXPECT_EQ(number(takenState, "eggState"), 3);
    EXPECT_GE(number(takenState, "secondsFried"), 16.0);
    EXPECT_LE(number(takenState, "secondsFried"), 17.0);
    const auto* cornerAfter = nodeOfClass(taken, "eventDrumLayer");
    ASSERT_NE(cornerAfter, nullptr);
    EXPECT_EQ(childWithTag(*cornerAfter, 0), nullptr);
}

TEST(CloseUpScenario, ThreeFingersOnTheBanquetCrackTheLobsterAndTheTrumpetIsTaken) {
    ScenarioRun run;
    seedReturningPlayer(run);
    // From the third screen to the table: the room moves 680 points to the right.
    const std::string script = toPlayingStage() + scrollRoom(340.0f) + scrollRoom(340.0f) +
                               "+0.5 dump scrolled.json\n"
                               "+0.1 down 1 110 488\n"  // chicken
                               "+0.1 down 2 210 618\n"  // meat
                               "+0.1 down 3 300 468\n"  // ham
                               "+0.2 dump held.json\n"
                               "+0.1 shot held.png\n"
                               "+0.1 up 3 300 468\n"
                               "+0.0 up 2 210 618\n"
                               "+0.0 up 1 110 488\n"
                               "+0.3 tap 440 658\n"  // the trumpet
                               "+1 dump taken.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    EXPECT_EQ(roomOffsetX(run.json("scrolled.json")), -600.0);
    const auto held = run.json("held.json");
    const auto* table = nodeOfClass(held, "event6Layer");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(number(*table, "tag"), kBanquetTag);
    EXPECT_EQ(member(*childWithTag(*table, 5), "image").to_str(), "lobster_break@2x.png");
    ASSERT_NE(childWithTag(*table, 4), nullptr);
    // Each dish is lifted 30 points off its place.
    const double lifted[] = {518.0, 648.0, 498.0};
    for (int dish : {1, 2, 3}) EXPECT_EQ(number(*childWithTag(*table, dish), "y"), lifted[dish - 1]) << dish;

    const auto taken = run.json("taken.json");
    EXPECT_EQ(takenItems(taken), (std::vector<int>{6}));
    const auto* tableAfter = nodeOfClass(taken, "event6Layer");
    ASSERT_NE(tableAfter, nullptr);
    EXPECT_EQ(childWithTag(*tableAfter, 4), nullptr);
}

TEST(CloseUpScenario, TheBeltOnTheRoofSpringsTheTrapAndTheOpenRoofLeadsBackDown) {
    ScenarioRun run;
    seedReturningPlayer(run);
    const std::string script = toPlayingStage() + scrollRoom(-200.0f) +
                               "+0.5 tap 214 981\n"  // hot spot 7: the arrow up to the roof
                               "+0.5 dump open.json\n"
                               "+0.1 tap 195 600\n"                 // the cage: the pigeon flies off
                               "+1 tap 195 500\n"                   // the open cage
                               "+0.5 tap 320 418\n"                 // the belt
                               "+0.3 drag 0 320 900 320 600 0.2\n"  // out of the cage again
                               "+1 dump trap.json\n"
                               "+0.1 tap 210 145\n"  // the closed roof does nothing yet
                               "+20 dump over.json\n"
                               "+0.1 tap 210 145\n"  // the open roof: back down
                               "+0.5 dump down.json\n"
                               "+0.1 tap 200 450\n"  // the room answers again: the stove
                               "+0.5 dump room.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto open = run.json("open.json");
    const auto* roof = nodeOfClass(open, "event7Layer");
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(number(*roof, "tag"), kRoofTag);
    EXPECT_EQ(number(*roof, "x"), 1480.0);
    EXPECT_TRUE(closeUpLock(open));

    const auto trap = run.json("trap.json");
    EXPECT_EQ(takenItems(trap), (std::vector<int>{7}));
    EXPECT_EQ(nodeOfClass(trap, "event7SubLayer"), nullptr);
    EXPECT_FALSE(member(member(trap, "room"), "touchEnabled").get<bool>());
    const double counter = number(member(trap, "room"), "trapCounter");
    EXPECT_GT(counter, 17.0);
    EXPECT_LT(counter, 19.0);
    ASSERT_NE(nodeOfClass(trap, "event7Layer"), nullptr);
    const auto over = run.json("over.json");
    ASSERT_NE(nodeOfClass(over, "event7Layer"), nullptr);
    EXPECT_TRUE(member(member(over, "room"), "trapCounter").is<picojson::null>());

    const auto down = run.json("down.json");
    EXPECT_EQ(nodeOfClass(down, "event7Layer"), nullptr);
    EXPECT_FALSE(closeUpLock(down));
    EXPECT_TRUE(member(member(down, "room"), "touchEnabled").get<bool>());
    const auto room = run.json("room.json");
    EXPECT_NE(nodeOfClass(room, "event4Layer"), nullptr);
}

TEST(CloseUpScenario, TwoFingersSwipedRightOnTheRoofTakeTheShortcutAndBreakTheJar) {
    ScenarioRun run;
    seedReturningPlayer(run);
    std::ostringstream swipe;
    swipe << "+0.5 down 1 150 800\n+0.0 down 2 150 650\n";
    for (int i = 1; i <= 6; ++i) {
        swipe << "+0.05 move 1 " << 150 + 30 * i << " 800\n+0.0 move 2 " << 150 + 30 * i << " 650\n";
    }
    swipe << "+0.05 up 1 330 800\n+0.0 up 2 330 650\n";
    const std::string script = toPlayingStage() + scrollRoom(-200.0f) + "+0.5 tap 214 981\n" + swipe.str() +
                               "+0.6 dump shortcut.json\n"
                               "+0.1 tap 320 568\n"  // the way out
                               "+0.5 dump left.json\n"
                               "+0.1 shot left.png\n"
                               "+0.1 tap 326 240\n"  // the aircraft fallen out of the broken jar
                               "+1 dump taken.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto shortcut = run.json("shortcut.json");
    const auto* roof = nodeOfClass(shortcut, "event7Layer");
    ASSERT_NE(roof, nullptr);
    ASSERT_NE(childWithTag(*roof, 2), nullptr);  // the shortcut's touch area

    const auto left = run.json("left.json");
    EXPECT_EQ(nodeOfClass(left, "event7Layer"), nullptr);
    EXPECT_FALSE(closeUpLock(left));
    EXPECT_EQ(roomOffsetX(left), -584.0);
    const auto* map = nodeOfClass(left, "itemMapLayer");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(childWithTag(*map, kRoofAircraftTag), nullptr);

    const auto taken = run.json("taken.json");
    EXPECT_EQ(takenItems(taken), (std::vector<int>{12}));
}

TEST(CloseUpScenario, TheSlotBoxStoppedOnNineAndTheDialsAtFiveAndEightGiveTheAircraftAndTheHoney) {
    ScenarioRun run;
    seedReturningPlayer(run, true);
    std::ostringstream dials;
    for (int i = 0; i < 4; ++i) dials << "+0.1 tap 155 572\n";  // the left dial, 1 to 5
    for (int i = 0; i < 9; ++i) dials << "+0.1 tap 220 572\n";  // the right dial, 9 to 8
    const std::string script = toPlayingStage(true) + scrollRoom(200.0f) +
                               "+0.5 tap 220 881\n"  // hot spot 5: the shelf with the box and the pot
                               "+1.9 tap 225 683\n"  // STOP while the reel shows 9
                               "+0.5 tap 200 658\n"  // the aircraft
                               + dials.str() +
                               "+0.3 dump code.json\n"
                               "+0.1 tap 500 568\n"  // the opened honey pot
                               "+1 dump taken.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto code = run.json("code.json");
    EXPECT_EQ(takenItems(code), (std::vector<int>{5}));
    const auto* box = nodeOfClass(code, "event5Layer");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(number(*box, "tag"), 55);
    EXPECT_EQ(member(*childWithTag(*box, 4), "image").to_str(), "closeup5_honeypot_lid_open@2x.png");

    const auto taken = run.json("taken.json");
    EXPECT_EQ(takenItems(taken), (std::vector<int>{5, 11}));
    // The room's own shelf shows the box and the pot opened.
    const auto* map = nodeOfClass(taken, "itemMapLayer");
    ASSERT_NE(map, nullptr);
    const auto* shelf = childWithTag(*map, 5);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(member(*childWithTag(*shelf, 2), "image").to_str(), "slotbox_open@2x.png");
    EXPECT_EQ(member(*childWithTag(*shelf, 1), "image").to_str(), "honeypot_open@2x.png");
}

TEST(CloseUpScenario, AShakenDrumLetsTheBreadOutIntoTheRoom) {
    ScenarioRun run;
    seedReturningPlayer(run, true);
    const std::string script = toPlayingStage(true) + scrollRoom(-200.0f) +
                               "+0.5 tap 200 180\n"  // hot spot 8: the drum below the stove
                               "+0.5 dump open.json\n"
                               "+0.1 accel 0 0 -1\n"  // lying still: the baseline
                               "+0.2 accel 0 0.3 -0.95\n"
                               "+1.6 dump out.json\n";
    ASSERT_EQ(run.play(script), 0) << run.errors();

    const auto open = run.json("open.json");
    const auto* drum = nodeOfClass(open, "event8Layer");
    ASSERT_NE(drum, nullptr);
    EXPECT_EQ(number(*drum, "tag"), 58);

    const auto out = run.json("out.json");
    EXPECT_EQ(nodeOfClass(out, "event8Layer"), nullptr);
    EXPECT_TRUE(member(member(out, "room"), "breadSteaming").get<bool>());
    const auto* map = nodeOfClass(out, "itemMapLayer");
    ASSERT_NE(map, nullptr);
    const auto* bread = childWithTag(*map, 63);
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(member(*bread, "image").to_str(), "Bread@2x.png");
    const auto* corner = nodeOfClass(out, "eventDrumLayer");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(childWithTag(*corner, 2), nullptr);
    EXPECT_EQ(member(*childWithTag(*corner, 3), "image").to_str(), "drum_open@2x.png");
}
