#include "rescue/ReliefScene.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/ReliefLayer.h"

engine::Scene* ReliefScene::createScene() {
    auto* scene = engine::Scene::create();
    if (auto* layer = ReliefScene::create()) scene->addChild(layer);
    return scene;
}

ReliefScene* ReliefScene::create() { return engine::createAutoreleased<ReliefScene>(); }

bool ReliefScene::init() {
    if (!Layer::init()) return false;
    auto* relief = ReliefLayer::create();
    if (!relief) return false;
    relief->setContentSize(stageGeometry::kScreenSize);
    relief->setPosition(buildingKit::screenCentre());
    addChild(relief);
    return true;
}

ReliefLayer* ReliefScene::relief() const {
    return getChildren().empty() ? nullptr : dynamic_cast<ReliefLayer*>(getChildren().at(0));
}
