#pragma once

#include "JavaBridge.h"

#include <jni.h>

namespace java {

// The bridge on a real JVM (the Android activity's, or one a test starts): looks methods up
// by class, name and signature and calls them through JNI on the calling thread. A class or
// method that cannot be found, or a Java exception, is cleared and the call counts as not
// resolved, so the game goes on as if the method were absent.
class JniJavaBridge : public JavaBridge {
public:
    explicit JniJavaBridge(JavaVM* vm) : vm_(vm) {}

    // UTF-8 (as the game's texts are) to a Java string. JNI's own conversion takes
    // "modified UTF-8" and breaks on characters beyond the basic plane (emoji in a
    // downloaded text); this goes through UTF-16 and turns invalid bytes into U+FFFD.
    static jstring newString(JNIEnv* env, const std::string& utf8);

protected:
    bool resolves(const JavaObject* target, const std::string& className, const std::string& method,
                  const std::string& signature) override;
    std::optional<JavaResult> invoke(const JavaObject* target, const JavaCall& call) override;

private:
    JNIEnv* env() const;
    // The class and method id, or a null id (with any exception cleared).
    jmethodID lookUp(JNIEnv* env, const JavaObject* target, const std::string& className, const std::string& method,
                     const std::string& signature, jclass& owner);

    JavaVM* vm_;
};

}  // namespace java
