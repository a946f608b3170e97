// The particle files as the engine reads them, with durations that fit how the game uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "engine/particles/ParticleConfig.h"
#include "engine/services/FileUtils.h"

namespace {

enum class Life {
    Endless,  // stays for as long as its owner (item sparkles, the kept castle fire, the ending)
    Burst,    // ends by itself: auto-removed, or added again and again and never removed
};

struct Emitter {
    const char* file;
    Life life;
    float maxDuration;  // for bursts: the longest the game needs it to emit
};

const Emitter kEmitters[] = {
    {"item_small_particle.plist", Life::Endless, 0},
    {"item_big_particle.plist", Life::Endless, 0},
    {"roof_Particle.plist", Life::Endless, 0},
    {"particle_cut02_catsle_fire1.plist", Life::Endless, 0},
    {"ending_particle.plist", Life::Endless, 0},
    {"move_particle.plist", Life::Burst, 0.1f},   // one per frame of every flight and drag
    {"touch_particle.plist", Life::Burst, 0.2f},  // one per touch
    {"itemList_particle.plist", Life::Burst, 0.5f},
    {"escape_light_ring.plist", Life::Burst, 0.5f},
    {"particle_backimage3_fire.plist", Life::Burst, 2.0f},
    {"Fire.plist", Life::Burst, 1.5f},
    {"particle_cut0_smoke.plist", Life::Burst, 0.6f},  // the take-off has 0.6 s left
    {"particle_cut02_catsle_fire2.plist", Life::Burst, 3.0f},
    {"particle_cut04_fire_1.plist", Life::Burst, 3.0f},
    {"particle_cut04_fire_2.plist", Life::Burst, 3.0f},
    {"fire_background_texture.plist", Life::Burst, 4.0f},
    {"particle_cut11_smoke.plist", Life::Burst, 4.0f},
    {"particle_cut6_cut13_fire.plist", Life::Burst, 2.5f},
    {"cut9_cut10_particle_water.plist", Life::Burst, 1.5f},
    {"particle_cut10_water.plist", Life::Burst, 1.0f},
    {"particle_cut11_sparks.plist", Life::Burst, 3.0f},
};
static_assert(std::size(kEmitters) == 21, "every particle file the game names");

void PrintTo(const Emitter& value, std::ostream* os) { *os << value.file; }

}  // namespace

class ParticleFile : public ::testing::TestWithParam<Emitter> {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_RESOURCES_DIR);
        engine::FileUtils::getInstance()->setSearchPaths({"particle"});
    }
};

TEST_P(ParticleFile, LoadsWithItsTextureAndADurationThatFitsItsUse) {
    const Emitter& emitter = GetParam();
    auto* files = engine::FileUtils::getInstance();
    engine::ValueMap map = files->getValueMapFromFile(emitter.file);
    ASSERT_FALSE(map.empty()) << emitter.file << " is missing or not a property list";

    engine::ParticleConfig config;
    std::string error;
    ASSERT_TRUE(engine::ParticleConfig::fromValueMap(map, config, error)) << error;
    ASSERT_FALSE(config.textureFileName.empty());
    EXPECT_FALSE(
        files->fullPathFromRelativeFile(config.textureFileName, files->fullPathForFilename(emitter.file)).empty())
        << config.textureFileName;

    if (emitter.life == Life::Endless) {
        EXPECT_EQ(config.duration, engine::ParticleConfig::DURATION_INFINITY);
    } else {
        EXPECT_GT(config.duration, 0.0f);
        EXPECT_LE(config.duration, emitter.maxDuration);
    }
}

TEST(ParticleFile, TrailAddedEveryFrameStaysTiny) {
    engine::FileUtils::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_RESOURCES_DIR);
    engine::ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile("particle/move_particle.plist");
    engine::ParticleConfig config;
    std::string error;
    ASSERT_TRUE(engine::ParticleConfig::fromValueMap(map, config, error)) << error;
    EXPECT_LE(config.totalParticles, 8);
    EXPECT_LE(config.life + config.lifeVariance, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Built, ParticleFile, ::testing::ValuesIn(kEmitters),
                         [](const auto& info) { return std::filesystem::path(info.param.file).stem().string(); });
