#pragma once
// A list of frames with a delay each, for the Animate action.

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

#include <string>

namespace engine {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    bool init(SpriteFrame* frame, float delayUnits);
    AnimationFrame() = default;
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return _frame; }
    // The frame lasts delayUnits x the animation's delay per unit.
    float getDelayUnits() const { return _delayUnits; }

private:
    SpriteFrame* _frame = nullptr;
    float _delayUnits = 1.0f;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned int loops = 1);
    bool init() { return true; }
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole image file as one frame; a missing file is logged and skipped.
    void addSpriteFrameWithFile(const std::string& filename);
    // An atlas frame by name; an unknown name is logged and skipped.
    void addSpriteFrameWithName(const std::string& frameName);

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // One cycle in seconds.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }
    // Show the sprite's previous frame again at the end of each cycle and when stopped.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

private:
    Vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0.0f;
    float _totalDelayUnits = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
