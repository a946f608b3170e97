#pragma once

#include "StageFixture.h"

#include "items/itemManager.h"
#include "items/stageGeometry.h"
#include "room/itemMapLayer.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

// A stage of the chosen mode with its room laid out, its start overlay gone and the
// countdown running, and touches given in room coordinates.
class RoomFixture : public StageFixture {
protected:
    // A second call in one test replaces the stage by a fresh one, as a new run would.
    stageScene* roomStage(bool hardMode = false, bool tutorialDone = true) {
        app()->resetRunState();
        app()->hardMode = hardMode ? 1 : 0;
        itemManager::shareItemManager()->setEventItem();
        if (stage_) {
            director()->popScene();
            step();
            app()->setCheckedTutorial(tutorialDone);
            auto* scene = stageScene::createScene();
            director()->pushScene(scene);
            step();
            stage_ = dynamic_cast<stageScene*>(scene->getChildren().at(0));
            stage_->finishEscapeStartAnimation();
        } else {
            stage_ = countingStage(tutorialDone);
        }
        map_ = stage_->getItemMap();
        return stage_;
    }

    engine::ui::ScrollView* scrollView() const {
        return dynamic_cast<engine::ui::ScrollView*>(stage_->getChildByTag(stageScene::kScrollViewTag));
    }

    // Scrolls the room so that the point is on the screen and returns where it is there.
    engine::Vec2 onScreen(const engine::Vec2& roomPoint) const {
        const float offsetX =
            std::clamp(stageGeometry::kScreenWidth / 2.0f - roomPoint.x, stageGeometry::kMinOffsetX, 0.0f);
        scrollView()->setContentOffset(engine::Vec2(offsetX, 0.0f), false);
        return roomPoint + engine::Vec2(offsetX, 0.0f);
    }

    void tapRoom(const engine::Vec2& roomPoint) const { tap(onScreen(roomPoint)); }

    // A close-up opened by tapping its hot spot, grown to full size.
    engine::Node* openCloseUp(int area) {
        const auto& areas = itemManager::shareItemManager()->areas();
        const auto found =
            std::find_if(areas.begin(), areas.end(), [area](const areaItem& a) { return a.areaNumber == area; });
        if (found == areas.end()) return nullptr;
        tapRoom(found->centre());
        stepSeconds(0.3f);
        return map_->getChildByTag(itemMapLayer::closeUpTag(area));
    }

    static void drag(const engine::Vec2& from, const engine::Vec2& to, int frames = 10) {
        auto* input = director()->getInputQueue();
        input->pushTouchBegan(2, from);
        step();
        for (int i = 1; i <= frames; ++i) {
            input->pushTouchMoved(2, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            step();
        }
        input->pushTouchEnded(2, to);
        step();
    }

    // Where a close-up's return arrow sits on the screen.
    static engine::Vec2 returnButtonPoint(const engine::Node* closeUp) {
        for (auto* child : closeUp->getChildren()) {
            if (dynamic_cast<engine::ui::Button*>(child)) return closeUp->convertToWorldSpace(child->getPosition());
        }
        ADD_FAILURE() << "no return button";
        return engine::Vec2();
    }

    static std::vector<int> taken() { return itemManager::shareItemManager()->takenItems(); }

    stageScene* stage_ = nullptr;
    itemMapLayer* map_ = nullptr;
};
