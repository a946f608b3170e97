/*
 * Runs the frame loop and owns the stack of scenes. Scene calls only change the stack and note the
 * scene to show in _nextScene; the switch itself happens in setNextScene at the start of the next
 * mainLoop, so a callback can ask for a change without its own scene being torn down under it.
 * Ending works the same way: end sets a flag and the next mainLoop purges. The stack holds one
 * reference to each of its entries and _runningScene holds another.
 */
#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/GLView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/InputQueue.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
Director* s_director = nullptr;

bool isTransition(const Scene* scene) { return dynamic_cast<const TransitionScene*>(scene) != nullptr; }
}  // namespace

Director* Director::getInstance() {
    if (!s_director) {
        s_director = new Director();
        // Made after the instance exists: nodes ask the Director for their services.
        Node* notification = Node::create();
        // The Director keeps its own reference, as the node from create is autoreleased. Entering
        // it now makes it running, so children added to it later enter at once.
        notification->retain();
        s_director->_notificationNode = notification;
        notification->onEnter();
    }
    return s_director;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _inputQueue(new InputQueue()) {}

void Director::reset() {
    Director* director = getInstance();
    // Purging comes first, while the old scenes can still reach their services; then the loop
    // state goes back to its starting values. The view and renderer stay as they are.
    director->purge();
    director->_ended = false;
    director->_animating = true;
    director->_skipNextDelta = false;
    director->_totalFrames = 0;
    director->_deltaTime = 0.0f;
    director->_animationInterval = 1.0 / 60.0;
}

// ---- Scenes ----

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("director: runWithScene ignored a null scene");
        return;
    }
    if (!_sceneStack.empty()) {
        log("director: runWithScene ignored while a scene runs");
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("director: pushScene ignored a null scene");
        return;
    }
    scene->retain();
    _sceneStack.push_back(scene);
    // No reference is taken for _nextScene: it points at the top of the stack, whose reference
    // keeps the scene alive until the switch.
    _nextScene = scene;
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        log("director: popScene ignored with no scene");
        return;
    }
    Scene* top = _sceneStack.back();
    _sceneStack.pop_back();
    // A scene that isn't running won't pass through the exit in setNextScene, so its timers and
    // actions are dropped here. The running one still has to exit first and is left for later.
    if (top != _runningScene) top->cleanup();
    top->release();
    if (_sceneStack.empty()) {
        // Popping the last scene ends the Director instead of leaving it with nothing to show.
        end();
        return;
    }
    _nextScene = _sceneStack.back();
}

void Director::popToRootScene() {
    while (_sceneStack.size() > 1) {
        Scene* top = _sceneStack.back();
        _sceneStack.pop_back();
        if (top != _runningScene) top->cleanup();
        top->release();
    }
    if (_sceneStack.empty()) return;
    _nextScene = _sceneStack.back();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("director: replaceScene ignored a null scene");
        return;
    }
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // Retained before the old scene is released, so replacing the top with itself cannot destroy
    // it.
    scene->retain();
    Scene* old = _sceneStack.back();
    _sceneStack.back() = scene;
    if (old != _runningScene) old->cleanup();
    old->release();
    _nextScene = scene;
}

bool Director::isOnStack(const Scene* scene) const {
    return std::find(_sceneStack.begin(), _sceneStack.end(), scene) != _sceneStack.end();
}

bool Director::isInTransition() const { return isTransition(_runningScene) || isTransition(_nextScene); }

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) return;
    if (node) node->retain();
    if (_notificationNode) {
        // The old node leaves fully before the new one enters; cleanup also removes its timers and
        // actions.
        _notificationNode->onExit();
        _notificationNode->cleanup();
        _notificationNode->release();
    }
    _notificationNode = node;
    if (_notificationNode) {
        _notificationNode->onEnter();
        _notificationNode->onEnterTransitionDidFinish();
    }
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    // Happens, for example, when a scene is pushed and popped again before the next frame: the
    // running scene neither exits nor enters.
    if (next == _runningScene) return;
    const bool runningIsTransition = isTransition(_runningScene);
    const bool nextIsTransition = isTransition(next);

    // A transition takes the outgoing scene over and exits it when it ends. A scene that
    // left the stack (popped or replaced, whatever came after in the same frame) is done
    // for: its timers and actions go with it.
    if (_runningScene && !nextIsTransition) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        // A scene covered by a push is still on the stack, so it keeps its timers and actions,
        // paused by onExit, and resumes them when it comes back.
        if (!isOnStack(_runningScene)) _runningScene->cleanup();
    }
    Scene* previous = _runningScene;
    _runningScene = next;
    // The new scene is retained before the previous one is released, as that release may destroy
    // the previous scene and what it holds.
    next->retain();
    if (previous) previous->release();

    // The scene a transition brought in has entered already.
    if (!runningIsTransition) {
        next->onEnter();
        // Under a transition this second call is held back, since the transition is only
        // beginning.
        if (!nextIsTransition) next->onEnterTransitionDidFinish();
    }
}

