#pragma once
// Desktop input as a phone would give it:
// - the left mouse button is finger 0 (press, drag, release);
// - Ctrl + left click pins another finger at that point (ids 1, 2, ...), held until Ctrl
//   is released, so multi-finger gestures can be made with one mouse;
// - Shift + left drag is two fingers side by side (0 and a twin 150 points below, or above
//   near the bottom edge) landing, moving and lifting together, for two-finger swipes;
// - arrow keys tilt the device half a g that way while held, S shakes it for half a second
//   on both flat axes (the accelerometer reads (0, 0, -1) g at rest); when the game turns
//   the sensor on, the current reading comes at once, as a phone's first sample does;
// - Escape and Backspace are the back key;
// - a touch screen's fingers (a phone's browser) are fingers 0 to 9 in the order they land,
//   each keeping its id until it lifts; an eleventh is left out until it lifts. The mouse events
//   SDL makes up from a touch are left out.
// Losing the window's focus cancels every finger.

#include "WindowInput.h"

#include "engine/core/Types.h"

#include <functional>
#include <vector>

union SDL_Event;

namespace platform {

class SdlInputMapper {
public:
    using Sink = std::function<void(WindowInput&)>;
    // Window coordinates to design points.
    using ToDesign = std::function<engine::Vec2(int x, int y)>;
    // A touch screen's point (0 to 1 across and down the window) to design points.
    using FingerToDesign = std::function<engine::Vec2(float x, float y)>;
    static constexpr int kMaxFingers = 10;

    SdlInputMapper(Sink sink, ToDesign toDesign, FingerToDesign fingerToDesign = {});

    void handle(const SDL_Event& event);
    // Called once per frame: advances a shake.
    void frame();
    // The game has just turned the accelerometer on: report where the device stands now.
    void sensorStarted();
    static constexpr int kTwinFingerId = 100;
    // Ends every finger with "cancelled" (focus lost, app hidden).
    void cancelAll();
    std::size_t activeFingers() const {
        return (_mouseDown ? 1 : 0) + (_twinDown ? 1 : 0) + _pinned.size() + _screenFingers.size();
    }

private:
    void touch(engine::TouchPhase phase, std::vector<engine::TouchPoint> points);
    // The mouse finger, with its twin while a Shift-drag runs.
    std::vector<engine::TouchPoint> mouseFingers() const;
    void key(engine::KeyCode code, bool pressed);
    void releasePinned(engine::TouchPhase phase);
    void screenFinger(const SDL_Event& event);
    void updateTilt();
    void pushAcceleration(const engine::Acceleration& reading);

    struct ScreenFinger {
        long long sdlId;
        int id;
        engine::Vec2 point;
    };

    Sink _sink;
    ToDesign _toDesign;
    FingerToDesign _fingerToDesign;
    std::vector<ScreenFinger> _screenFingers;
    bool _mouseDown = false;
    bool _twinDown = false;
    engine::Vec2 _mousePoint;
    std::vector<engine::TouchPoint> _pinned;
    int _nextPinnedId = 1;
    int _tiltX = 0, _tiltY = 0;  // -1, 0, 1 per axis
    int _shakeFrames = 0;
    engine::Acceleration _lastReading{0, 0, -1, 0};
};

}  // namespace platform
