#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one shared, seedable random source. The same seed gives the same sequence on every
// platform: integer ranges are drawn without the library's distributions, whose results
// differ between standard libraries.
class Random {
public:
    static constexpr uint32_t DEFAULT_SEED = 5489u;

    static Random& getInstance();

    void seed(uint32_t seed);
    uint32_t getSeed() const { return _seed; }

    // A raw uniformly distributed 32-bit number.
    uint32_t nextUInt32();
    // A uniform integer in [min, max], both included; min when max < min.
    int nextInt(int min, int max);
    // A uniform number in [0, 1).
    float nextFloat01();
    // A uniform number in [min, max).
    float nextFloat(float min, float max);

    std::mt19937& generator() { return _generator; }

private:
    Random() : _generator(DEFAULT_SEED) {}

    uint32_t _seed = DEFAULT_SEED;
    std::mt19937 _generator;
};

}  // namespace engine
