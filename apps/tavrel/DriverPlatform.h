#pragma once

#include <cstdint>
#include <string>

namespace engine {
class InputQueue;
}

namespace tavrel {

// What the automation needs from the platform it runs on (the headless backend or the
// window): its input queue, the lifecycle moves, the last drawn frame and a way out.
class DriverPlatform {
public:
    virtual ~DriverPlatform() = default;

    virtual engine::InputQueue& inputQueue() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Frames drawn so far and the virtual time they reach.
    virtual uint64_t frameCount() const = 0;
    virtual double time() const = 0;
    // Writes the last drawn frame as a PNG; false when there is none or it cannot be written.
    virtual bool saveFrame(const std::string& pngPath) = 0;
};

}  // namespace tavrel
