#pragma once
// The settings of an emitter as read from a particle property list (the usual emitter
// format: gravity or radius mode, start/end values each with a variance, a lifespan, an
// emission duration where -1 means forever, and a texture named or embedded).

#include "engine/core/Types.h"
#include "engine/core/Value.h"

#include <string>

namespace engine {

enum class ParticleEmitterMode {
    GRAVITY,
    RADIUS
};

// Where emitted particles live once they leave the emitter:
// FREE     - in the world: moving the emitter leaves a trail;
// RELATIVE - in the emitter's parent: moving the parent carries them, moving the emitter not;
// GROUPED  - in the emitter itself: they follow every move of the emitter.
enum class ParticlePositionType {
    FREE,
    RELATIVE,
    GROUPED
};

struct ParticleConfig {
    static constexpr float DURATION_INFINITY = -1.0f;
    // An end size of -1 keeps every particle at its start size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1.0f;
    // Files asking for more are clamped (with a log line): the game's busiest emitter has
    // 200 particles, and a few thousand fill the screen.
    static constexpr int MAX_PARTICLES = 5000;
    static constexpr float MAX_EMISSION_RATE = 5000.0f;  // particles per second

    int totalParticles = 0;
    float duration = DURATION_INFINITY;
    float emissionRate = 0.0f;  // particles per second
    ParticleEmitterMode mode = ParticleEmitterMode::GRAVITY;
    ParticlePositionType positionType = ParticlePositionType::FREE;
    BlendFunc blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    Vec2 sourcePosition;  // the emitter's initial position in its parent
    Vec2 positionVariance;
    float life = 0.0f, lifeVariance = 0.0f;
    float angle = 0.0f, angleVariance = 0.0f;  // degrees, counter-clockwise from +x
    float startSize = 0.0f, startSizeVariance = 0.0f;
    float endSize = 0.0f, endSizeVariance = 0.0f;
    float startSpin = 0.0f, startSpinVariance = 0.0f;  // clockwise degrees
    float endSpin = 0.0f, endSpinVariance = 0.0f;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F endColor, endColorVariance{0, 0, 0, 0};

    struct Gravity {
        Vec2 gravity;
        float speed = 0.0f, speedVariance = 0.0f;
        float radialAccel = 0.0f, radialAccelVariance = 0.0f;
        float tangentialAccel = 0.0f, tangentialAccelVariance = 0.0f;
        bool rotationIsDir = false;
    } gravityMode;

    struct Radius {
        float startRadius = 0.0f, startRadiusVariance = 0.0f;
        float endRadius = 0.0f, endRadiusVariance = 0.0f;
        float rotatePerSecond = 0.0f, rotatePerSecondVariance = 0.0f;  // degrees
    } radiusMode;

    // -1 turns the y axis of particle motion over (files written for y-down tools).
    float yCoordFlipped = 1.0f;

    std::string textureFileName;
    std::string textureImageData;  // base64 of a gzip- or zlib-compressed image file

    // Reads the dictionary of a particle file. False, with the reason in `error`, when it
    // cannot describe an emitter (no particles, no lifespan, an unknown emitter type, a
    // number that is not finite).
    static bool fromValueMap(const ValueMap& map, ParticleConfig& out, std::string& error);
};

}  // namespace engine
