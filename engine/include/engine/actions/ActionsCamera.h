#pragma once
// A turn about the node's own vertical axis, drawn as an x scale of cos(angle). A zero
// duration applies the end angle at once; ending on a multiple of 360 leaves the node flat.

#include "engine/actions/Action.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    // The radius and z/x angle parameters of the traditional signature are accepted for
    // compatibility; only the turn about the vertical axis (angleZ, deltaAngleZ) is drawn.
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    static OrbitCamera* create(float duration, float startAngle, float deltaAngle);
    bool initWithDuration(float duration, float startAngle, float deltaAngle);
    OrbitCamera* clone() const override;
    OrbitCamera* reverse() const override;
    void update(float progress) override;

private:
    float _startAngle = 0.0f;
    float _deltaAngle = 0.0f;
};

}  // namespace engine
