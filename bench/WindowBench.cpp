// One frame of the stage's countdown in a real window (needs a display: run it under
// xvfb-run where there is none): the renderer the window picks for itself, against SDL's
// OpenGL renderer forced. Frames are not held to 60 a second here, so the time is the
// frame's own work: events, the game's step, drawing and presenting.

#include "AppCommon.h"
#include "AppDelegate.h"
#include "stageScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserDefault.h"
#include "sdl/SdlPlatform.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

std::string resourcesDir() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string();
}

// state.range(0): 0 lets the window choose its renderer, 1 forces SDL's OpenGL renderer.
void BM_WindowStageFrame(benchmark::State& state) {
    if (state.range(0) == 1)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    else
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    engine::Director::reset();
    engine::UserDefault::setStoragePath("");
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resourcesDir() + "/");
    {
        AppDelegate app;
        platform::WindowConfig config;
        config.sound = false;
        config.width = 640;  // the same pixels whatever the screen
        config.height = 1136;
        platform::SdlPlatform window(config);
        if (!window.isReady() || !window.launch(app)) {
            state.SkipWithError("no window (no display?)");
            return;
        }
        AppCommon::shareAppCommon()->setCheckedTutorial(true);
        auto* director = engine::Director::getInstance();
        engine::Scene* scene = stageScene::createScene();
        director->replaceScene(scene);
        window.step();
        static_cast<stageScene*>(scene->getChildren().at(0))->finishEscapeStartAnimation();
        director->setAnimationInterval(0.0);  // no waiting for the next 60th of a second
        for (int i = 0; i < 10; ++i) window.step();
        auto* common = AppCommon::shareAppCommon();
        for (auto _ : state) {
            // Kept counting: the stage must not reach its time-up inside the measurement.
            if (common->remainingTime < 1.0f) common->remainingTime = 39.0f;
            window.step();
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(SDL_GetRenderer(window.getWindow()), &info);
        state.SetLabel(info.name);
    }
    engine::SpriteFrameCache::destroyInstance();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
}
BENCHMARK(BM_WindowStageFrame)->ArgName("opengl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