// ---- View ----

void Director::setOpenGLView(GLView* view) {
    if (view == _glView) return;
    if (view) view->retain();
    if (_glView) _glView->release();
    _glView = view;
}

Size Director::getWinSize() const {
    if (_glView) return _glView->getDesignResolutionSize();
    return Size(DESIGN_WIDTH, DESIGN_HEIGHT);
}

Size Director::getVisibleSize() const { return _glView ? _glView->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _glView ? _glView->getVisibleOrigin() : Vec2::ZERO; }

// ---- Frame loop ----

void Director::stopAnimation() { _animating = false; }

void Director::startAnimation() {
    if (_animating) return;
    _animating = true;
    // Whatever time passed while stopped must not reach the game.
    _skipNextDelta = true;
}

void Director::end() {
    // The purge waits for the next mainLoop because the caller may be running inside a scene,
    // timer or action that it would destroy.
    _ended = true;
    _purgePending = true;
}

void Director::mainLoop(float dt) {
    // Checked before _animating, so a stopped Director can still be ended.
    if (_purgePending) {
        purge();
        return;
    }
    if (!_animating) return;
    if (_skipNextDelta) {
        dt = 0.0f;
        _skipNextDelta = false;
    }
    _deltaTime = dt;

    // The order matters: the scene switch comes first so input, timers and actions meet the new
    // scene, and drawing comes after them so it shows their results.
    if (_nextScene) setNextScene();
    _scheduler->runFunctionsFromMainThread();
    _inputQueue->dispatchPending(*_eventDispatcher, !isInTransition());
    _scheduler->update(dt);
    // Actions get scaled time: with dt 0.02 and a time scale of 0.5 they advance by 0.01.
    _actionManager->update(dt * _scheduler->getTimeScale());
    drawScene();
    // Emptied last, so autoreleased objects made during the frame live until it has been drawn.
    AutoreleasePool::getInstance()->clear();
    ++_totalFrames;
}

void Director::setDebugOverlay(Node* overlay) {
    if (overlay == _debugOverlay) return;
    // The overlay is only retained and visited; it gets no onEnter or onExit from here.
    if (overlay) overlay->retain();
    if (_debugOverlay) _debugOverlay->release();
    _debugOverlay = overlay;
}

void Director::drawScene() {
    // Without a renderer the tree is still visited, with null passed down, so draw methods must
    // allow for that.
    if (_renderer) _renderer->beginFrame();
    if (_runningScene) _runningScene->visit(_renderer, AffineTransform::IDENTITY);
    if (_notificationNode) _notificationNode->visit(_renderer, AffineTransform::IDENTITY);
    if (_debugOverlay) _debugOverlay->visit(_renderer, AffineTransform::IDENTITY);
    if (_renderer) _renderer->endFrame();
}

void Director::purge() {
    _purgePending = false;
    if (_runningScene) {
        Scene* running = _runningScene;
        // Cleared before the callbacks, so code they run no longer finds this scene as the running
        // one.
        _runningScene = nullptr;
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
        running->release();
    }
    _nextScene = nullptr;
    std::vector<Scene*> stack;
    // Swapped out first, so cleanup code that changes the scene stack cannot disturb this loop. A
    // running scene that was also on the stack gets its second release here.
    stack.swap(_sceneStack);
    for (Scene* scene : stack) {
        scene->cleanup();
        scene->release();
    }
    // The notification node itself stays in place and running; only its children go.
    if (_notificationNode) _notificationNode->removeAllChildrenWithCleanup(true);
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.0f);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->setEnabled(true);
    _inputQueue->clear();
    AutoreleasePool::getInstance()->clear();
}

}  // namespace engine
