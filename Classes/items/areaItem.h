#pragma once

#include "engine/core/Types.h"

#include <string>

// One hot spot of the room: where it lies (room coordinates, lower-left corner), which
// close-up it opens, and the picture the room map may draw on it.
struct areaItem {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int areaNumber = 0;
    // A per-run mark a close-up may set (the roof remembers the released pigeon in it).
    bool flag = false;
    std::string picture;
    bool showPicture = false;

    engine::Rect rect() const;
    engine::Vec2 centre() const;
};
