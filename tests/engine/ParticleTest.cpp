/*
 * Drives particle emitters through a real scene, scheduler and draw walk, and checks what they
 * emit, where particles end up and which quads come out. The fixture adds emitters to the scene it
 * inherits, tests advance time with fixed-length frames, and then either read the particle list
 * directly or walk the scene into a recording renderer. Configs are built in code for the motion
 * and counting tests, and read from plist files for the loading tests. The parsed-file cache and
 * the random generator are shared by the whole process, so the cache is purged around tests and
 * the generator is seeded where the outcome depends on it.
 */
#include "UiTestFixture.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::ParticleConfig;
using engine::ParticlePositionType;
using engine::ParticleSystemQuad;
using engine::Vec2;

// Keeps the quads a draw walk submits.
class QuadRecorder : public engine::Renderer {
public:
    std::vector<engine::QuadCommand> quads;

    // Vertices 0 and 3 are opposite corners, so their midpoint is the centre even when the quad is
    // turned. An index past the recorded quads throws from at() instead of reading stray memory.
    Vec2 centre(std::size_t i) const {
        const auto& v = quads.at(i).vertices;
        return (v[0].position + v[3].position) * 0.5f;
    }
    // Measures the edge from vertex 0 to vertex 1 as a distance, so scaling shows in the result
    // but turning the quad does not.
    float width(std::size_t i) const {
        return quads.at(i).vertices[0].position.distance(quads.at(i).vertices[1].position);
    }

    void addQuad(const engine::QuadCommand& quad) override { quads.push_back(quad); }
    // The remaining overrides do nothing, so clipping and masks never remove a quad from the
    // record.
    void addTriangles(const engine::TrianglesCommand&) override {}
    void beginStencil(float, bool) override {}
    void stencilDone() override {}
    void endStencil() override {}
    void pushScissor(const engine::Rect&) override {}
    void popScissor() override {}
    void beginSectorMask(const Vec2&, float, float) override {}
    void endSectorMask() override {}
};

// Particles that stand still where they are born and live `life` seconds; `rate` a second.
ParticleConfig stillConfig(float rate, float life, int total = 1000) {
    // Fields not set here keep the defaults of ParticleConfig, and standing still depends on those
    // defaults giving no speed. Tests that need motion set it on top of this config.
    ParticleConfig c;
    c.totalParticles = total;
    c.emissionRate = rate;
    c.life = life;
    c.startSize = 10.0f;
    c.endSize = ParticleConfig::START_SIZE_EQUAL_TO_END_SIZE;
    return c;
}

class ParticleTest : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        // Purged before and after, so a file parsed or reported by one test cannot change the
        // decode counts or log lines seen by another.
        ParticleSystemQuad::purgeCache();
        engine::FileUtils::getInstance()->setSearchPaths({"particles"});
    }
    void TearDown() override {
        ParticleSystemQuad::purgeCache();
        UiTestFixture::TearDown();
    }

    // A null parent means the scene itself. The returned pointer carries no reference of its own:
    // a test that uses the emitter after removing it must retain it first.
    ParticleSystemQuad* addEmitter(const ParticleConfig& config, engine::Node* parent = nullptr) {
        ParticleSystemQuad* emitter = ParticleSystemQuad::createWithConfig(config);
        (parent ? parent : scene)->addChild(emitter);
        return emitter;
    }

    // Starting from the identity transform makes the recorded positions scene coordinates. Drawing
    // does not advance time, so it can follow a move directly and show the same particles in their
    // new place.
    QuadRecorder drawScene() {
        QuadRecorder recorder;
        scene->visit(&recorder, engine::AffineTransform::IDENTITY);
        return recorder;
    }
};

