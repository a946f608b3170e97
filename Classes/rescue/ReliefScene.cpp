/*
 * Puts the rescue controller on screen: init builds a ReliefLayer for the outcome as the layer's
 * first child, and relief() finds it again at index 0, so no other child may be added ahead of it.
 */
#include "rescue/ReliefScene.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/ReliefLayer.h"

engine::Scene* ReliefScene::createScene(int outcome) {
    auto* scene = engine::Scene::create();
    // A layer that fails to build leaves the scene empty; the caller still gets a scene.
    if (auto* layer = ReliefScene::create(outcome)) scene->addChild(layer);
    return scene;
}

ReliefScene* ReliefScene::create(int outcome) { return engine::createAutoreleased<ReliefScene>(outcome); }

bool ReliefScene::init(int outcome) {
    if (!Layer::init()) return false;
    auto* relief = ReliefLayer::create(outcome);
    if (!relief) return false;
    relief->setContentSize(stageGeometry::kScreenSize);
    relief->setPosition(buildingKit::screenCentre());
    addChild(relief);
    return true;
}

ReliefLayer* ReliefScene::relief() const {
    return getChildren().empty() ? nullptr : dynamic_cast<ReliefLayer*>(getChildren().at(0));
}
