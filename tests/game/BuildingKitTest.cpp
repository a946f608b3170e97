/*
 * Builds pictures, particle systems and frame animations through the kit and inspects the nodes
 * that result. All of them hang under one running scene, so a test that goes through several cases
 * removes its node before the next one. The particle and animation tests let time pass in that
 * scene, since removal and frame changes depend on it.
 */
#include "app/buildingKit.h"

#include "StageFixture.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class BuildingKitTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        director()->runWithScene(engine::Scene::create());
        step();
        // Fetched only after a step, once the director has taken up the scene. The scene owns the
        // nodes added to it, so the tests delete nothing themselves.
        parent_ = director()->getRunningScene();
    }
    engine::Node* parent_ = nullptr;
};

std::string imageOf(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite ? sprite->getResourceName() : "<none>";
}

TEST_F(BuildingKitTest, APictureTakesItsDefinitionAndTheDefaultsForTheRest) {
    // Only name and position are given, so the checks below spell out the defaults: centred
    // anchor, scale 1, no rotation, z-order 0 and no tag. Changing a default would alter every
    // picture that leaves the field out.
    auto* plain = buildingKit::addPicture(parent_, {"stage_loupe.png", {10.0f, 20.0f}});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getParent(), parent_);
    EXPECT_EQ(imageOf(plain), "stage_loupe.png");
    EXPECT_EQ(plain->getPosition(), engine::Vec2(10.0f, 20.0f));
    EXPECT_EQ(plain->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(plain->getScale(), 1.0f);
    EXPECT_EQ(plain->getRotation(), 0.0f);
    EXPECT_EQ(plain->getLocalZOrder(), 0);
    EXPECT_EQ(plain->getTag(), engine::Node::INVALID_TAG);

    // The fields are matched by position: name, place, z-order 7, tag 42, source, anchor, scale
    // 0.5, rotation 30. Each differs from its default, so a field that is dropped or swapped is
    // noticed.
    auto* full = buildingKit::addPicture(
        parent_, {"rescue_bird_1.png", {1.0f, 2.0f}, 7, 42, buildingKit::Source::kFrame, {0.0f, 1.0f}, 0.5f, 30.0f});
    EXPECT_EQ(imageOf(full), "rescue_bird_1.png");
    EXPECT_EQ(full->getLocalZOrder(), 7);
    EXPECT_EQ(parent_->getChildByTag(42), full);
    EXPECT_EQ(full->getAnchorPoint(), engine::Vec2(0.0f, 1.0f));
    EXPECT_EQ(full->getScale(), 0.5f);
    EXPECT_EQ(full->getRotation(), 30.0f);
}

// A gap in the content leaves an empty picture in its place, so the screen still builds.
TEST_F(BuildingKitTest, AMissingPictureIsAnEmptySpriteInItsPlace) {
    for (const auto source : {buildingKit::Source::kFile, buildingKit::Source::kFrame}) {
        auto* missing = buildingKit::addPicture(parent_, {"no_such_picture.png", {5.0f, 6.0f}, 3, 9, source});
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(parent_->getChildByTag(9), missing);
        EXPECT_EQ(missing->getContentSize(), engine::Size(0.0f, 0.0f));
        // The second source uses tag 9 again, and a sprite left over from the first would be found
        // in its place.
        missing->removeFromParent();
    }
}

TEST_F(BuildingKitTest, ABurstGoesOnceSpentWhileLastingParticlesStay) {
    // Both systems use the same particle file, so the different outcome can come only from the
    // function that added them.
    auto* burst = buildingKit::addBurst(parent_, "touch_particle.plist", {0.0f, 0.0f}, 1, 11);
    auto* lasting = buildingKit::addLastingParticles(parent_, "touch_particle.plist", {0.0f, 0.0f}, 1, 12);
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(lasting, nullptr);
    stepSeconds(10.0f);
    // Looked up by tag because the burst may be destroyed by now, which would leave its pointer
    // dangling.
    EXPECT_EQ(parent_->getChildByTag(11), nullptr);
    EXPECT_EQ(parent_->getChildByTag(12), lasting);
}

TEST_F(BuildingKitTest, FramesShowInTurnAndGiveBackThePictureUnlessTold) {
    for (const bool restores : {true, false}) {
        SCOPED_TRACE(restores);
        auto* sprite = buildingKit::addPicture(
            parent_, {"rescue_bird_1.png", {}, 0, buildingKit::kNoTag, buildingKit::Source::kFrame});
        // The sprite starts on bird 1 and the last frame is bird 2, so restoring and not restoring
        // give different pictures. With 0.1 seconds a frame, 0.15 falls in the second frame and
        // 0.45 lies past the end at 0.3.
        sprite->runAction(buildingKit::frameAnimation({"rescue_bird_2.png", "rescue_bird_1.png", "rescue_bird_2.png"},
                                                      0.1f, buildingKit::Source::kFrame, restores));
        stepSeconds(0.15f);
        EXPECT_EQ(imageOf(sprite), "rescue_bird_1.png") << "the second frame";
        stepSeconds(0.3f);
        EXPECT_EQ(imageOf(sprite), restores ? "rescue_bird_1.png" : "rescue_bird_2.png") << "after the end";
        sprite->removeFromParent();
    }
}

}  // namespace
