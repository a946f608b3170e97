#pragma once
// An emitter: it spawns particles at a steady rate for its duration (or forever), moves
// them in gravity or radius mode and fades, grows and spins them between start and end
// values. It runs in the scheduler on scaled time, draws nothing itself (see
// ParticleSystemQuad) and, once finished with every particle dead, costs nothing per frame
// or removes itself when auto-remove is on.

#include "engine/core/Node.h"
#include "engine/particles/ParticleConfig.h"

#include <vector>

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = ParticleConfig::DURATION_INFINITY;
    using Mode = ParticleEmitterMode;
    using PositionType = ParticlePositionType;

    struct Particle {
        Vec2 pos;       // relative to the emitter origin (and to where it was, for FREE)
        Vec2 startPos;  // the emitter origin when emitted: world (FREE) or parent (RELATIVE)
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        // radius mode
        float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };

    // An emitter of the given settings, active at once; the node takes the configured
    // source position as its own.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture = nullptr);
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);
    // An inert emitter with no particles (what a broken particle file yields).
    bool initEmpty();

    ParticleSystem();
    ~ParticleSystem() override;
    std::string getDescription() const override { return "ParticleSystem"; }

    // ---- Running ----
    // Starts emitting from scratch: the live particles are dropped, the clock restarts.
    void resetSystem();
    // Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return _active; }
    // Not emitting any more and no particle alive.
    bool isFinished() const { return !_active && _particles.empty(); }
    std::size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    float getElapsed() const { return _elapsed; }

    // Seconds of emission, or DURATION_INFINITY.
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    // Removes the emitter from its parent (with cleanup) once it has finished.
    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    // ---- Settings ----
    const ParticleConfig& getConfig() const { return _config; }
    void setPositionType(PositionType type) { _config.positionType = type; }
    PositionType getPositionType() const { return _config.positionType; }
    Mode getEmitterMode() const { return _config.mode; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _config.totalParticles; }
    void setEmissionRate(float perSecond) { _config.emissionRate = perSecond; }
    float getEmissionRate() const { return _config.emissionRate; }
    void setLife(float seconds) { _config.life = seconds; }
    void setLifeVar(float seconds) { _config.lifeVariance = seconds; }
    void setAngle(float degrees) { _config.angle = degrees; }
    void setAngleVar(float degrees) { _config.angleVariance = degrees; }
    void setSpeed(float speed) { _config.gravityMode.speed = speed; }
    void setSpeedVar(float speed) { _config.gravityMode.speedVariance = speed; }
    void setGravity(const Vec2& gravity) { _config.gravityMode.gravity = gravity; }
    void setStartSize(float size) { _config.startSize = size; }
    void setEndSize(float size) { _config.endSize = size; }
    void setStartColor(const Color4F& color) { _config.startColor = color; }
    void setEndColor(const Color4F& color) { _config.endColor = color; }
    // Offset of the emission point from the node origin, and its spread.
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    void setPosVar(const Vec2& variance) { _config.positionVariance = variance; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _config.blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _config.blendFunc; }

    // ---- Node ----
    void onEnter() override;
    void update(float dt) override;

protected:
    void emitParticles(float dt);
    // `origin` is currentEmissionOrigin(), the same for every particle of one frame.
    void addParticle(const Vec2& origin);
    void initParticle(Particle& p, const Vec2& origin);
    // Moves every particle by dt and drops the dead ones.
    void advanceParticles(float dt);
    void advanceParticle(Particle& p, float dt) const;
    void finishIfDone();
    // Where new particles start out: the world origin of the node for FREE, the node's
    // position in its parent for RELATIVE.
    Vec2 currentEmissionOrigin() const;
    // The centre of a particle in design space, given the node-to-world transform.
    Vec2 particleWorldCentre(const Particle& p, const AffineTransform& transform) const;

    ParticleConfig _config;
    Texture2D* _texture = nullptr;
    std::vector<Particle> _particles;
    Vec2 _sourcePosition;
    bool _active = false;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
};

}  // namespace engine
