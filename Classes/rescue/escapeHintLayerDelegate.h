#pragma once

// How the hint popup asks its owner to take it away.
class escapeHintLayerDelegate {
public:
    virtual ~escapeHintLayerDelegate() = default;
    virtual void destryEscapeHintLayer() = 0;
};
