/*
 * Builds a scene as large as the Director's window, anchored in the middle but positioned without
 * the anchor.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
