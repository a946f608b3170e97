// The timed stage's costs on the headless platform with the generated content: building a
// stage, and one frame of its countdown (timer step, label text, gauge and clock hands,
// with and without drawing).

#include "app/AppCommon.h"
#include "shell/AppDelegate.h"
#include "stage/stageScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// The generated content lies beside the build's bin folder.
std::string resourcesDir() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string();
}

std::unique_ptr<platform::HeadlessPlatform> preparePlatform() {
    engine::Director::reset();
    auto headless = std::make_unique<platform::HeadlessPlatform>();
    engine::UserDefault::setStoragePath("");
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(resourcesDir());
    files->setSearchPaths(AppDelegate::resourceSearchPaths());
    for (const auto& atlas : AppDelegate::spriteAtlases()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    }
    AppCommon::shareAppCommon()->setCheckedTutorial(true);
    return headless;
}

void BM_StageCreation(benchmark::State& state) {
    auto headless = preparePlatform();
    for (auto _ : state) {
        engine::Scene* scene = stageScene::createScene();
        benchmark::DoNotOptimize(scene);
        engine::Director::getInstance()->mainLoop(0.0f);  // drains the autorelease pool
    }
    engine::Director::reset();
}
BENCHMARK(BM_StageCreation)->Unit(benchmark::kMicrosecond);

// state.range(0) == 0 leaves drawing out, so only the game's own step and the scene
// graph's update are measured.
void BM_StageCountdownFrame(benchmark::State& state) {
    auto headless = preparePlatform();
    auto* director = engine::Director::getInstance();
    if (state.range(0) == 0) director->setRenderer(nullptr);
    engine::Scene* scene = stageScene::createScene();
    director->runWithScene(scene);
    director->mainLoop(0.0f);
    static_cast<stageScene*>(scene->getChildren().at(0))->finishEscapeStartAnimation();
    auto* app = AppCommon::shareAppCommon();
    for (auto _ : state) {
        // Kept counting: the stage must not reach its time-up inside the measurement.
        if (app->remainingTime < 1.0f) app->remainingTime = 39.0f;
        director->mainLoop(1.0f / 60.0f);
    }
    engine::Director::reset();
}
BENCHMARK(BM_StageCountdownFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
