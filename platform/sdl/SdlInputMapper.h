#pragma once
// Desktop input as a phone would give it:
// - the left mouse button is finger 0 (press, drag, release);
// - Ctrl + left click pins another finger at that point (ids 1, 2, ...), held until Ctrl
//   is released, so multi-finger gestures can be made with one mouse;
// - arrow keys tilt the device half a g that way while held, S shakes it for half a second
//   (the accelerometer reads (0, 0, -1) g at rest);
// - Escape and Backspace are the back key.
// Losing the window's focus cancels every finger.

#include "WindowInput.h"

#include "engine/Types.h"

#include <functional>
#include <vector>

union SDL_Event;

namespace platform {

class SdlInputMapper {
public:
    using Sink = std::function<void(WindowInput&)>;
    // Window coordinates to design points.
    using ToDesign = std::function<engine::Vec2(int x, int y)>;

    SdlInputMapper(Sink sink, ToDesign toDesign);

    void handle(const SDL_Event& event);
    // Called once per frame: advances a shake.
    void frame();
    // Ends every finger with "cancelled" (focus lost, app hidden).
    void cancelAll();
    std::size_t activeFingers() const { return (_mouseDown ? 1 : 0) + _pinned.size(); }

private:
    void touch(engine::TouchPhase phase, std::vector<engine::TouchPoint> points);
    void key(engine::KeyCode code, bool pressed);
    void releasePinned(engine::TouchPhase phase);
    void updateTilt();
    void pushAcceleration(const engine::Acceleration& reading);

    Sink _sink;
    ToDesign _toDesign;
    bool _mouseDown = false;
    engine::Vec2 _mousePoint;
    std::vector<engine::TouchPoint> _pinned;
    int _nextPinnedId = 1;
    int _tiltX = 0, _tiltY = 0;  // -1, 0, 1 per axis
    int _shakeFrames = 0;
    engine::Acceleration _lastReading{0, 0, -1, 0};
};

} // namespace platform
