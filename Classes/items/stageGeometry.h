#pragma once

#include "engine/core/Director.h"
#include "engine/core/Types.h"

// Where the game's screens sit and in which order the stage draws them: the design size
// every screen is laid out in, the room the stage scrolls through, the item list's slots
// and the z-orders of the stage's children. Screens take these from here instead of
// writing the numbers again.
namespace stageGeometry {

constexpr float kScreenWidth = engine::Director::DESIGN_WIDTH;
constexpr float kScreenHeight = engine::Director::DESIGN_HEIGHT;
inline const engine::Size kScreenSize{kScreenWidth, kScreenHeight};

// The room is four screens wide; the stage opens on its third screen.
constexpr float kRoomWidth = 4.0f * kScreenWidth;
constexpr float kMinOffsetX = -(kRoomWidth - kScreenWidth);
constexpr float kMinOffsetY = -176.0f;

// The item list: four slots of equal width along the bottom edge, with equal gaps between
// them and at both ends.
constexpr int kSlotCount = 4;
constexpr float kSlotWidth = 122.0f;
constexpr float kSlotGap = (kScreenWidth - kSlotCount * kSlotWidth) / (kSlotCount + 1);
constexpr float kFlightTargetY = 60.0f;

// The left edge of a slot, which is where the slot node sits.
constexpr float slotLeft(int slot) {
    return static_cast<float>(slot) * kSlotWidth + static_cast<float>(slot + 1) * kSlotGap;
}

// Where a taken item's picture flies to: the slot's middle, in whole points, just below
// the icon's centre.
constexpr engine::Vec2 flightTarget(int slot) {
    return {static_cast<float>(static_cast<int>(slotLeft(slot) + kSlotWidth / 2.0f)), kFlightTargetY};
}

// The draw order of the stage. Children of the stage (their tags are stageScene::Tag):
enum StageZOrder {
    kScrollViewZ = 0,
    kTutorialLayerZ = 1,
    kItemListZ = 2,
    kHeaderZ = 6,
    kStartLayerZ = 12,
    kFinishLayerZ = 13,
    kParticleLayerZ = 14,
    kPauseLayerZ = 15,
};

// Children of the scroll view's container, above the room picture.
enum RoomZOrder {
    kMouseCounterZ = 3,
    kRoomMapZ = 4,
};

// Children of the header (their tags are stageScene::HeaderTag); the clock hands are a
// child of the stopwatch.
enum HeaderZOrder {
    kSecondsLabelZ = 6,
    kCancelButtonZ = 6,
    kTimeBarZ = 7,
    kGaugeZ = 8,
    kGaugeCoverZ = 9,
    kStopwatchZ = 10,
    kClockHandsZ = 11,
};

// Children of the item list: the trail below the flying picture.
enum ItemListZOrder {
    kTrailZ = 0,
    kFlyingItemZ = 1,
};

}  // namespace stageGeometry
