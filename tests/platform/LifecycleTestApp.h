#pragma once
// An application for platform tests: it launches into an empty scene whose touch listener
// keeps every touch it hears (with the frame it landed in), and its background and
// foreground hooks stop and start the frame loop as the game's do, counting the calls.

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"

#include <cstdint>
#include <vector>

class LifecycleTestApp : public engine::Application {
public:
    bool launches = true;
    int launched = 0, backgrounds = 0, foregrounds = 0, attributesAsked = 0;
    std::vector<uint64_t> touchFrames;
    std::vector<engine::Vec2> touches;

    void initGLContextAttrs() override {
        ++attributesAsked;
        engine::Application::initGLContextAttrs();
    }
    bool applicationDidFinishLaunching() override {
        ++launched;
        if (!launches) return false;
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("My Game"));
        director->getOpenGLView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
        engine::Scene* scene = engine::Scene::create();
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            touchFrames.push_back(engine::Director::getInstance()->getTotalFrames());
            touches.push_back(touch->getLocation());
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        engine::Director::getInstance()->startAnimation();
    }
};
