#pragma once

#include "StageFixture.h"

#include "items/itemManager.h"
#include "room/Event5_status.h"
#include "room/closeUpDelegate.h"
#include "room/event4Layer.h"
#include "room/event5Layer.h"
#include "room/event7Layer.h"
#include "room/event8Layer.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/InputQueue.h"
#include "engine/ui/Button.h"

#include <deque>
#include <vector>

// What the room map would hear from its close-ups, kept in order.
struct RecordingRoom : closeUpDelegate {
    void closeUpClosed(int area, bool solved) override {
        switch (area) {
        case event4Layer::kArea: ++fryingLeft; break;
        case event5Layer::kArea: ++slotBoxLeft; break;
        case event7Layer::kArea: roofLeft.push_back(solved); break;
        case event8Layer::kArea: drumLeft.push_back(solved); break;
        default: break;
        }
    }
    void closeUpChanged(int area, int change) override {
        if (area == event5Layer::kArea) slotBoxReports.push_back(static_cast<Event5_status>(change));
    }

    int fryingLeft = 0;
    int slotBoxLeft = 0;
    std::vector<Event5_status> slotBoxReports;
    std::vector<bool> roofLeft;
    std::vector<bool> drumLeft;
};

// A close-up on a plain running scene, with a fresh run of the item registry, touched
// through the engine's input queue as a player's fingers would.
class CloseUpFixture : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        app()->setCheckedTutorial(true);
        itemManager::shareItemManager()->setEventItem();
        director()->runWithScene(engine::Scene::create());
        step();
    }

    template <typename Layer>
    Layer* show(Layer* layer) {
        director()->getRunningScene()->addChild(layer);
        return layer;
    }

    static engine::InputQueue* input() { return director()->getInputQueue(); }
    static void down(int id, const engine::Vec2& point) { input()->pushTouchBegan(id, point); }
    static void move(int id, const engine::Vec2& point) { input()->pushTouchMoved(id, point); }
    static void up(int id, const engine::Vec2& point) { input()->pushTouchEnded(id, point); }
    // Down and up within one frame, before that frame's timers run.
    static void tapNow(const engine::Vec2& point) {
        down(1, point);
        up(1, point);
        step();
    }
    static void swipeDown(const engine::Vec2& from) {
        down(1, from);
        step();
        up(1, from - engine::Vec2(0.0f, 200.0f));
        step();
    }
    // A child's position in screen space.
    static engine::Vec2 onScreen(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Where the close-up's return arrow sits on the screen.
    static engine::Vec2 returnButtonOf(const engine::Node* layer) {
        for (auto* child : layer->getChildren()) {
            if (dynamic_cast<engine::ui::Button*>(child)) return onScreen(child);
        }
        ADD_FAILURE() << "no return button";
        return engine::Vec2();
    }
    static bool isHeld(int item) { return itemManager::shareItemManager()->checkGetItem(item); }
    // Counts the custom events of one name from now on.
    int* countEvents(const char* name) {
        auto* counter = &eventCounts_.emplace_back(0);
        director()->getEventDispatcher()->addCustomEventListener(name, [counter](engine::EventCustom*) { ++*counter; });
        return counter;
    }

    RecordingRoom room;

private:
    std::deque<int> eventCounts_;
};
