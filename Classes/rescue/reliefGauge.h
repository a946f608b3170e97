#pragma once

namespace engine {
class Node;
}

// The rescue header's progress gauge: a bar with the gauge, a cover that shrinks towards the
// gauge's right end as the flight goes on, and a flapping bird riding the cover's edge. Its
// pieces are children of the rescue layer (the bar) with the rescue layer's tags.
class reliefGauge {
public:
    void build(engine::Node* parent);
    // One frame's step of the cover, a fixed share per frame (larger when sped up).
    void step(bool fastForward);
    // The cover's x-scale: 1 while the whole way lies ahead, 0 on arrival.
    float progress() const;
    // The ending: the cover goes, the bird glides to the end and stops flapping.
    void fill();
    // The game-over screen: the bird stops where it is.
    void stopBird();

    // The cover's next x-scale, never below 0.
    static float nextCoverScale(float scale, bool fastForward);

private:
    engine::Node* child(int tag) const;

    engine::Node* parent_ = nullptr;
};
