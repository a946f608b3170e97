/*
 * Builds a particle configuration from a dictionary of settings. fromValueMap fills a local config
 * through small typed readers that supply a fallback for missing keys, and moves it into out only
 * after the checks have passed, so on failure out is unchanged and error says why. Counts and
 * rates that are too high are clamped with a log line instead of being rejected. The emitter type
 * decides which of the two mode blocks is read.
 */
#include "engine/particles/ParticleConfig.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {

constexpr int GL_ONE = 1;

// Whether every number of the dictionary is finite; names the first that is not.
bool allFinite(const ValueMap& map, std::string& error) {
    for (const auto& [key, value] : map) {
        // Only values stored as reals are tested; a text such as "inf" passes here and is left to
        // floatOf.
        const bool real = value.getType() == Value::Type::FLOAT || value.getType() == Value::Type::DOUBLE;
        if (real && !std::isfinite(value.asFloat())) {
            error = "\"" + key + "\" is not a finite number";
            return false;
        }
    }
    return true;
}

// Keeps a setting within what a screen can show, saying so once when it did not fit.
template <typename T>
T clampedSetting(T value, T limit, const char* what) {
    // Only the upper end is limited: negative values pass through unchanged, and the caller has to
    // deal with them.
    if (value <= limit) return value;
    log("particle: %s %g is more than a screen can show; using %g", what, static_cast<double>(value),
        static_cast<double>(limit));
    return limit;
}

// Reals out of float range and texts such as "inf" read as the fallback.
float floatOf(const ValueMap& map, const char* key, float fallback = 0.0f) {
    auto it = map.find(key);
    const float value = it == map.end() ? fallback : it->second.asFloat();
    return std::isfinite(value) ? value : fallback;
}

int intOf(const ValueMap& map, const char* key, int fallback = 0) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asInt();
}

std::string stringOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

Color4F colorOf(const ValueMap& map, const std::string& prefix) {
    return Color4F(floatOf(map, (prefix + "Red").c_str()), floatOf(map, (prefix + "Green").c_str()),
                   floatOf(map, (prefix + "Blue").c_str()), floatOf(map, (prefix + "Alpha").c_str()));
}

// Files name GL blend factors. Our textures hold straight alpha, so a "one" source factor
// (meant for premultiplied images) is drawn as source alpha; a "one" destination factor is
// what makes fire and sparks glow, and the rest blends normally.
BlendFunc blendOf(const ValueMap& map) {
    // The destination factor alone decides: 1 gives additive blending, while any other value or a
    // missing key blends normally.
    int destination = intOf(map, "blendFuncDestination", 771);
    return destination == GL_ONE ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

ParticlePositionType positionTypeOf(int value) {
    switch (value) {
    case 1: return ParticlePositionType::RELATIVE;
    case 2: return ParticlePositionType::GROUPED;
    // Unknown values fall back to FREE without an error, unlike an unknown emitterType.
    default: return ParticlePositionType::FREE;
    }
}

void readGravityMode(const ValueMap& map, ParticleConfig::Gravity& g) {
    g.gravity = Vec2(floatOf(map, "gravityx"), floatOf(map, "gravityy"));
    g.speed = floatOf(map, "speed");
    g.speedVariance = floatOf(map, "speedVariance");
    g.radialAccel = floatOf(map, "radialAcceleration");
    g.radialAccelVariance = floatOf(map, "radialAccelVariance");
    g.tangentialAccel = floatOf(map, "tangentialAcceleration");
    g.tangentialAccelVariance = floatOf(map, "tangentialAccelVariance");
    auto it = map.find("rotationIsDir");
    g.rotationIsDir = it != map.end() && it->second.asBool();
}

void readRadiusMode(const ValueMap& map, ParticleConfig::Radius& r) {
    // The format calls the start radius "max" and the end radius "min".
    r.startRadius = floatOf(map, "maxRadius");
    r.startRadiusVariance = floatOf(map, "maxRadiusVariance");
    r.endRadius = floatOf(map, "minRadius");
    r.endRadiusVariance = floatOf(map, "minRadiusVariance");
    r.rotatePerSecond = floatOf(map, "rotatePerSecond");
    r.rotatePerSecondVariance = floatOf(map, "rotatePerSecondVariance");
}

}  // namespace

