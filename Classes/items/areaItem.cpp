/*
 * Derives a hot spot's rectangle and centre from its lower-left corner.
 */
#include "items/areaItem.h"

engine::Rect areaItem::rect() const { return engine::Rect(x, y, width, height); }

engine::Vec2 areaItem::centre() const { return engine::Vec2(x + width / 2.0f, y + height / 2.0f); }
