/*
 * Runs a timed change between two scenes as a scene of its own. onEnter() starts the incoming
 * scene and the per-frame update; update() adds up time until finish() asks the Director to
 * replace the transition with the incoming scene, and onExit() then shuts down the outgoing one.
 * Both scenes are retained from initWithDuration() on, and the radial variant differs in how it
 * draws them.
 */
#include "engine/core/Transition.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    return autoreleaseOrDelete(transition, transition->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    _duration = std::max(duration, 0.0f);
    _inScene = scene;
    _inScene->retain();
    _outScene = Director::getInstance()->getRunningScene();
    // When the target is already running there is no outgoing scene, so onExit() cannot shut down
    // the very scene being shown.
    if (_outScene == _inScene) _outScene = nullptr;
    if (_outScene) _outScene->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (_outScene) _outScene->release();
    if (_inScene) _inScene->release();
}

// A zero duration counts as complete at once, which also keeps the division away from zero.
float TransitionScene::getProgress() const { return _duration > 0.0f ? std::min(_elapsed / _duration, 1.0f) : 1.0f; }

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (_outScene) _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (_finished) return;
    _elapsed += dt;
    if (_elapsed >= _duration) finish();
}

void TransitionScene::finish() {
    _finished = true;
    unscheduleUpdate();
    // Takes effect at the next frame: the Director then exits this transition.
    Director::getInstance()->replaceScene(_inScene);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_outScene) {
        Scene* out = _outScene;
        // Cleared before the calls below, so the destructor does not release the scene a second
        // time.
        _outScene = nullptr;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->release();
    }
    // The incoming scene was already entered in onEnter(); here it only learns that the transition
    // is over.
    if (_finished) {
        _inScene->onEnterTransitionDidFinish();
    } else if (_inScene->isRunning()) {
        // Torn down before it finished (the Director ended): the incoming scene goes too.
        _inScene->onExit();
        _inScene->cleanup();
    }
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    drawScenes(renderer, parentTransform);
}

void TransitionScene::drawScenes(Renderer* renderer, const AffineTransform& parentTransform) {
    _inScene->visit(renderer, parentTransform);
}

TransitionProgressRadialCCW* TransitionProgressRadialCCW::create(float duration, Scene* scene) {
    auto* transition = new TransitionProgressRadialCCW();
    return autoreleaseOrDelete(transition, transition->initWithDuration(duration, scene));
}

void TransitionProgressRadialCCW::drawScenes(Renderer* renderer, const AffineTransform& parentTransform) {
    _inScene->visit(renderer, parentTransform);
    if (!_outScene) return;
    // The uncovered part grows counter-clockwise from twelve o'clock; what is left of the
    // outgoing scene is the rest of the circle.
    const float uncovered = 360.0f * getProgress();
    if (uncovered >= 360.0f) return;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
    // A quarter of the way through, uncovered is 90 and the mask receives -90 and 270. The
    // incoming scene, drawn first, shows wherever the outgoing one is masked out.
    if (renderer) renderer->beginSectorMask(centre, -uncovered, 360.0f - uncovered);
    _outScene->visit(renderer, parentTransform);
    if (renderer) renderer->endSectorMask();
}

}  // namespace engine
