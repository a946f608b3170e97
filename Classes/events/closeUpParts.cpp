/*
 * Creates and places the pictures and particles of the close-ups, passes touches on to a layer's
 * virtual handlers, and wraps the hit test and the image swap. The functions keep no state between
 * calls. The add functions return null without touching the parent when creation fails, while the
 * last two accept a null node, so callers can pass the result of a tag lookup straight in.
 */
#include "closeUpParts.h"

#include "itemSprite.h"
#include "stageGeometry.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {
engine::EventDispatcher* events() { return engine::Director::getInstance()->getEventDispatcher(); }
}  // namespace

engine::Vec2 closeUpParts::screenCentre() {
    return engine::Vec2(stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight / 2.0f);
}

engine::Vec2 closeUpParts::centreOf(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    // A node of 80 by 60 gives (40, 30), a position meant for that node's children.
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

engine::Sprite* closeUpParts::addCentred(engine::Node* parent, const char* file, int z, int tag) {
    auto* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    // The position counts in the parent's space, so the picture is centred on the screen only if
    // the parent's origin lies at the screen's corner.
    sprite->setPosition(screenCentre());
    parent->addChild(sprite, z, tag);
    return sprite;
}

engine::ParticleSystemQuad* closeUpParts::addParticle(engine::Node* parent, const char* file,
                                                      const engine::Vec2& position, int z, int tag) {
    auto* particle = engine::ParticleSystemQuad::create(file);
    if (!particle) return nullptr;
    particle->setPosition(position);
    parent->addChild(particle, z, tag);
    return particle;
}

engine::EventListenerTouchOneByOne* closeUpParts::listenToTouches(engine::Layer* layer, bool swallow) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // The handlers hold the bare layer pointer, so the listener must not be called once the layer
    // is gone; registering it below against that same layer ties the two together.
    listener->onTouchBegan = [layer](engine::Touch* touch, engine::Event* event) {
        return layer->onTouchBegan(touch, event);
    };
    listener->onTouchMoved = [layer](engine::Touch* touch, engine::Event* event) { layer->onTouchMoved(touch, event); };
    listener->onTouchEnded = [layer](engine::Touch* touch, engine::Event* event) { layer->onTouchEnded(touch, event); };
    listener->onTouchCancelled = [layer](engine::Touch* touch, engine::Event* event) {
        layer->onTouchCancelled(touch, event);
    };
    events()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

engine::EventListenerTouchAllAtOnce* closeUpParts::listenToMultiTouches(engine::Layer* layer) {
    using Touches = std::vector<engine::Touch*>;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [layer](const Touches& touches, engine::Event* event) {
        layer->onTouchesBegan(touches, event);
    };
    listener->onTouchesMoved = [layer](const Touches& touches, engine::Event* event) {
        layer->onTouchesMoved(touches, event);
    };
    listener->onTouchesEnded = [layer](const Touches& touches, engine::Event* event) {
        layer->onTouchesEnded(touches, event);
    };
    listener->onTouchesCancelled = [layer](const Touches& touches, engine::Event* event) {
        layer->onTouchesCancelled(touches, event);
    };
    events()->addEventListenerWithSceneGraphPriority(listener, layer);
    return listener;
}

bool closeUpParts::isTouched(const engine::Node* node, const engine::Vec2& point) {
    // The null check has to come first, since the node is dereferenced for the test.
    return node && itemSprite(*node).isTouchPoint(point);
}

void closeUpParts::setImage(engine::Node* node, const char* file) {
    // The cast gives null both for a null node and for one that is no sprite, so this single test
    // covers both.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(file);
}
