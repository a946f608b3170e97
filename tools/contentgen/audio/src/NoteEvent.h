#pragma once

#include <cstddef>

namespace contentgen {

// One note of a sound recipe, placed in time: when it starts, how long the key is held
// (the instrument's release rings on after that) and at which pitch.
struct NoteEvent {
    double startSeconds = 0.0;
    double holdSeconds = 0.0;
    double frequency = 0.0;
    double velocity = 1.0;
    std::size_t instrument = 0;
};

}  // namespace contentgen
