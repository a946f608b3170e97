#pragma once

// What the game-over screen asks of the rescue controller: the way back.
class FailureLayerDelegate {
public:
    virtual ~FailureLayerDelegate() = default;
    virtual void returnToTop() = 0;
};
