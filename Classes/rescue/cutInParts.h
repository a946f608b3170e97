#pragma once

#include "engine/Node.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Action;
class Animate;
class FiniteTimeAction;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

// The pieces every cut-in scene of the rescue flight is built from, so the scenes differ
// only in what they show and when.
class cutInParts {
public:
    // Full-screen backgrounds come as image files of their own; the other pictures are
    // frames of the sprite sheets loaded at launch.
    enum class Source {
        kFile,
        kFrame
    };

    // The middle of the screen, where backgrounds and containers are centred.
    static engine::Vec2 centre();

    // The picture as a sprite. A missing picture gives an empty sprite (the lookup has
    // logged it), so a scene with a gap in its content still runs to its end.
    static engine::Sprite* picture(const std::string& name, Source source);
    static engine::Sprite* add(engine::Node* parent, const std::string& name, Source source,
                               const engine::Vec2& position, int z, int tag = engine::Node::INVALID_TAG);
    // A screen-sized empty sprite centred on `position`, holding a group of pictures that
    // move, turn or fade together.
    static engine::Sprite* addContainer(engine::Node* parent, const engine::Vec2& position, int z, int tag);

    // Shows the pictures one after the other, `delay` seconds each, and then the picture the
    // sprite showed before.
    static engine::Animate* frames(const std::vector<std::string>& names, float delay, Source source = Source::kFrame);
    static void repeatFrames(engine::Node* sprite, const std::vector<std::string>& names, float delay,
                             Source source = Source::kFrame);

    // Texts and balloons spring into view: 2.0, 1.4, 1.6 and 1.0 times, 0.1 s each.
    static engine::FiniteTimeAction* popIn();
    // The pop-in from nothing; `then` (may be null) runs when it has ended.
    static void popInFromZero(engine::Node* node, engine::FiniteTimeAction* then = nullptr);

    // The orange tint laid over the whole scene, brightening what lies below.
    static engine::Sprite* addMask(engine::Node* parent, int z, int tag);
    // One flicker step of a tint: the low value after the high one, the high one otherwise.
    static void flicker(engine::Node* mask, uint8_t high, uint8_t low);

    // An emitter that removes itself once its particles have died.
    static engine::ParticleSystemQuad* addParticles(engine::Node* parent, const std::string& file,
                                                    const engine::Vec2& position, int z,
                                                    int tag = engine::Node::INVALID_TAG);
    // An emitter that stays, finished or not, until its scene goes.
    static engine::ParticleSystemQuad* addLastingParticles(engine::Node* parent, const std::string& file,
                                                           const engine::Vec2& position, int z,
                                                           int tag = engine::Node::INVALID_TAG);

    // Rocks forever between `angle` and `-angle` degrees, 0.3 s each way.
    static engine::Action* rock(float angle = 5.0f);
    // Rocks forever between two angles, `seconds` each way.
    static engine::Action* rockBetween(float first, float second, float seconds);
};
