#pragma once
// Runs the game: the scene stack, the frame loop and the engine's shared services.
//
// One frame of mainLoop(dt): apply a pending scene change, drain the main-thread queue,
// dispatch this frame's input, run the scheduler (timers, updates, then actions, all with
// dt x time scale), visit and draw, drain the autorelease pool. Scene changes asked for
// during a frame take effect at the start of the next one, so callers keep running safely
// in the current scene.

#include "engine/core/Types.h"

#include <cstdint>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class InputQueue;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static constexpr float DESIGN_WIDTH = 640.0f;
    static constexpr float DESIGN_HEIGHT = 1136.0f;

    static Director* getInstance();
    // Tears down every scene and service and starts afresh (tests, and the platform on exit).
    static void reset();

    // ---- Scenes ----
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // Bottom to top. Push, pop and replace change the stack at once; the running scene
    // follows at the start of the next frame.
    const std::vector<Scene*>& getSceneStack() const { return _sceneStack; }
    bool isInTransition() const;
    // Drawn above every scene; modal dialogs live here.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);
    // A debug view drawn above everything else (the touch-area overlay); it is not part of
    // any scene and runs no logic. Null draws nothing.
    void setDebugOverlay(Node* overlay);
    Node* getDebugOverlay() const { return _debugOverlay; }

    // ---- Services ----
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    InputQueue* getInputQueue() const { return _inputQueue; }
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }

    // ---- View ----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _glView; }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool) {}

    // ---- Frame loop ----
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // While stopped, mainLoop does nothing at all (no frames, no timers); the first frame
    // after startAnimation runs with dt 0, whatever time passed meanwhile.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // Asks the platform loop to finish; the scenes are torn down at the next frame.
    void end();
    bool isEnded() const { return _ended; }
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }
    // dt of the frame being run (after the restart rule, before the time scale).
    float getDeltaTime() const { return _deltaTime; }
    // Draws the running scene and the notification node into the renderer without running
    // any logic: the frame loop's draw step, also used to capture a frame on demand.
    void drawScene();

private:
    Director();
    ~Director() = delete;
    void setNextScene();
    bool isOnStack(const Scene* scene) const;
    void purge();

    std::vector<Scene*> _sceneStack;  // each retained
    Scene* _runningScene = nullptr;   // retained
    Scene* _nextScene = nullptr;      // on the stack
    Node* _notificationNode = nullptr;
    Node* _debugOverlay = nullptr;  // retained
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    InputQueue* _inputQueue = nullptr;
    Renderer* _renderer = nullptr;
    GLView* _glView = nullptr;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _skipNextDelta = false;
    bool _ended = false;
    bool _purgePending = false;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0.0f;
};

}  // namespace engine
