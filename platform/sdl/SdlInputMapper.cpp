/*
 * Turns SDL mouse, key and window events into touch, back-key and acceleration inputs, each handed
 * to the sink before the call returns. A press fixes which fingers exist, and later moves and
 * releases rebuild the same set from the stored state. Arrow keys and the shake share one path for
 * readings, which drops repeats. The shake advances only through frame(), so that has to be called
 * steadily.
 */
#include "SdlInputMapper.h"

#include <SDL.h>

#include <cmath>

namespace platform {

using engine::TouchPhase;

namespace {
constexpr double kTiltG = 0.5;
constexpr double kShakeG = 1.5;
// Counted in frame() calls, not time: half a second at 60 frames a second.
constexpr int kShakeFrames = 30;
// The twin finger of a Shift-drag rests this far below the mouse (design points).
constexpr float kTwinGap = 150.0f;
}  // namespace

SdlInputMapper::SdlInputMapper(Sink sink, ToDesign toDesign) : _sink(std::move(sink)), _toDesign(std::move(toDesign)) {}

void SdlInputMapper::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        if (SDL_GetModState() & KMOD_CTRL) {
            // The button's release finds _mouseDown still false and sends nothing, so this finger
            // stays down until Ctrl is let go.
            engine::TouchPoint finger{_nextPinnedId++, _toDesign(event.button.x, event.button.y)};
            _pinned.push_back(finger);
            touch(TouchPhase::BEGAN, {finger});
        } else if (!_mouseDown) {
            _mouseDown = true;
            // Shift is read only at the press; letting it go during the drag does not change the
            // number of fingers.
            _twinDown = (SDL_GetModState() & KMOD_SHIFT) != 0;
            _mousePoint = _toDesign(event.button.x, event.button.y);
            touch(TouchPhase::BEGAN, mouseFingers());
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown) {
            _mousePoint = _toDesign(event.motion.x, event.motion.y);
            touch(TouchPhase::MOVED, mouseFingers());
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mousePoint = _toDesign(event.button.x, event.button.y);
            // Sent before the flags are cleared, because mouseFingers() needs _twinDown to end the
            // twin as well.
            touch(TouchPhase::ENDED, mouseFingers());
            _mouseDown = false;
            _twinDown = false;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        if (down && event.key.repeat) break;
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: key(engine::KeyCode::KEY_BACK, down); break;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            if (!down) releasePinned(TouchPhase::ENDED);
            break;
        case SDLK_LEFT:
            // A release clears the axis only if it still points this key's way: Left down (-1),
            // Right down (1), Left up leaves 1.
            _tiltX = down ? -1 : (_tiltX == -1 ? 0 : _tiltX);
            updateTilt();
            break;
        case SDLK_RIGHT:
            _tiltX = down ? 1 : (_tiltX == 1 ? 0 : _tiltX);
            updateTilt();
            break;
        case SDLK_UP:
            _tiltY = down ? 1 : (_tiltY == 1 ? 0 : _tiltY);
            updateTilt();
            break;
        case SDLK_DOWN:
            _tiltY = down ? -1 : (_tiltY == -1 ? 0 : _tiltY);
            updateTilt();
            break;
        case SDLK_s:
            if (down) _shakeFrames = kShakeFrames;
            break;
        default: break;
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelAll();
        break;
    default: break;
    }
}

void SdlInputMapper::frame() {
    if (_shakeFrames <= 0) return;
    --_shakeFrames;
    // From 30, the calls give 29 alternating readings (29 down to 1); the last one returns to the
    // tilt the arrow keys hold.
    if (_shakeFrames == 0) {
        updateTilt();
        return;
    }
    const double sign = (_shakeFrames % 2) ? 1.0 : -1.0;
    pushAcceleration(engine::Acceleration{sign * kShakeG, sign * kShakeG, -1.0, 0.0});
}

void SdlInputMapper::sensorStarted() {
    // Goes straight to the sink, since pushAcceleration() would drop a reading equal to the last
    // one.
    WindowInput input;
    input.kind = WindowInput::Kind::Acceleration;
    input.acceleration = _lastReading;
    _sink(input);
}

std::vector<engine::TouchPoint> SdlInputMapper::mouseFingers() const {
    std::vector<engine::TouchPoint> fingers{{0, _mousePoint}};
    if (_twinDown) {
        // Design y grows upwards: a mouse at y 400 puts the twin at 250, but at y 100 it would be
        // at -50, so it goes to 250 above instead.
        const float below = _mousePoint.y - kTwinGap;
        fingers.push_back(
            {kTwinFingerId, engine::Vec2(_mousePoint.x, below >= 0.0f ? below : _mousePoint.y + kTwinGap)});
    }
    return fingers;
}

void SdlInputMapper::cancelAll() {
    if (_mouseDown) {
        touch(TouchPhase::CANCELLED, mouseFingers());
        _mouseDown = false;
        _twinDown = false;
    }
    releasePinned(TouchPhase::CANCELLED);
}

void SdlInputMapper::touch(TouchPhase phase, std::vector<engine::TouchPoint> points) {
    WindowInput input;
    input.kind = WindowInput::Kind::Touches;
    input.phase = phase;
    input.touches = std::move(points);
    _sink(input);
}

void SdlInputMapper::key(engine::KeyCode code, bool pressed) {
    WindowInput input;
    input.kind = WindowInput::Kind::Key;
    input.key = code;
    input.pressed = pressed;
    _sink(input);
}

void SdlInputMapper::releasePinned(TouchPhase phase) {
    if (_pinned.empty()) return;
    std::vector<engine::TouchPoint> fingers;
    // Emptied before the sink is called, so activeFingers() no longer counts these while it runs.
    fingers.swap(_pinned);
    _nextPinnedId = 1;
    touch(phase, std::move(fingers));
}

void SdlInputMapper::updateTilt() {
    const double x = _tiltX * kTiltG;
    const double y = _tiltY * kTiltG;
    // Keeps the total at 1 g: one axis at 0.5 gives z of about -0.866, both give about -0.707. The
    // clamp keeps a larger kTiltG from taking the root of a negative number.
    const double z = -std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
    pushAcceleration(engine::Acceleration{x, y, z, 0.0});
}

void SdlInputMapper::pushAcceleration(const engine::Acceleration& reading) {
    if (reading.x == _lastReading.x && reading.y == _lastReading.y && reading.z == _lastReading.z) return;
    _lastReading = reading;
    WindowInput input;
    input.kind = WindowInput::Kind::Acceleration;
    input.acceleration = reading;
    _sink(input);
}

}  // namespace platform
