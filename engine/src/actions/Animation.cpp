/*
 * Builds a frame animation as a list of entries, each holding one sprite frame and its delay in
 * units, plus a running total of those units. The bulk, file and name variants all go through
 * addSpriteFrame, which keeps list and total in step.
 */
#include "engine/actions/Animation.h"

#include "engine/render/SpriteFrame.h"
#include "render/ResourceLookup.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    return createAutoreleased<AnimationFrame>(frame, delayUnits);
}

bool AnimationFrame::init(SpriteFrame* frame, float delayUnits) {
    // Without a frame the creation fails, which is how addSpriteFrame comes to skip a null.
    if (!frame) return false;
    frame->retain();
    _frame = frame;
    _delayUnits = delayUnits;
    return true;
}

AnimationFrame::~AnimationFrame() {
    if (_frame) _frame->release();
}

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    auto* animation = new Animation();
    return autoreleaseOrDelete(animation, animation->initWithSpriteFrames(frames, delayPerUnit, loops));
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerUnit, unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    for (SpriteFrame* frame : frames) {
        addSpriteFrame(frame);
    }
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (AnimationFrame* entry = AnimationFrame::create(frame, 1.0f)) {
        _frames.pushBack(entry);
        // Counted only for an entry that was added: three good frames and one null give 3 units.
        _totalDelayUnits += 1.0f;
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) { addSpriteFrame(SpriteFrame::create(filename)); }

void Animation::addSpriteFrameWithName(const std::string& frameName) { addSpriteFrame(lookUpSpriteFrame(frameName)); }

}  // namespace engine
