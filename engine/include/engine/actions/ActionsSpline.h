#pragma once
// Movement along cardinal splines. CardinalSplineTo follows absolute control points;
// CardinalSplineBy treats them as offsets from the node's start position. Catmull-Rom is
// the cardinal spline with tension 0.5.

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

#include <vector>

namespace engine {

using PointArray = std::vector<Vec2>;

// The point at `t` in [0, 1] between p1 and p2 of the segment p0-p1-p2-p3.
Vec2 cardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, const PointArray& points, float tension);
    bool initWithDuration(float duration, const PointArray& points, float tension);
    CardinalSplineTo* clone() const override;
    void update(float progress) override;
    const PointArray& getPoints() const { return _points; }
    float getTension() const { return _tension; }

protected:
    // Where the node should be for a point on the curve.
    virtual void updatePosition(const Vec2& curvePoint);
    Vec2 pointAt(float progress) const;

    PointArray _points;
    float _tension = 0.0f;
    float _deltaT = 0.0f;
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const PointArray& points, float tension);
    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    void updatePosition(const Vec2& curvePoint) override;

private:
    Vec2 _startPosition;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, const PointArray& points);
    CatmullRomTo* clone() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, const PointArray& points);
    CatmullRomBy* clone() const override;
};

}  // namespace engine
