#pragma once
// Scene transitions. A transition is a scene that holds the incoming and the outgoing
// scene for its duration. The incoming scene enters at the start (so its music and first
// steps begin at once) and gets onEnterTransitionDidFinish at the end, when the outgoing
// scene exits and is cleaned up. Input is blocked meanwhile.

#include "engine/core/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    virtual bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;
    std::string getDescription() const override { return "TransitionScene"; }

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    // Time since the transition began, in scaled seconds, and as a fraction.
    float getElapsed() const { return _elapsed; }
    float getProgress() const;
    bool isFinished() const { return _finished; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

protected:
    // Draws both scenes for the current progress; the base shows only the incoming one.
    virtual void drawScenes(Renderer* renderer, const AffineTransform& parentTransform);
    void finish();

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    bool _finished = false;
};

// The outgoing scene is wiped away counter-clockwise around the screen centre, starting
// at twelve o'clock, uncovering the incoming scene.
class TransitionProgressRadialCCW : public TransitionScene {
public:
    static TransitionProgressRadialCCW* create(float duration, Scene* scene);
    std::string getDescription() const override { return "TransitionProgressRadialCCW"; }

protected:
    void drawScenes(Renderer* renderer, const AffineTransform& parentTransform) override;
};

}  // namespace engine
