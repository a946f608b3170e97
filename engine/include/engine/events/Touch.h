#pragma once
// One finger (or the mouse) in design points; its id stays the same from began to
// ended or cancelled.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    void setTouchInfo(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

private:
    int _id = 0;
    bool _started = false;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

}  // namespace engine
