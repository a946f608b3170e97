#pragma once

// How the pause popup hands its answer to its owner: resume true goes on playing, false
// leaves the stage.
class pauseLayerDelegate {
public:
    virtual ~pauseLayerDelegate() = default;
    virtual void removeResumeLayer(bool resume) = 0;
};
