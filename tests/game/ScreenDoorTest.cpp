/*
 * Checks the door through which screens are opened, first with no openers installed and then with
 * one. Openers are installed for the whole program, so each test installs its own set before it
 * uses the door, and the results are read from stderr and the director's scene stack.
 */
#include "StageFixture.h"

#include "app/screenDoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// Each way through the door, asked of a door whose shell installed no opener.
struct unopenedScreen {
    // Text that the logged line must contain. Leaving the rescue leads back to the stage, so that
    // row expects the same name as opening the stage.
    const char* name;
    std::function<void()> open;
};

const unopenedScreen kUnopened[] = {
    {"stage select", [] { screenDoor::openStageSelect(); }},
    {"stage", [] { screenDoor::openStage(); }},
    {"rescue", [] { screenDoor::openRescue(4); }},
    {"failure log", [] { screenDoor::openLog(); }},
    {"failure detail", [] { screenDoor::openLogDetail(3); }},
    {"stage", [] { screenDoor::leaveRescue(); }},
};

}  // namespace

class ScreenDoorTest : public StageFixture {};

TEST_F(ScreenDoorTest, MissingOpenerLogsOneLineAndStaysOnTheScreen) {
    // An empty set replaces whatever was installed before, so no opener is left to answer.
    screenDoor::install({});
    auto* only = engine::Scene::create();
    director()->runWithScene(only);
    step();
    for (const auto& screen : kUnopened) {
        SCOPED_TRACE(screen.name);
        ::testing::internal::CaptureStderr();
        screen.open();
        // Gives a wrongly pushed scene time to become the running one, so that the checks below
        // would notice it.
        step(2);
        const std::string logged = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(screen.name), std::string::npos) << logged;
        EXPECT_EQ(director()->getRunningScene(), only);
        EXPECT_EQ(director()->getSceneStack().size(), 1u);
    }
    EXPECT_TRUE(screenDoor::stagePictures().empty());
}

TEST_F(ScreenDoorTest, InstalledOpenerBuildsTheScreenAboveTheCurrentOne) {
    int asked = -1;
    engine::Scene* built = nullptr;
    screenDoor::openers screens;
    screens.logDetail = [&](int patternNo) {
        asked = patternNo;
        // Keeps the scene for the comparison below and hands it to the door in one go.
        return built = engine::Scene::create();
    };
    screenDoor::install(screens);
    director()->runWithScene(engine::Scene::create());
    step();
    screenDoor::openLogDetail(7);
    step(2);
    EXPECT_EQ(asked, 7);
    EXPECT_EQ(director()->getRunningScene(), built);
    // Two scenes show that the new one was pushed on top, so the first is still there to return
    // to.
    EXPECT_EQ(director()->getSceneStack().size(), 2u);
}
