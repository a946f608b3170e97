// The same script on the same content gives the same run, bit for bit.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

using namespace scenario;

TEST(DeterminismScenario, ASecondRunHasTheSameDumpAndFrames) {
    const std::string script =
        toStage() +
        "+3 shot c.png\n"
        "+2 drag 1 600 500 100 520 0.5\n"
        "+2 tap 320 300\n"
        "+1 down 2 200 700\n"
        "+0.2 move 2 260 640\n"
        "+0.2 up 2 300 600\n"
        "+0.6 shot shots/a.png\n"
        "+11 shot shots/b.png\n";
    std::string dumps[2];
    std::string frames[2][2];
    for (int i = 0; i < 2; ++i) {
        ScenarioRun run;
        ASSERT_EQ(run.play(script, {"--dump", run.path("end.json")}), 0)
            << run.errors();
        dumps[i] = run.text("end.json");
        frames[i][0] = run.text("shots/a.png") + run.text("c.png");
        frames[i][1] = run.text("shots/b.png");
    }
    ASSERT_FALSE(dumps[0].empty());
    ASSERT_FALSE(frames[0][1].empty());
    EXPECT_TRUE(dumps[0] == dumps[1]) << "the dumps differ";
    EXPECT_TRUE(frames[0][0] == frames[1][0]) << "the frames at 3 s or 9 s differ";
    EXPECT_TRUE(frames[0][1] == frames[1][1]) << "the frames at 20 s differ";
}