bool ParticleConfig::fromValueMap(const ValueMap& map, ParticleConfig& out, std::string& error) {
    ParticleConfig c;
    // This covers the whole map, so a non-finite real fails the load even under a key that is not
    // read below.
    if (!allFinite(map, error)) return false;
    // Clamping comes first, but a zero or negative count passes it unchanged and is rejected by
    // the next check.
    c.totalParticles = clampedSetting(intOf(map, "maxParticles"), MAX_PARTICLES, "maxParticles");
    if (c.totalParticles <= 0) {
        error = "no particles (maxParticles missing or not above 0)";
        return false;
    }
    c.life = floatOf(map, "particleLifespan");
    c.lifeVariance = floatOf(map, "particleLifespanVariance");
    // A zero lifespan is accepted as long as its variance is positive, since particles can then
    // still get a life above zero.
    if (c.life <= 0.0f && c.lifeVariance <= 0.0f) {
        error = "no particle lifespan";
        return false;
    }
    // A missing key reads as 0, which selects gravity mode.
    int emitterType = intOf(map, "emitterType");
    if (emitterType != 0 && emitterType != 1) {
        error = "unknown emitterType " + std::to_string(emitterType);
        return false;
    }
    c.mode = emitterType == 0 ? ParticleEmitterMode::GRAVITY : ParticleEmitterMode::RADIUS;

    // Without a duration the emitter runs endlessly.
    c.duration = floatOf(map, "duration", DURATION_INFINITY);
    // The check above guarantees a divisor over zero. The default rate spreads all particles over
    // one lifespan: 200 particles living 4 seconds give 50 per second, and with life 0 and
    // variance 2, 100 particles also give 50. A tiny lifespan can push the quotient to infinity,
    // which the clamp turns into MAX_EMISSION_RATE.
    float life = c.life > 0.0f ? c.life : c.lifeVariance;
    c.emissionRate = clampedSetting(floatOf(map, "emissionRate", static_cast<float>(c.totalParticles) / life),
                                    MAX_EMISSION_RATE, "emissionRate");
    c.positionType = positionTypeOf(intOf(map, "positionType"));
    c.blendFunc = blendOf(map);

    c.sourcePosition = Vec2(floatOf(map, "sourcePositionx"), floatOf(map, "sourcePositiony"));
    c.positionVariance = Vec2(floatOf(map, "sourcePositionVariancex"), floatOf(map, "sourcePositionVariancey"));
    c.angle = floatOf(map, "angle");
    c.angleVariance = floatOf(map, "angleVariance");
    c.startSize = floatOf(map, "startParticleSize");
    c.startSizeVariance = floatOf(map, "startParticleSizeVariance");
    c.endSize = floatOf(map, "finishParticleSize", START_SIZE_EQUAL_TO_END_SIZE);
    c.endSizeVariance = floatOf(map, "finishParticleSizeVariance");
    c.startSpin = floatOf(map, "rotationStart");
    c.startSpinVariance = floatOf(map, "rotationStartVariance");
    c.endSpin = floatOf(map, "rotationEnd");
    c.endSpinVariance = floatOf(map, "rotationEndVariance");
    c.startColor = colorOf(map, "startColor");
    c.startColorVariance = colorOf(map, "startColorVariance");
    c.endColor = colorOf(map, "finishColor");
    c.endColorVariance = colorOf(map, "finishColorVariance");

    // The block of the other mode keeps its defaults, and its keys in the map are ignored.
    if (c.mode == ParticleEmitterMode::GRAVITY) {
        readGravityMode(map, c.gravityMode);
    } else {
        readRadiusMode(map, c.radiusMode);
    }
    // Only exactly -1 flips; 0 or any other value counts as not flipped. The result is a sign, not
    // a flag.
    c.yCoordFlipped = intOf(map, "yCoordFlipped", 1) == -1 ? -1.0f : 1.0f;

    // Both texture entries are copied as they stand and are empty when missing; nothing is loaded
    // or decoded here.
    c.textureFileName = stringOf(map, "textureFileName");
    c.textureImageData = stringOf(map, "textureImageData");
    out = std::move(c);
    return true;
}

}  // namespace engine
