/*
 * Turns a node's orbit angle steadily from a start angle by a given number of degrees over the
 * action's duration.
 */
#include "engine/actions/ActionsCamera.h"

#include "engine/core/Node.h"

#include <cmath>

namespace engine {

// Only the duration and the two Z angles are used; the remaining arguments are ignored.
OrbitCamera* OrbitCamera::create(float duration, float, float, float angleZ, float deltaAngleZ, float, float) {
    return create(duration, angleZ, deltaAngleZ);
}

OrbitCamera* OrbitCamera::create(float duration, float startAngle, float deltaAngle) {
    auto* orbit = new OrbitCamera();
    return autoreleaseOrDelete(orbit, orbit->initWithDuration(duration, startAngle, deltaAngle));
}

bool OrbitCamera::initWithDuration(float duration, float startAngle, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    _startAngle = startAngle;
    _deltaAngle = deltaAngle;
    return true;
}

OrbitCamera* OrbitCamera::clone() const { return create(_duration, _startAngle, _deltaAngle); }

// Starts where the original ends: from 30 by 90 becomes from 120 by -90, which ends at 30.
OrbitCamera* OrbitCamera::reverse() const { return create(_duration, _startAngle + _deltaAngle, -_deltaAngle); }

void OrbitCamera::update(float progress) {
    if (!_target) return;
    // From 90 by 270, halfway gives 225 and the end gives 360, which the check below turns into 0.
    float angle = _startAngle + _deltaAngle * progress;
    // Whole turns land exactly face-on, with no leftover narrowing.
    if (progress >= 1.0f && std::fmod(angle, 360.0f) == 0.0f) angle = 0.0f;
    _target->setOrbitAngle(angle);
}

}  // namespace engine
