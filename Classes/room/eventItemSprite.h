#pragma once

#include "items/EventGetItemType.h"

#include "engine/render/Sprite.h"

#include <string>

// An item lying in the room that can be picked up once it is takeable. Its image is a
// plain file; the hit test is itemSprite's centred rectangle.
class eventItemSprite : public engine::Sprite {
public:
    // Not takeable until the room says so; null when the image is missing.
    static eventItemSprite* create(const std::string& imageFile, EventGetItemType kind, int itemNumber);
    bool init(const std::string& imageFile, EventGetItemType kind, int itemNumber);

    engine::Rect getRect() const;
    bool isTouchPoint(const engine::Vec2& point) const;

    bool isTakeable() const { return takeable_; }
    void setTakeable(bool takeable) { takeable_ = takeable; }
    EventGetItemType getKind() const { return kind_; }
    int getItemNumber() const { return itemNumber_; }

private:
    bool takeable_ = false;
    EventGetItemType kind_ = kEventGetItemSlot0;
    int itemNumber_ = 0;
};
