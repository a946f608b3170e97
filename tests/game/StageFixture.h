#pragma once

#include "app/AppCommon.h"
#include "shell/AppDelegate.h"
#include "stage/stageScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/InputQueue.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

// A headless stage on the generated content: a fresh store, the launch-time search paths
// and atlases, and a Director stepped by hand at 60 frames per second.
class StageFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        engine::Director::reset();
        // Textures, fonts and the silent audio backend of the headless platform.
        platform_ = std::make_unique<platform::HeadlessPlatform>();
        ASSERT_TRUE(platform_->isReady());
        // Test cases of several suites run as parallel processes: the process id keeps
        // their stores apart even where two suites share a test name.
        storePath_ = std::filesystem::temp_directory_path() /
                     ("tavrel_game_" + std::to_string(::getpid()) + "_" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".sqlite");
        std::filesystem::remove(storePath_);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoragePath(storePath_.string());
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(TAVREL_RESOURCES_DIR);
        files->setSearchPaths(AppDelegate::resourceSearchPaths());
        for (const auto& atlas : AppDelegate::spriteAtlases()) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
        }
        AppDelegate::installScreenOpeners();
        AppCommon::shareAppCommon()->resetRunState();
        audio()->stopBackgroundMusic(true);
        audio()->setBackgroundMusicVolume(1.0f);
        audio()->clearEffectHistory();
    }

    void TearDown() override {
        engine::Director::reset();
        platform_.reset();
        engine::UserDefault::destroyInstance();
        std::filesystem::remove(storePath_);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static AppCommon* app() { return AppCommon::shareAppCommon(); }

    // A stage pushed over a plain scene, as the stage select does.
    stageScene* startStage(bool tutorialDone = true) {
        app()->setCheckedTutorial(tutorialDone);
        director()->runWithScene(engine::Scene::create());
        step();
        auto* scene = stageScene::createScene();
        director()->pushScene(scene);
        step();
        return dynamic_cast<stageScene*>(scene->getChildren().at(0));
    }

    // A stage whose start overlay has just ended, so the countdown runs from the next frame.
    stageScene* countingStage(bool tutorialDone = true) {
        stageScene* stage = startStage(tutorialDone);
        stage->finishEscapeStartAnimation();
        return stage;
    }

    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
    }
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Steps until `done` holds, for at most `seconds` of game time; false if it never did, so
    // a test that waits for a scene or the time-up fails quickly instead of looping for ever.
    template <typename Condition>
    static bool stepUntil(Condition done, float seconds = 60.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            step();
        }
        return done();
    }

    static void tap(const engine::Vec2& point) {
        director()->getInputQueue()->pushTouchBegan(1, point);
        step();
        director()->getInputQueue()->pushTouchEnded(1, point);
        step();
    }

    std::filesystem::path storePath_;
    std::unique_ptr<platform::HeadlessPlatform> platform_;

public:
    static int effectCount(const std::string& file) {
        int n = 0;
        for (const auto& played : audio()->getEffectHistory()) n += played == file;
        return n;
    }
    static engine::Node* headerChild(stageScene* stage, int tag) {
        auto* header = stage->getChildByTag(stageScene::kHeaderTag);
        return header ? header->getChildByTag(tag) : nullptr;
    }
};
