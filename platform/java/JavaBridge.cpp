/*
 * Sends each typed Java call through the bridge's one virtual invoke and turns the optional
 * variant it returns into a plain bool, int or object. A static call passes a null target; an
 * instance call passes its object and an empty class name. The current bridge sits in a single
 * shared pointer that install replaces and instance reads on each call.
 */
#include "JavaBridge.h"

#include <utility>

namespace java {

namespace {

std::shared_ptr<JavaBridge>& installedBridge() {
    static std::shared_ptr<JavaBridge> bridge;
    return bridge;
}

// T is deduced from the fallback alone, so false selects bool and ObjectRef{} selects an object. A
// result of another type also gives the fallback: an int 1 read through callStaticBool comes back
// as false.
template <typename T>
T resultAs(const std::optional<JavaResult>& result, T fallback) {
    if (result) {
        if (const T* value = std::get_if<T>(&*result)) {
            return *value;
        }
    }
    return fallback;
}

}  // namespace

JavaBridge& JavaBridge::instance() {
    static JavaBridge noJavaSide;
    const auto& bridge = installedBridge();
    return bridge ? *bridge : noJavaSide;
}

// Releases the share held on the previous bridge, so a reference taken from instance() must not be
// kept across this call.
void JavaBridge::install(std::shared_ptr<JavaBridge> bridge) { installedBridge() = std::move(bridge); }

bool JavaBridge::hasStaticMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) {
    return resolves(nullptr, className, method, signature);
}

void JavaBridge::callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                                const Args& args) {
    invoke(nullptr, {className, method, signature, args});
}

bool JavaBridge::callStaticBool(const std::string& className, const std::string& method, const std::string& signature,
                                const Args& args) {
    return resultAs(invoke(nullptr, {className, method, signature, args}), false);
}

int JavaBridge::callStaticInt(const std::string& className, const std::string& method, const std::string& signature,
                              const Args& args) {
    return resultAs(invoke(nullptr, {className, method, signature, args}), 0);
}

ObjectRef JavaBridge::callStaticObject(const std::string& className, const std::string& method,
                                       const std::string& signature, const Args& args) {
    return resultAs(invoke(nullptr, {className, method, signature, args}), ObjectRef{});
}

void JavaBridge::callVoid(const ObjectRef& object, const std::string& method, const std::string& signature,
                          const Args& args) {
    // To invoke a null target means a static call, so a null object has to stop here instead of
    // arriving there with an empty class name.
    if (object) {
        invoke(object.get(), {"", method, signature, args});
    }
}

bool JavaBridge::resolves(const JavaObject*, const std::string&, const std::string&, const std::string&) {
    return false;
}

std::optional<JavaResult> JavaBridge::invoke(const JavaObject*, const JavaCall&) { return std::nullopt; }

}  // namespace java
