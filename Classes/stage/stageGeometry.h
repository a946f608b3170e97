#pragma once

#include "engine/Director.h"
#include "engine/Types.h"

// Where the game's screens sit: the design size every screen is laid out in and the room
// the stage scrolls through. Screens take their sizes from here instead of writing the
// numbers again.
namespace stageGeometry {

constexpr float kScreenWidth = engine::Director::DESIGN_WIDTH;
constexpr float kScreenHeight = engine::Director::DESIGN_HEIGHT;
inline const engine::Size kScreenSize{kScreenWidth, kScreenHeight};

// The room is four screens wide; the stage opens on its third screen.
constexpr float kRoomWidth = 4.0f * kScreenWidth;
constexpr float kMinOffsetX = -(kRoomWidth - kScreenWidth);
constexpr float kMinOffsetY = -176.0f;

}  // namespace stageGeometry
