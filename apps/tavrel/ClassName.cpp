/*
 * Names engine objects by their runtime type: the type name is demangled and loses a leading
 * engine prefix. For a scene, a transition is first followed by recursion to its incoming scene,
 * then the direct children are searched for a layer, and only then do the fallbacks apply.
 */
#include "ClassName.h"

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tavrel {

std::string readableClassName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, so free is the deleter; if it fails, the raw type
    // name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view engineNamespace = "engine::";
    if (name.starts_with(engineNamespace)) {
        name.erase(0, engineNamespace.size());
    }
    return name;
}

std::string classNameOf(const engine::Node& node) { return readableClassName(typeid(node)); }

std::string screenClassOf(const engine::Scene& scene) {
    if (const auto* transition = dynamic_cast<const engine::TransitionScene*>(&scene)) {
        if (const engine::Scene* incoming = transition->getInScene()) {
            return screenClassOf(*incoming);
        }
    }
    const auto& children = scene.getChildren();
    for (const engine::Node* child : children) {
        if (dynamic_cast<const engine::Layer*>(child)) {
            return classNameOf(*child);
        }
    }
    // The empty test also guards front() below: a plain engine::Scene without children answers
    // "Scene".
    if (typeid(scene) != typeid(engine::Scene) || children.empty()) {
        return classNameOf(scene);
    }
    return classNameOf(*children.front());
}

}  // namespace tavrel
