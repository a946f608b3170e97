#pragma once

#include "engine/render/Sprite.h"

// One puff of smoke rising from a frying egg or of steam from a hot loaf: it grows in, drifts upwards at a random
// angle and fades out, then removes itself.
class fogPuffSprite : public engine::Sprite {
public:
    // Adds one puff to `source` (at its bottom centre, in its own space), with the drift
    // distance drawn from 50 to `maxDistance` points; null when the picture is missing.
    static fogPuffSprite* emitFrom(engine::Node* source, int z, int tag, int maxDistance);

private:
    void rise(int maxDistance);
};
