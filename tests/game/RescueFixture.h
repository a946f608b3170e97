#pragma once

#include "app/AdManager.h"
#include "app/AppCommon.h"
#include "app/jsonManager.h"
#include "items/detailItem.h"
#include "items/itemListLayer.h"
#include "items/itemManager.h"
#include "rescue/ReliefLayer.h"
#include "rescue/ReliefScene.h"

#include "StageFixture.h"

#include "DesktopJavaBridge.h"
#include "JavaBridge.h"
#include "engine/core/Scheduler.h"

#include <picojson.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// A rescue on the generated content, opened over a plain scene as the stage select's stack
// would hold it, with the Java side recorded and a configuration without failure texts or ads.
class RescueFixture : public StageFixture {
protected:
    using Levels = itemListLayer::Levels;

    void SetUp() override {
        StageFixture::SetUp();
        bridge_ = std::make_shared<java::DesktopJavaBridge>();
        java::JavaBridge::install(bridge_);
        app()->setCheckedTutorial(true);
        app()->setFirstfailure(true);
        app()->setFailurePattern(AppCommon::kFreshFailureRecord);
        itemManager::shareItemManager()->setEventItem();
        // The one list of the process carries over from the test before.
        itemList()->initializeBudge();
        itemList()->removeFromParentAndCleanup(true);
        AdManager::getInstance()->clearRequests();
        useConfiguration({}, {}, false);
        director()->getScheduler()->setTimeScale(1.0f);
        // Nothing here looks at pixels; the flights are long, so frames are not drawn.
        director()->setRenderer(nullptr);
    }
    void TearDown() override {
        java::JavaBridge::install(nullptr);
        StageFixture::TearDown();
    }

    static itemListLayer* itemList() { return itemListLayer::shareItemListManager(); }

    static void setLevels(const Levels& levels) {
        for (int i = 0; i < itemListLayer::kSlotCount; ++i) {
            itemList()->getSlot(i)->setLevel(levels[static_cast<size_t>(i)]);
        }
    }

    // A rescue of a run that ended with these levels; the outcome is decided from them.
    static ReliefLayer* startRescue(int hardMode = 0, const Levels& levels = {}) {
        if (director()->getRunningScene()) {
            director()->popToRootScene();
        } else {
            director()->runWithScene(engine::Scene::create());
        }
        step();
        app()->hardMode = hardMode;
        setLevels(levels);
        auto* scene = ReliefScene::createScene(itemList()->checkFailurePatern().pattern);
        director()->pushScene(scene);
        step();
        auto* screen = dynamic_cast<ReliefScene*>(scene->getChildren().at(0));
        return screen ? screen->relief() : nullptr;
    }

    // The bundled configuration with these failure titles and descriptions and ads switch.
    static void useConfiguration(const std::vector<std::string>& titles, const std::vector<std::string>& descriptions,
                                 bool enable) {
        std::ifstream in(std::string(TAVREL_RESOURCES_DIR) + "/tavrel/json/android.json");
        std::ostringstream text;
        text << in.rdbuf();
        picojson::value document;
        ASSERT_EQ(picojson::parse(document, text.str()), "");
        auto& values = document.get<picojson::object>();
        values["fail_title"] = strings(titles);
        values["fail_desc"] = strings(descriptions);
        values["enable"] = picojson::value(enable);
        ASSERT_TRUE(jsonManager::shareJsonManager()->load(document.serialize().c_str()));
    }
    static picojson::value strings(const std::vector<std::string>& texts) {
        picojson::array array;
        for (const auto& t : texts) array.emplace_back(t);
        return picojson::value(std::move(array));
    }

    static std::vector<std::string> numbered(const std::string& prefix, int count) {
        std::vector<std::string> texts;
        for (int i = 1; i <= count; ++i) texts.push_back(prefix + " " + std::to_string(i));
        return texts;
    }

    // The analytics events sent so far, as (category, action, label).
    std::vector<java::Args> trackedEvents() const {
        std::vector<java::Args> events;
        for (const auto& call : bridge_->calls()) {
            if (call.method == "sendTracker") events.push_back(call.args);
        }
        return events;
    }

    static float timeScale() { return director()->getScheduler()->getTimeScale(); }

    std::shared_ptr<java::DesktopJavaBridge> bridge_;
};
