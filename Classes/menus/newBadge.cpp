/*
 * Builds the badge as a pink sprite that flashes between two pictures, with the text as its child.
 * The text therefore follows the badge's position and scale: raised by 10 on a badge scaled to
 * 0.7, it sits 7 points above the centre.
 */
#include "menus/newBadge.h"

#include "app/buildingKit.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

namespace {

constexpr const char* kPinkBase = "stage_new!_base_pink.png";
constexpr const char* kGreenBase = "stage_new!_base_green.png";
constexpr float kFrameSeconds = 0.2f;

}  // namespace

engine::Sprite* newBadge::create(float textRaise) {
    auto* badge = engine::Sprite::create(kPinkBase);
    if (!badge) return nullptr;
    if (auto* text = engine::Sprite::create("stage_new!_text.png")) {
        const engine::Size size = badge->getContentSize();
        text->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f + textRaise));
        badge->addChild(text);
    }
    // Each cycle ends on the badge's own pink frame.
    buildingKit::repeatFrames(badge, {kPinkBase, kGreenBase}, kFrameSeconds, buildingKit::Source::kFile);
    return badge;
}
