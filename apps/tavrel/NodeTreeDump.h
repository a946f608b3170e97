#pragma once

#include <picojson.h>

namespace engine {
class Node;
}

namespace tavrel {

// A node and everything below it as the dump's "tree": class, tag, z, x, y, scaleX, scaleY,
// rotation, opacity, visible, the image (file or frame name) or the text it shows, and its
// children in draw order.
picojson::value nodeTreeToJson(const engine::Node& node);

}  // namespace tavrel
