/*
 * Runs a particle emitter on the CPU: each update emits new particles at a steady rate, moves the
 * live ones, drops the dead and shuts itself down once finished. The settings are the emitter's
 * own copy in _config, and a particle's random values are drawn once at birth and stored as start
 * values and per-second steps, so later steps are plain additions. Particle positions are local to
 * the emitter. The origin recorded at birth lets particleWorldCentre decide at draw time how far a
 * particle follows a moving emitter.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/render/Texture2D.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// A uniform number in [-1, 1) from the shared engine, so runs with one seed repeat.
float spread() { return Random::getInstance().nextFloat01() * 2.0f - 1.0f; }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel varies on its own and is clamped: base 0.9 with variance 0.3 can reach 1.2, which
// becomes 1.0.
Color4F randomColor(const Color4F& base, const Color4F& variance) {
    return Color4F(clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
                   clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread()));
}

// Change per second that takes one colour to the other, such as 1 to 0 over 2 seconds giving -0.5.
// The caller must rule out zero seconds.
Color4F colorStep(const Color4F& from, const Color4F& to, float seconds) {
    return Color4F((to.r - from.r) / seconds, (to.g - from.g) / seconds, (to.b - from.b) / seconds,
                   (to.a - from.a) / seconds);
}

}  // namespace

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystem();
    return autoreleaseOrDelete(system, system->initWithConfig(config, texture));
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    if (!Node::init()) return false;
    _config = config;
    setPosition(config.sourcePosition);
    setTexture(texture);
    resetSystem();
    return true;
}

// Leaves a node that neither emits nor schedules updates, for callers whose settings could not be
// loaded.
bool ParticleSystem::initEmpty() {
    if (!Node::init()) return false;
    _active = false;
    return true;
}

// The system holds one reference on its texture. Null is allowed and just drops the current one.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// Negative counts become 0. Lowering the limit drops the particles at the end of the list at once,
// while raising it only gives emitParticles more room.
void ParticleSystem::setTotalParticles(int count) {
    _config.totalParticles = std::max(0, count);
    if (_particles.size() > static_cast<std::size_t>(_config.totalParticles)) {
        _particles.resize(static_cast<std::size_t>(_config.totalParticles));
    }
}

// ---- Running ----

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
    // finishIfDone unschedules the update, so a restart has to schedule it again.
    scheduleUpdate();
}

// Ends emission only: live particles keep moving in update until their time runs out.
void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0.0f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Cleanup on an earlier removal dropped the update; a re-added emitter picks up again.
    if (!isFinished()) scheduleUpdate();
}

// New particles are advanced by the full dt in the step that creates them. finishIfDone must stay
// last because it may remove this node from its parent.
void ParticleSystem::update(float dt) {
    if (_active) emitParticles(dt);
    advanceParticles(dt);
    finishIfDone();
}

void ParticleSystem::emitParticles(float dt) {
    const auto total = static_cast<std::size_t>(_config.totalParticles);
    // A step that starts with a full list adds nothing to the counter, so a long full spell does
    // not end in a burst.
    if (_config.emissionRate > 0.0f && _particles.size() < total) {
        const float interval = 1.0f / _config.emissionRate;
        _emitCounter += dt;
        // The emitter cannot move while it emits, so its world origin is taken only once.
        const Vec2 origin = _emitCounter >= interval ? currentEmissionOrigin() : Vec2::ZERO;
        // The remainder carries over to the next step: at 10 per second and dt 0.25, two particles
        // are emitted and 0.05 seconds stay in the counter.
        while (_particles.size() < total && _emitCounter >= interval) {
            addParticle(origin);
            _emitCounter -= interval;
        }
    }
    _elapsed += dt;
    // Checked after emitting, so the step that crosses the duration still emits in full.
    if (_config.duration != DURATION_INFINITY && _elapsed >= _config.duration) stopSystem();
}

void ParticleSystem::addParticle(const Vec2& origin) {
    _particles.emplace_back();
    initParticle(_particles.back(), origin);
}

// Adding or reordering random draws here changes what a given seed reproduces.
void ParticleSystem::initParticle(Particle& p, const Vec2& origin) {
    const ParticleConfig& c = _config;
    // A life of 1 with variance 0.5 lands in [0.5, 1.5). One clamped to 0 gets zero steps below
    // instead of a division by zero, and is removed in the same update.
    p.timeToLive = std::max(0.0f, c.life + c.lifeVariance * spread());
    const float ttl = p.timeToLive;

    p.pos = _sourcePosition + Vec2(c.positionVariance.x * spread(), c.positionVariance.y * spread());
    p.startPos = origin;

    p.color = randomColor(c.startColor, c.startColorVariance);
    Color4F endColor = randomColor(c.endColor, c.endColorVariance);
    p.deltaColor = ttl > 0.0f ? colorStep(p.color, endColor, ttl) : Color4F(0, 0, 0, 0);

    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * spread());
    p.deltaSize = 0.0f;
    // The special end size means the particle keeps its start size, so the step stays 0.
    if (c.endSize != ParticleConfig::START_SIZE_EQUAL_TO_END_SIZE && ttl > 0.0f) {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVariance * spread());
        p.deltaSize = (endSize - p.size) / ttl;
    }

    p.rotation = c.startSpin + c.startSpinVariance * spread();
    float endSpin = c.endSpin + c.endSpinVariance * spread();
    p.deltaRotation = ttl > 0.0f ? (endSpin - p.rotation) / ttl : 0.0f;

    const float angle = (c.angle + c.angleVariance * spread()) * kRadiansPerDegree;
    if (c.mode == Mode::GRAVITY) {
        const auto& g = c.gravityMode;
        float speed = g.speed + g.speedVariance * spread();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = g.radialAccel + g.radialAccelVariance * spread();
        p.tangentialAccel = g.tangentialAccel + g.tangentialAccelVariance * spread();
        // Rotation is in clockwise degrees, hence the minus: a particle heading straight up, at 90
        // degrees, gets -90.
        if (g.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kRadiansPerDegree;
    } else {
        const auto& r = c.radiusMode;
        p.radius = r.startRadius + r.startRadiusVariance * spread();
        float endRadius = r.endRadius + r.endRadiusVariance * spread();
        p.deltaRadius = ttl > 0.0f ? (endRadius - p.radius) / ttl : 0.0f;
        p.angle = angle;
        // The stored rate is in radians per second, matching p.angle, whatever the field's name
        // suggests.
        p.degreesPerSecond = (r.rotatePerSecond + r.rotatePerSecondVariance * spread()) * kRadiansPerDegree;
    }
}

void ParticleSystem::advanceParticles(float dt) {
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            advanceParticle(p, dt);
            ++i;
        } else {
            // Order does not matter for drawing additive sparks; swapping keeps removal O(1).
            p = _particles.back();
            // The index stays put, so the particle swapped into this slot is still advanced in
            // this pass.
            _particles.pop_back();
        }
    }
}

void ParticleSystem::advanceParticle(Particle& p, float dt) const {
    if (_config.mode == Mode::GRAVITY) {
        Vec2 radial;
        // At the exact centre there is no outward direction, so radial stays zero rather than
        // dividing by a zero length. For (3, 4) radial is (0.6, 0.8) and tangential (-0.8, 0.6).
        if (p.pos.x != 0.0f || p.pos.y != 0.0f) radial = p.pos / p.pos.length();
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravityMode.gravity;
        // Velocity is updated before position, so this step's acceleration already moves the
        // particle.
        p.dir += accel * dt;
        p.pos += Vec2(p.dir.x * dt, p.dir.y * dt * _config.yCoordFlipped);
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is rebuilt from angle and radius on each step, replacing the one set at
        // birth.
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * _config.yCoordFlipped);
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::finishIfDone() {
    if (!isFinished()) return;
    // Idle emitters are left in place by the dozen (one per trail step): keep them empty.
    std::vector<Particle>().swap(_particles);
    unscheduleUpdate();
    // Removal may drop the last reference to this emitter, so no member may be touched after it.
    if (_autoRemoveOnFinish && getParent()) removeFromParentAndCleanup(true);
}

// The space of this value must match what particleWorldCentre expects: world for FREE, the
// parent's for RELATIVE, unused for GROUPED.
Vec2 ParticleSystem::currentEmissionOrigin() const {
    switch (_config.positionType) {
    case PositionType::FREE: return convertToWorldSpace(Vec2::ZERO);
    case PositionType::RELATIVE: return getPosition();
    case PositionType::GROUPED: break;
    }
    return Vec2::ZERO;
}

Vec2 ParticleSystem::particleWorldCentre(const Particle& p, const AffineTransform& transform) const {
    switch (_config.positionType) {
    case PositionType::FREE: {
        // Free particles stay where the emitter was when they left it.
        Vec2 worldOrigin(transform.tx, transform.ty);
        // Undoes the emitter's travel since birth: born at world x 100 with the emitter now at
        // 130, a particle at local x 5 draws at 135 - 30 = 105.
        return transform.apply(p.pos) + (p.startPos - worldOrigin);
    }
    // Only the emitter's movement within its parent is undone, so the particle still follows when
    // the parent itself moves.
    case PositionType::RELATIVE: return transform.apply(p.pos - (getPosition() - p.startPos));
    case PositionType::GROUPED: break;
    }
    return transform.apply(p.pos);
}

}  // namespace engine
