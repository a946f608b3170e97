#include "engine/actions/ActionsSpline.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Tangents scaled by (1 - tension) / 2; tension 0.5 gives Catmull-Rom.
    const float s = (1.0f - tension) / 2.0f;
    const float b1 = s * ((-t3 + (2.0f * t2)) - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const PointArray& points, float tension) {
    auto* action = new CardinalSplineTo();
    return autoreleaseOrDelete(action, action->initWithDuration(duration, points, tension));
}

bool CardinalSplineTo::initWithDuration(float duration, const PointArray& points, float tension) {
    if (points.empty()) return false;
    ActionInterval::initWithDuration(duration);
    _points = points;
    _tension = tension;
    _deltaT = points.size() > 1 ? 1.0f / static_cast<float>(points.size() - 1) : 1.0f;
    return true;
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(_duration, _points, _tension); }

Vec2 CardinalSplineTo::pointAt(float progress) const {
    const long last = static_cast<long>(_points.size()) - 1;
    if (last <= 0) return _points.front();
    long segment;
    float local;
    if (progress >= 1.0f) {
        segment = last;
        local = 1.0f;
    } else {
        segment = static_cast<long>(std::floor(std::max(progress, 0.0f) / _deltaT));
        local = (progress - _deltaT * static_cast<float>(segment)) / _deltaT;
    }
    auto at = [&](long i) { return _points[static_cast<std::size_t>(std::clamp(i, 0L, last))]; };
    return cardinalSplineAt(at(segment - 1), at(segment), at(segment + 1), at(segment + 2), _tension, local);
}

void CardinalSplineTo::update(float progress) {
    if (_target) updatePosition(pointAt(progress));
}

void CardinalSplineTo::updatePosition(const Vec2& curvePoint) { _target->setPosition(curvePoint); }

CardinalSplineBy* CardinalSplineBy::create(float duration, const PointArray& points, float tension) {
    auto* action = new CardinalSplineBy();
    return autoreleaseOrDelete(action, action->initWithDuration(duration, points, tension));
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(_duration, _points, _tension); }

CardinalSplineBy* CardinalSplineBy::reverse() const {
    PointArray reversed(_points.rbegin(), _points.rend());
    return create(_duration, reversed, _tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    _startPosition = target->getPosition();
}

void CardinalSplineBy::updatePosition(const Vec2& curvePoint) { _target->setPosition(_startPosition + curvePoint); }

CatmullRomTo* CatmullRomTo::create(float duration, const PointArray& points) {
    auto* action = new CatmullRomTo();
    return autoreleaseOrDelete(action, action->initWithDuration(duration, points, 0.5f));
}

CatmullRomTo* CatmullRomTo::clone() const { return create(_duration, _points); }

CatmullRomBy* CatmullRomBy::create(float duration, const PointArray& points) {
    auto* action = new CatmullRomBy();
    return autoreleaseOrDelete(action, action->initWithDuration(duration, points, 0.5f));
}

CatmullRomBy* CatmullRomBy::clone() const { return create(_duration, _points); }

}  // namespace engine
