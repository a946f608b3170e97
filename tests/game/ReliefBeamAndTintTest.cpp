/*
 * Steps the beam and the tint layer frame by frame and compares their state with exact numbers.
 * The beam grows from a corner, fades while a fire ball flies off, does the same a second time,
 * and then reports to its delegate once. The tint raises its opacity on a timer until it reaches a
 * ceiling.
 */
#include "rescue/ReliefBeamLayer.h"
#include "rescue/ReliefBeamLayerDelegate.h"
#include "rescue/ReliefEffectLayer.h"

#include "RescueFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct AttackCounter : ReliefBeamLayerDelegate {
    int reports = 0;
    void finishFireAttackAnimation() override { ++reports; }
};

class ReliefBeamAndTintTest : public RescueFixture {
protected:
    void SetUp() override {
        RescueFixture::SetUp();
        // The layers need a running scene before show can attach them and before frames reach
        // them.
        director()->runWithScene(engine::Scene::create());
        step();
    }
    static void show(engine::Node* layer) { director()->getRunningScene()->addChild(layer); }

    // The canvas is a child of another type, so the cast picks out the fire balls. Spent ones stay
    // in the list, which is why index 0 is still the first shot after its flight.
    static std::vector<engine::ParticleSystem*> fireBalls(ReliefBeamLayer* beam) {
        std::vector<engine::ParticleSystem*> balls;
        for (auto* child : beam->getChildren()) {
            if (auto* ball = dynamic_cast<engine::ParticleSystem*>(child)) balls.push_back(ball);
        }
        return balls;
    }
};

TEST_F(ReliefBeamAndTintTest, TheBeamGrowsForThirteenFramesThenFadesAndFires) {
    AttackCounter counter;
    auto* beam = ReliefBeamLayer::create();
    beam->setDelegate(&counter);
    show(beam);
    for (int frame = 1; frame <= 13; ++frame) {
        step();
        // Multiples of 30 and 60 are exact in a float, so plain equality is right here. The tip is
        // an offset from the corner.
        ASSERT_EQ(beam->tipY(), -60.0f * static_cast<float>(frame));
        EXPECT_EQ(beam->tipX(), -30.0f * static_cast<float>(frame));
        EXPECT_GT(beam->canvas()->getTriangleCount(), 0u);
        EXPECT_TRUE(fireBalls(beam).empty());
    }
    step();  // the tip is below 400 now: the fade begins and the fire ball leaves its tip
    // The tip stops at 13 x 60 = 780 down and 13 x 30 = 390 left. From the corner at (640, 1136)
    // that is the point (250, 356) used below.
    EXPECT_EQ(beam->tipY(), -780.0f);
    EXPECT_FLOAT_EQ(beam->alpha(), 0.9f);
    ASSERT_EQ(fireBalls(beam).size(), 1u);
    // From the tip (250, 356), already one frame into its 570-point flight.
    EXPECT_EQ(fireBalls(beam)[0]->getPositionY(), 356.0f);
    EXPECT_NEAR(fireBalls(beam)[0]->getPositionX(), 250.0f - 570.0f / 60.0f, 0.01f);
    // One fade step of 0.1 has run; eight more leave about 0.1, still drawn, and the tenth clears
    // the canvas.
    step(8);
    EXPECT_GT(beam->canvas()->getTriangleCount(), 0u);
    step();
    EXPECT_EQ(beam->canvas()->getTriangleCount(), 0u) << "faded out on the tenth step";
    EXPECT_EQ(fireBalls(beam).size(), 1u);
    EXPECT_EQ(beam->shots(), 0);
}

TEST_F(ReliefBeamAndTintTest, TheSecondFireBallEndsTheAttackWithOneReport) {
    AttackCounter counter;
    auto* beam = ReliefBeamLayer::create();
    beam->setDelegate(&counter);
    show(beam);
    step(15);
    stepSeconds(1.0f);  // the first fire ball's flight
    EXPECT_EQ(beam->shots(), 1);
    // The flight ends 570 points left of its start: 250 - 570 = -320.
    EXPECT_EQ(fireBalls(beam)[0]->getPositionX(), -320.0f);
    EXPECT_EQ(counter.reports, 0);
    EXPECT_GT(beam->tipY(), -780.0f) << "the second beam grows again from the corner";
    stepSeconds(1.5f);
    EXPECT_EQ(beam->shots(), 2);
    EXPECT_EQ(fireBalls(beam).size(), 2u);
    EXPECT_EQ(counter.reports, 1);
    // Further time must bring no third shot and no second report.
    stepSeconds(2.0f);
    EXPECT_EQ(counter.reports, 1);
}

TEST_F(ReliefBeamAndTintTest, TheTintFadesInToTwoHundredAndStays) {
    struct Case {
        int from, to;
    };
    // Steps of 20 up to 160, then one jump to 200. A value already above the ceiling, such as 255,
    // comes down to it.
    const Case cases[] = {{0, 20}, {20, 40}, {140, 160}, {160, 200}, {170, 200}, {200, 200}, {255, 200}};
    for (const Case& c : cases) EXPECT_EQ(ReliefEffectLayer::nextOpacity(c.from), c.to) << c.from;

    auto* layer = ReliefEffectLayer::create();
    show(layer);
    auto* tint = dynamic_cast<engine::Sprite*>(layer->getChildByTag(ReliefEffectLayer::kTintTag));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->getResourceName(), "orange_base.png");
    EXPECT_EQ(tint->getBlendFunc(), engine::BlendFunc::ADDITIVE);
    EXPECT_EQ(tint->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(tint->getOpacity(), 0);
    std::vector<int> seen;
    // Eight ticks reach 160 and the ninth jumps to 200; the last three show that the value holds.
    for (int i = 0; i < 12; ++i) {
        stepSeconds(0.1f);
        seen.push_back(tint->getOpacity());
    }
    const std::vector<int> expected = {20, 40, 60, 80, 100, 120, 140, 160, 200, 200, 200, 200};
    EXPECT_EQ(seen, expected);
}

}  // namespace
