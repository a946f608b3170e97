#pragma once

#include "room/Event4_Status.h"

#include "engine/core/Layer.h"

namespace engine {
class EventListenerCustom;
class Sprite;
}  // namespace engine

// The room's stove-and-drum corner. Its small egg follows the frying close-up through
// "Event4" (it fries, smokes, burns or disappears with the close-up's egg), and its drum
// opens on "Event8", when the drum close-up has shaken the bread out. Positions are in the
// corner's own space; the room map places the corner.
class eventDrumLayer : public engine::Layer {
public:
    enum Tag {
        kEggTag = 0,
        kSmokeTag = 1,
        kBreadTag = 2,
        kDrumTag = 3,
    };
    static constexpr const char* kDrumEventName = "Event8";

    static eventDrumLayer* create();
    bool init() override;
    ~eventDrumLayer() override;

    void changeEvent4Status(Event4_Status status);
    void changeEvent8Status();
    // The smoke of the frying egg, one puff a frame.
    void update(float dt) override;

private:
    void addPictures();
    void listenToTouches();
    void subscribe();
    engine::Sprite* egg() const;

    // The subscriptions outlive a stage until the stage removes them by name; these keep
    // them valid to drop once the corner itself goes, so no call reaches a dead corner.
    engine::EventListenerCustom* fryingListener_ = nullptr;
    engine::EventListenerCustom* drumListener_ = nullptr;
};
