#include "engine/services/Random.h"

namespace engine {

Random& Random::getInstance() {
    static Random instance;
    return instance;
}

void Random::seed(uint32_t seed) {
    _seed = seed;
    _generator.seed(seed);
}

uint32_t Random::nextUInt32() { return static_cast<uint32_t>(_generator()); }

int Random::nextInt(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // Rejecting the top partial block keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = 0;
    do {
        draw = nextUInt32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::nextFloat01() {
    // 24 random bits fill a float's mantissa exactly, so 1.0 is never reached.
    return static_cast<float>(nextUInt32() >> 8) * (1.0f / 16777216.0f);
}

float Random::nextFloat(float min, float max) { return min + (max - min) * nextFloat01(); }

}  // namespace engine
