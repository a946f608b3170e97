/*
 * Turns SDL events into WindowInput records and hands them straight to the sink. handle tracks the
 * mouse finger, its twin, the pinned fingers and the screen's fingers, while the arrow keys set a
 * tilt that goes out as an acceleration reading. A shake advances only through frame, and
 * cancelAll ends whatever is still down.
 */
#include "SdlInputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

using engine::TouchPhase;

namespace {
constexpr double kTiltG = 0.5;
constexpr double kShakeG = 1.5;
// Counted in calls of frame, so the shake lasts half a second at 60 calls a second.
constexpr int kShakeFrames = 30;
// The twin finger of a Shift-drag rests this far below the mouse (design points).
constexpr float kTwinGap = 150.0f;
}  // namespace

SdlInputMapper::SdlInputMapper(Sink sink, ToDesign toDesign, FingerToDesign fingerToDesign)
    : _sink(std::move(sink)), _toDesign(std::move(toDesign)), _fingerToDesign(std::move(fingerToDesign)) {}

void SdlInputMapper::handle(const SDL_Event& event) {
    // A touch also arrives as made-up mouse events; the fingers themselves are the touch.
    const bool mouseFromTouch = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
                                    ? event.button.which == SDL_TOUCH_MOUSEID
                                    : event.type == SDL_MOUSEMOTION && event.motion.which == SDL_TOUCH_MOUSEID;
    // Without a FingerToDesign, screenFinger drops the finger events, so the made-up mouse events
    // are let through and a touch acts as the mouse.
    if (mouseFromTouch && _fingerToDesign) return;
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: screenFinger(event); break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT) break;
        if (SDL_GetModState() & KMOD_CTRL) {
            // A pinned finger does not set _mouseDown, so letting go of the button leaves it down
            // until releasePinned.
            engine::TouchPoint finger{_nextPinnedId++, _toDesign(event.button.x, event.button.y)};
            _pinned.push_back(finger);
            touch(TouchPhase::BEGAN, {finger});
        } else if (!_mouseDown) {
            _mouseDown = true;
            // Shift is read only at the press: the twin is there, or not, for the whole drag,
            // whatever the key does later.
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
            // Sent before the flags are cleared, since mouseFingers adds the twin only while
            // _twinDown is set.
            touch(TouchPhase::ENDED, mouseFingers());
            _mouseDown = false;
            _twinDown = false;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        // A held key repeats its key-down; passed on, a held S would keep restarting the shake and
        // the back key would be pressed again and again.
        if (down && event.key.repeat) break;
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: key(engine::KeyCode::KEY_BACK, down); break;
        // A dialog's first button.
        case SDLK_RETURN:
        case SDLK_KP_ENTER: key(engine::KeyCode::KEY_ENTER, down); break;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            if (!down) releasePinned(TouchPhase::ENDED);
            break;
        case SDLK_LEFT:
            // Letting go clears the axis only if this key still owns it: press Left (-1), press
            // Right (1), release Left, and the tilt stays 1.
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
    if (_shakeFrames == 0) {
        updateTilt();
        return;
    }
    // The first call takes the count from 30 to 29, odd, and sends +1.5 g on x and y; the next, at
    // 28, sends -1.5 g. The call that reaches 0 sends the arrow keys' tilt instead, so the shake
    // does not leave its last reading behind.
    const double sign = (_shakeFrames % 2) ? 1.0 : -1.0;
    pushAcceleration(engine::Acceleration{sign * kShakeG, sign * kShakeG, -1.0, 0.0});
}

void SdlInputMapper::sensorStarted() {
    WindowInput input;
    input.kind = WindowInput::Kind::Acceleration;
    // Goes to the sink directly, because pushAcceleration would drop a reading equal to
    // _lastReading.
    input.acceleration = _lastReading;
    _sink(input);
}

std::vector<engine::TouchPoint> SdlInputMapper::mouseFingers() const {
    std::vector<engine::TouchPoint> fingers{{0, _mousePoint}};
    if (_twinDown) {
        // Design y grows upwards: at y = 400 the twin is at 250, while at y = 100 it would be at
        // -50, so it goes above, to 250.
        const float below = _mousePoint.y - kTwinGap;
        fingers.push_back(
            {kTwinFingerId, engine::Vec2(_mousePoint.x, below >= 0.0f ? below : _mousePoint.y + kTwinGap)});
    }
    return fingers;
}

void SdlInputMapper::screenFinger(const SDL_Event& event) {
    if (!_fingerToDesign) return;
    const long long sdlId = event.tfinger.fingerId;
    auto known = std::find_if(_screenFingers.begin(), _screenFingers.end(),
                              [sdlId](const ScreenFinger& finger) { return finger.sdlId == sdlId; });
    const engine::Vec2 point = _fingerToDesign(event.tfinger.x, event.tfinger.y);
    if (event.type == SDL_FINGERDOWN) {
        // A finger beyond kMaxFingers gets no entry, so its later motion and lift find nothing and
        // are dropped.
        if (known != _screenFingers.end() || _screenFingers.size() >= std::size_t(kMaxFingers)) return;
        int id = 0;
        // Takes the lowest free id: with 0 and 2 down, the next finger is 1.
        while (std::any_of(_screenFingers.begin(), _screenFingers.end(),
                           [id](const ScreenFinger& finger) { return finger.id == id; }))
            ++id;
        _screenFingers.push_back({sdlId, id, point});
        touch(TouchPhase::BEGAN, {{id, point}});
        return;
    }
    if (known == _screenFingers.end()) return;  // a finger that never got an id
    // Copied out now, because the erase below invalidates the iterator.
    const int id = known->id;
    known->point = point;
    if (event.type == SDL_FINGERUP) _screenFingers.erase(known);
    touch(event.type == SDL_FINGERUP ? TouchPhase::ENDED : TouchPhase::MOVED, {{id, point}});
}

// Each finger is cancelled at its last known point and then forgotten, so a release that arrives
// later matches nothing and sends no ENDED after the CANCELLED. With no finger down nothing is
// sent.
void SdlInputMapper::cancelAll() {
    if (!_screenFingers.empty()) {
        std::vector<engine::TouchPoint> fingers;
        for (const ScreenFinger& finger : _screenFingers) fingers.push_back({finger.id, finger.point});
        _screenFingers.clear();
        touch(TouchPhase::CANCELLED, std::move(fingers));
    }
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
    // Emptied before the sink is called; with no pinned finger left, the ids can start from 1
    // again.
    fingers.swap(_pinned);
    _nextPinnedId = 1;
    touch(phase, std::move(fingers));
}

void SdlInputMapper::updateTilt() {
    const double x = _tiltX * kTiltG;
    const double y = _tiltY * kTiltG;
    // Keeps the whole reading at 1 g: one arrow gives x = 0.5 and z = -0.866, two give 0.5, 0.5
    // and -0.707. The max keeps the root real if kTiltG is raised.
    const double z = -std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
    pushAcceleration(engine::Acceleration{x, y, z, 0.0});
}

void SdlInputMapper::pushAcceleration(const engine::Acceleration& reading) {
    // Arrow events come here even when the tilt has not changed, as when Left is released while
    // Right holds the axis; such a reading is not sent again.
    if (reading.x == _lastReading.x && reading.y == _lastReading.y && reading.z == _lastReading.z) return;
    _lastReading = reading;
    WindowInput input;
    input.kind = WindowInput::Kind::Acceleration;
    input.acceleration = reading;
    _sink(input);
}

}  // namespace platform
