#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The game's door to the Android Java side: named static methods called by class, method
// name and JNI signature. Whatever runs underneath (a JVM, or the desktop stand-in that
// records every call), a method the Java side does not have is a silent no-op: the typed
// calls then return false, 0 or a null object and nothing else happens.
namespace java {

// One argument of a Java call. Strings are UTF-8; they become Java strings on a JVM.
using Arg = std::variant<std::string, int, bool>;
using Args = std::vector<Arg>;

// A Java object handed back by a call (for example the alert dialog from "createInstance").
// Opaque to the game; it only goes back into JavaBridge::callVoid.
class JavaObject {
public:
    virtual ~JavaObject() = default;
};
using ObjectRef = std::shared_ptr<JavaObject>;

// One call as the Java side saw it; the desktop bridge keeps a list of these.
struct JavaCall {
    std::string className;  // "com/velko/qid/AppActivity"
    std::string method;     // "sendScreenName"
    std::string signature;  // "(Ljava/lang/String;)V"
    Args args;

    bool operator==(const JavaCall&) const = default;
};

// What a resolved method returned; std::monostate for a void method.
using JavaResult = std::variant<std::monostate, bool, int, ObjectRef>;

// The bridge itself. This base class is the bridge of a platform without a Java side: it
// resolves nothing, so every call is a no-op. Platforms derive from it and override invoke.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // The installed bridge; a no-op bridge until one is installed.
    static JavaBridge& instance();
    // Makes `bridge` the one instance() returns; nullptr goes back to the no-op bridge.
    static void install(std::shared_ptr<JavaBridge> bridge);

    // True when the Java side has this static method (for callers with a fallback value).
    bool hasStaticMethod(const std::string& className, const std::string& method, const std::string& signature);

    void callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const Args& args = {});
    bool callStaticBool(const std::string& className, const std::string& method, const std::string& signature,
                        const Args& args = {});
    int callStaticInt(const std::string& className, const std::string& method, const std::string& signature,
                      const Args& args = {});
    ObjectRef callStaticObject(const std::string& className, const std::string& method, const std::string& signature,
                               const Args& args = {});
    // An instance method of an object returned earlier; a null object is a no-op.
    void callVoid(const ObjectRef& object, const std::string& method, const std::string& signature,
                  const Args& args = {});

protected:
    // Looks a method up without calling it. For an instance method `target` is its object.
    virtual bool resolves(const JavaObject* target, const std::string& className, const std::string& method,
                          const std::string& signature);
    // Runs a call; std::nullopt when the method does not resolve. For an instance call
    // `target` is the object and call.className is left empty for the bridge to fill in.
    virtual std::optional<JavaResult> invoke(const JavaObject* target, const JavaCall& call);
};

}  // namespace java
