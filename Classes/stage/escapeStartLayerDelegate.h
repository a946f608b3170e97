#pragma once

// How the start overlay tells its owner that its comic scene has ended.
class escapeStartLayerDelegate {
public:
    virtual ~escapeStartLayerDelegate() = default;
    virtual void finishEscapeStartAnimation() = 0;
};
