/*
 * Turns a node and everything below it into nested JSON, one object for each node.
 * nodeTreeToJson() fills in the node's own values, gets a picture name from imageOf() for nodes
 * that are not labels, and calls itself for the children.
 */
#include "NodeTreeDump.h"

#include "ClassName.h"
#include "JsonText.h"

#include "engine/core/Node.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"

#include <optional>
#include <string>

namespace tavrel {

namespace {

// No value means a node of none of these kinds; the caller leaves "image" out for that and for an
// empty name alike.
std::optional<std::string> imageOf(const engine::Node& node) {
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        return sprite->getResourceName();
    }
    if (const auto* image = dynamic_cast<const engine::ui::ImageView*>(&node)) {
        return image->getResourceName();
    }
    if (const auto* button = dynamic_cast<const engine::ui::Button*>(&node)) {
        return button->getResourceName();
    }
    if (const auto* particles = dynamic_cast<const engine::ParticleSystemQuad*>(&node)) {
        return particles->getResourceName();
    }
    return std::nullopt;
}

}  // namespace

picojson::value nodeTreeToJson(const engine::Node& node) {
    picojson::object object;
    object["class"] = picojson::value(classNameOf(node));
    // picojson keeps numbers as doubles, so integers are converted. Floats go through jsonNumber()
    // instead, which makes 0.1f read 0.1 and turns NaN into null.
    object["tag"] = picojson::value(static_cast<double>(node.getTag()));
    object["z"] = picojson::value(static_cast<double>(node.getLocalZOrder()));
    object["x"] = jsonNumber(node.getPositionX());
    object["y"] = jsonNumber(node.getPositionY());
    object["scaleX"] = jsonNumber(node.getScaleX());
    object["scaleY"] = jsonNumber(node.getScaleY());
    object["rotation"] = jsonNumber(node.getRotation());
    object["opacity"] = picojson::value(static_cast<double>(node.getOpacity()));
    object["visible"] = picojson::value(node.isVisible());
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        object["text"] = picojson::value(label->getString());
    } else if (const auto image = imageOf(node); image && !image->empty()) {
        object["image"] = picojson::value(*image);
    }
    picojson::array children;
    // Children keep the order getChildren() gives. A leaf gets an empty array, so the key is
    // present in each object.
    for (const engine::Node* child : node.getChildren()) {
        children.push_back(nodeTreeToJson(*child));
    }
    object["children"] = picojson::value(std::move(children));
    return picojson::value(std::move(object));
}

}  // namespace tavrel
