#pragma once

#include "engine/core/Node.h"

#include <cstdint>

namespace engine {
class Action;
class FiniteTimeAction;
class Sprite;
}  // namespace engine

// What the cut-in scenes of the rescue flight share beyond the building kit (buildingKit):
// screen-sized containers, the pop-in of texts and balloons, the orange tint with its
// flicker and the rocking repeat.
class cutInParts {
public:
    // A screen-sized empty sprite centred on `position`, holding a group of pictures that
    // move, turn or fade together.
    static engine::Sprite* addContainer(engine::Node* parent, const engine::Vec2& position, int z, int tag);

    // Texts and balloons spring into view: 2.0, 1.4, 1.6 and 1.0 times, 0.1 s each.
    static engine::FiniteTimeAction* popIn();
    // The pop-in from nothing; `then` (may be null) runs when it has ended.
    static void popInFromZero(engine::Node* node, engine::FiniteTimeAction* then = nullptr);

    // The orange tint laid over the whole scene, brightening what lies below.
    static engine::Sprite* addMask(engine::Node* parent, int z, int tag);
    // One flicker step of a tint: the low value after the high one, the high one otherwise.
    static void flicker(engine::Node* mask, uint8_t high, uint8_t low);

    // Rocks forever between `angle` and `-angle` degrees, 0.3 s each way.
    static engine::Action* rock(float angle = 5.0f);
    // Rocks forever between two angles, `seconds` each way.
    static engine::Action* rockBetween(float first, float second, float seconds);
};
