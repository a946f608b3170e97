#pragma once

#include <string>
#include <typeinfo>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace tavrel {

// The readable C++ class name of a type, without the engine's namespace
// ("engine::Sprite" -> "Sprite", "stageScene" stays "stageScene").
std::string readableClassName(const std::type_info& type);
// The dynamic class of a node.
std::string classNameOf(const engine::Node& node);
// The name the automation gives a scene: the class of the first layer it holds (its screen);
// without one, the scene's own class when the game derived it, else its first child's. A
// transition is named after its incoming scene.
std::string screenClassOf(const engine::Scene& scene);

}  // namespace tavrel
