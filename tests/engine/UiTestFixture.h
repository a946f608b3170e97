#pragma once
// A running scene on the fake render backend, with helpers that feed touches through the
// input queue and run frames, so widgets are exercised the way the platforms drive them.
// Images come from tests/data/ui (blank PNGs, whose size alone the fake backend reads).

#include "FakeBackends.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/events/InputQueue.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

class UiTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/ui");
        engine::TextureCache::getInstance()->setBackend(&backend);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frame();
    }

    void TearDown() override {
        engine::Director::reset();
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::InputQueue* input() { return director()->getInputQueue(); }

    void frame(float dt = 1.0f / 60.0f) { director()->mainLoop(dt); }
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) frame(dt);
    }

    void press(engine::Vec2 at, int id = 0) {
        input()->pushTouchBegan(id, at);
        frame();
    }
    void move(engine::Vec2 to, int id = 0) {
        input()->pushTouchMoved(id, to);
        frame();
    }
    void lift(engine::Vec2 at, int id = 0) {
        input()->pushTouchEnded(id, at);
        frame();
    }
    void tap(engine::Vec2 at, int id = 0) {
        press(at, id);
        lift(at, id);
    }
    // A drag in `steps` moves, one per frame, then the lift at the end point.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 4, int id = 0) {
        press(from, id);
        for (int i = 1; i <= steps; ++i) move(from + (to - from) * (static_cast<float>(i) / steps), id);
        lift(to, id);
    }

    fake::RenderBackend backend;
    engine::Scene* scene = nullptr;
};