// Exact binary steps (1/4 s at 8 a second) keep the counts free of rounding.
TEST_F(ParticleTest, EmissionFollowsRateDurationCapAndTimeScale) {
    struct Case {
        const char* what;
        float timeScale;
        float duration;
        int total;
        std::size_t expected;
        bool activeAfter;
    };
    // At 8 a second a quarter-second frame emits 2 particles, so four frames give 8. A time scale
    // of 3 makes that 6 a frame and 24 in all, and a duration of 0.5 s ends after two frames with
    // 4. Reaching the cap of 3 does not end emission, hence the emitter is still active.
    const Case cases[] = {
        {"forever, one second", 1.0f, ParticleConfig::DURATION_INFINITY, 1000, 8, true},
        {"three times faster", 3.0f, ParticleConfig::DURATION_INFINITY, 1000, 24, true},
        {"half a second of emission", 1.0f, 0.5f, 1000, 4, false},
        {"capped by the total", 1.0f, ParticleConfig::DURATION_INFINITY, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row because the scheduler outlives the row; otherwise the factor of 3
        // would carry over into the rows after it.
        director()->getScheduler()->setTimeScale(c.timeScale);
        // A life of 100 s outlasts the run, so no particle dies and the live count equals the
        // number emitted.
        ParticleConfig config = stillConfig(8.0f, 100.0f, c.total);
        config.duration = c.duration;
        ParticleSystemQuad* emitter = addEmitter(config);
        frames(4, 0.25f);
        EXPECT_EQ(emitter->getParticleCount(), c.expected);
        EXPECT_EQ(emitter->isActive(), c.activeAfter);
        emitter->removeFromParent();
    }
}

// One particle, born on the first quarter second and watched for a whole second.
TEST_F(ParticleTest, GravityAndRadiusModesMoveParticles) {
    struct Case {
        const char* what;
        void (*configure)(ParticleConfig&);
        Vec2 expected;  // relative to the emitter after one second
    };
    // The particle already moves in the frame that creates it: four steps of 0.25 s at speed 50
    // give the full 50. In radius mode an angle of 0 lies on the negative x side, so a particle at
    // radius 50 starts at (-50, 0) and a quarter turn takes it to (0, -50).
    const Case cases[] = {
        {"gravity mode: speed along the angle",
         [](ParticleConfig& c) {
             c.angle = 90.0f;
             c.gravityMode.speed = 50.0f;
         },
         Vec2(0, 50)},
        {"radius mode: a quarter turn at a constant radius",
         [](ParticleConfig& c) {
             c.mode = engine::ParticleEmitterMode::RADIUS;
             c.radiusMode.startRadius = c.radiusMode.endRadius = 50.0f;
             c.radiusMode.rotatePerSecond = 90.0f;
         },
         Vec2(0, -50)},
        {"radius mode: the radius shrinks towards the end radius",
         [](ParticleConfig& c) {
             c.mode = engine::ParticleEmitterMode::RADIUS;
             // Shortened from 100 s because the radius runs from start to end over the life: after
             // 1 of 2 seconds it is halfway from 50 to 0, which is 25.
             c.life = 2.0f;
             c.radiusMode.startRadius = 50.0f;
             c.radiusMode.endRadius = 0.0f;
         },
         Vec2(-25, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A rate of 4 gives exactly one birth in the first quarter second, and the cap of 1
        // prevents a second one, so index 0 is the particle watched throughout.
        ParticleConfig config = stillConfig(4.0f, 100.0f, 1);
        c.configure(config);
        ParticleSystemQuad* emitter = addEmitter(config);
        frames(4, 0.25f);
        ASSERT_EQ(emitter->getParticleCount(), 1u);
        const Vec2 pos = emitter->getParticles()[0].pos;
        EXPECT_TRUE(pos.equals(c.expected, 1e-3f)) << pos.x << "," << pos.y;
        emitter->removeFromParent();
    }
}

// Both emitters give 2 particles in each of their first two frames and then stop. With a life of 1
// s the later pair outlives the fourth frame but not the sixth, which separates the end of
// emission from the end of the system.
TEST_F(ParticleTest, FinishedEmitterIsRemovedOrLeftIdle) {
    ParticleSystemQuad* kept = addEmitter(stillConfig(8.0f, 1.0f));
    ParticleSystemQuad* removed = addEmitter(stillConfig(8.0f, 1.0f));
    kept->setDuration(0.5f);
    removed->setDuration(0.5f);
    removed->setAutoRemoveOnFinish(true);

    frames(4, 0.25f);  // emission over, the last particles still alive
    EXPECT_EQ(removed->getParent(), scene);
    EXPECT_GT(kept->getParticleCount(), 0u);

    frames(2, 0.25f);
    // The child count is checked instead of the removed emitter, since nothing in the test holds a
    // reference to it and its pointer may no longer be valid.
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the auto-removed emitter is gone";
    EXPECT_EQ(kept->getParent(), scene);
    EXPECT_TRUE(kept->isFinished());
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(kept)) << "an idle emitter costs no update";
    EXPECT_TRUE(drawScene().quads.empty());

    // The emitter was just shown to have no scheduled update, so new particles after this call
    // prove that a reset also schedules it again. One frame at 8 a second gives 2.
    kept->resetSystem();
    frames(1, 0.25f);
    EXPECT_EQ(kept->getParticleCount(), 2u) << "a reset emitter runs again";
}

TEST_F(ParticleTest, StoppedEmitterStopsWithCleanup) {
    ParticleSystemQuad* emitter = addEmitter(stillConfig(8.0f, 100.0f));
    // Keeps the emitter alive past its removal, so its particle count can still be read; the
    // release at the end balances it.
    emitter->retain();
    frames(1, 0.25f);
    emitter->removeFromParentAndCleanup(true);
    // Were the emitter still updated, these two frames would raise the count from 2 to 6.
    frames(2, 0.25f);
    EXPECT_EQ(emitter->getParticleCount(), 2u);
    emitter->release();
}

// Free particles stay in the world, relative ones in the parent, grouped ones follow.
TEST_F(ParticleTest, PositionTypeDecidesWhatEmittedParticlesFollow) {
    struct Case {
        ParticlePositionType type;
        bool moveParent;
        Vec2 expected;
    };
    const Case cases[] = {
        {ParticlePositionType::FREE, false, Vec2(100, 100)},     {ParticlePositionType::FREE, true, Vec2(100, 100)},
        {ParticlePositionType::RELATIVE, false, Vec2(100, 100)}, {ParticlePositionType::RELATIVE, true, Vec2(150, 100)},
        {ParticlePositionType::GROUPED, false, Vec2(130, 100)},  {ParticlePositionType::GROUPED, true, Vec2(150, 100)},
    };
    for (const Case& c : cases) {
        // Packs the row into one number for failure messages: the last digit is 1 when the parent
        // was moved and 0 when the emitter was.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.moveParent);
        auto* parent = engine::Node::create();
        scene->addChild(parent);
        ParticleConfig config = stillConfig(4.0f, 100.0f, 1);
        config.positionType = c.type;
        ParticleSystemQuad* emitter = addEmitter(config, parent);
        emitter->setPosition(100, 100);
        // The particle has to be born before the move, otherwise it would start at the new place
        // and the three types would look alike.
        frame(0.25f);
        if (c.moveParent) {
            parent->setPosition(50, 0);
        } else {
            emitter->setPosition(130, 100);
        }
        // No frame runs between the move and this draw, so the draw walk alone must account for
        // the new position.
        QuadRecorder drawn = drawScene();
        ASSERT_EQ(drawn.quads.size(), 1u);
        EXPECT_TRUE(drawn.centre(0).equals(c.expected, 1e-3f)) << drawn.centre(0).x << "," << drawn.centre(0).y;
        // Takes the emitter away along with its parent; a leftover one would add a second quad to
        // the next row's drawing.
        parent->removeFromParent();
    }
}

TEST_F(ParticleTest, QuadsCarryScaleOpacityTextureAndBlend) {
    ParticleSystemQuad* emitter = ParticleSystemQuad::create("sparks.plist");
    scene->addChild(emitter);
    emitter->setScale(2.0f);
    frame(0.25f);
    QuadRecorder drawn = drawScene();
    ASSERT_FALSE(drawn.quads.empty());
    EXPECT_NE(drawn.quads[0].texture, nullptr);
    EXPECT_EQ(drawn.quads[0].blend, engine::BlendFunc::ADDITIVE);
    // The particle keeps its unscaled size, and the node's scale of 2 appears only in the quad
    // that is drawn.
    const float size = emitter->getParticles()[0].size;
    EXPECT_NEAR(drawn.width(0), size * 2.0f, 1e-3f);

    emitter->setOpacity(0);
    // A frame of zero length adds no simulated time, so the particles cannot have vanished by
    // ageing.
    frame(0.0f);
    EXPECT_TRUE(drawScene().quads.empty()) << "opacity 0 hides the particles";
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
    // Seeds before creating the emitter so that all the numbers it draws come from the same point
    // in the sequence. The emitter is removed before the next run, as it would otherwise go on
    // drawing from the shared generator and shift the second result.
    auto run = [this] {
        engine::Random::getInstance().seed(42);
        ParticleSystemQuad* emitter = ParticleSystemQuad::create("sparks.plist");
        scene->addChild(emitter);
        frames(10);
        std::vector<float> state;
        for (const auto& p : emitter->getParticles()) state.insert(state.end(), {p.pos.x, p.pos.y, p.size});
        emitter->removeFromParent();
        return state;
    };
    const auto first = run();
    // Two empty lists would compare equal, so the first run must have produced particles for the
    // comparison to mean anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(ParticleTest, FileGivesSettingsTextureAndIsParsedOnce) {
    ParticleSystemQuad* named = ParticleSystemQuad::create("sparks.plist");
    ASSERT_NE(named->getTexture(), nullptr);
    EXPECT_EQ(named->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(named->getPosition(), Vec2(10, 20)) << "the file's source position";
    EXPECT_EQ(named->getTotalParticles(), 100);
    EXPECT_FLOAT_EQ(named->getEmissionRate(), 50.0f) << "max particles over lifespan";
    EXPECT_EQ(named->getResourceName(), "sparks.plist");

    ParticleSystemQuad* embedded = ParticleSystemQuad::create("embedded.plist");
    ASSERT_NE(embedded->getTexture(), nullptr);
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 4) << "decoded from the gzip base64 data";

    // Counted after the first load of this file, so the 50 further creations must reuse its
    // decoded image to leave the number unchanged.
    const int decodes = backend.decodes;
    for (int i = 0; i < 50; ++i) ParticleSystemQuad::create("embedded.plist");
    EXPECT_EQ(backend.decodes, decodes);
}

TEST_F(ParticleTest, BadFileLogsOnceAndGivesAnInertEmitter) {
    struct Case {
        const char* file;
        bool emits;  // a good file whose texture alone is broken still shows its particles
    };
    const Case cases[] = {
        {"broken.plist", false},
        {"no_particles.plist", false},
        {"missing.plist", false},
        {"bad_texture.plist", true},
        // Embedded images that would inflate without bound are refused before they do.
        {"inflates_past_cap.plist", true},
        {"past_its_header.plist", true},
        {"huge_embedded.plist", true},
        // A GIF declaring 65522x65531: only PNG reaches a decoder, embedded or not.
        {"embedded_gif.plist", true},
        // "../spark.png" exists beside the file's folder, but names outside the content are not read.
        {"outside_its_folder.plist", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStderr();
        ParticleSystemQuad* emitter = ParticleSystemQuad::create(c.file);
        // Created a second time to show that a failure is remembered too: the two calls together
        // may log only one line, and both still return an emitter.
        ParticleSystemQuad* again = ParticleSystemQuad::create(c.file);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        ASSERT_NE(emitter, nullptr);
        ASSERT_NE(again, nullptr);
        scene->addChild(emitter);
        frames(3);
        // An inert emitter accepts being added and updated like any other but never emits, so
        // callers need no special case for a bad file.
        EXPECT_EQ(emitter->getParticleCount() > 0, c.emits);
        if (c.emits) {
            EXPECT_EQ(emitter->getTexture(), nullptr);
        }
        emitter->removeFromParent();
    }
}

TEST_F(ParticleTest, SettingsPastWhatAScreenShowsAreClampedAndNonFiniteOnesRefused) {
    testing::internal::CaptureStderr();
    ParticleSystemQuad* emitter = ParticleSystemQuad::create("too_many.plist");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(emitter->getTotalParticles(), ParticleConfig::MAX_PARTICLES);
    EXPECT_EQ(emitter->getEmissionRate(), ParticleConfig::MAX_EMISSION_RATE);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    scene->addChild(emitter);
    frames(2);
    EXPECT_LE(emitter->getParticleCount(), ParticleConfig::MAX_PARTICLES);

    // 1e300 is finite as a double but far beyond the largest float, about 3.4e38, so it is refused
    // together with infinity and NaN. The other two settings are valid, which leaves the speed as
    // the only thing the error can name.
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan(""), 1e300}) {
        engine::ValueMap map = {{"maxParticles", engine::Value(10)},
                                {"particleLifespan", engine::Value(1.0)},
                                {"speed", engine::Value(bad)}};
        ParticleConfig config;
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromValueMap(map, config, error)) << bad;
        EXPECT_NE(error.find("\"speed\""), std::string::npos) << error;
    }
}

}  // namespace
