/*
 * Carries the game's calls into a real JVM. Both resolves and invoke get the thread's environment
 * and go through lookUp, which finds the class and method; invoke then converts the arguments,
 * picks the JNI call by the signature's return letter and wraps a returned object. Java exceptions
 * are cleared here, and a failed lookup or a throwing method counts as unresolved.
 */
#include "JniJavaBridge.h"

#include "Utf8Text.h"

#include <vector>

namespace java {

namespace {

// An object handed back by Java, kept alive by a global reference until the game drops it.
class JniJavaObject : public JavaObject {
public:
    JniJavaObject(JavaVM* vm, JNIEnv* env, jobject local) : vm_(vm), object_(env->NewGlobalRef(local)) {}
    // A JNIEnv belongs to one thread, while the last reference may be dropped on another. The
    // object therefore keeps the JavaVM and asks it for the current thread's environment.
    ~JniJavaObject() override {
        JNIEnv* env = nullptr;
        if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
            env->DeleteGlobalRef(object_);
        }
    }
    jobject object() const { return object_; }

private:
    JavaVM* vm_;
    jobject object_;
};

// A pending exception must be cleared before most other JNI calls are allowed, and it would
// otherwise surface in Java once native code returns.
bool clearedException(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// The return type letter of a JNI method signature ('V', 'Z', 'I', 'L', '[' ...).
char returnType(const std::string& signature) {
    // For "(I)Z" the bracket is at 2 and the letter at 3.
    const auto close = signature.rfind(')');
    return close == std::string::npos || close + 1 >= signature.size() ? '?' : signature[close + 1];
}

}  // namespace

// Builds UTF-16 itself because JNI's NewStringUTF expects modified UTF-8, which encodes characters
// past U+FFFF differently. The result is a local reference the caller releases.
jstring JniJavaBridge::newString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> utf16;
    // Enough for any text, as no sequence yields more UTF-16 units than it has bytes.
    utf16.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t code = Utf8Text::decodeAt(utf8, i);
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction, giving the pair 0xD83D, 0xDE00.
            utf16.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
            utf16.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            utf16.push_back(static_cast<jchar>(code));
        }
    }
    return env->NewString(utf16.data(), static_cast<jsize>(utf16.size()));
}

JNIEnv* JniJavaBridge::env() const {
    JNIEnv* env = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        return env;
    }
    // The engine thread is attached once and stays attached for the life of the process.
    return vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK ? env : nullptr;
}

// On success `owner` is a local reference the caller must delete; on failure there is nothing to
// release. A target that is not a JniJavaObject does not resolve.
jmethodID JniJavaBridge::lookUp(JNIEnv* env, const JavaObject* target, const std::string& className,
                                const std::string& method, const std::string& signature, jclass& owner) {
    if (target) {
        const auto* object = dynamic_cast<const JniJavaObject*>(target);
        owner = object ? env->GetObjectClass(object->object()) : nullptr;
    } else {
        owner = env->FindClass(className.c_str());
    }
    if (!owner || clearedException(env)) {
        // With a null owner the condition stops before its exception check, so the error FindClass
        // raised is cleared here.
        clearedException(env);
        return nullptr;
    }
    // JNI looks up instance and static methods separately; neither lookup finds the other kind.
    jmethodID id = target ? env->GetMethodID(owner, method.c_str(), signature.c_str())
                          : env->GetStaticMethodID(owner, method.c_str(), signature.c_str());
    if (!id || clearedException(env)) {
        clearedException(env);
        env->DeleteLocalRef(owner);
        return nullptr;
    }
    return id;
}

bool JniJavaBridge::resolves(const JavaObject* target, const std::string& className, const std::string& method,
                             const std::string& signature) {
    JNIEnv* env = this->env();
    jclass owner = nullptr;
    if (!env || !lookUp(env, target, className, method, signature, owner)) {
        return false;
    }
    env->DeleteLocalRef(owner);
    return true;
}

std::optional<JavaResult> JniJavaBridge::invoke(const JavaObject* target, const JavaCall& call) {
    JNIEnv* env = this->env();
    jclass owner = nullptr;
    const jmethodID id = env ? lookUp(env, target, call.className, call.method, call.signature, owner) : nullptr;
    if (!id) {
        return std::nullopt;
    }
    // Slots are filled by each argument's own type, not by the signature, so the caller must pass
    // matching ones: an int for 'I', a bool for 'Z'.
    std::vector<jvalue> args(call.args.size());
    std::vector<jobject> locals;
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (const auto* text = std::get_if<std::string>(&call.args[i])) {
            args[i].l = newString(env, *text);
            locals.push_back(args[i].l);
        } else if (const auto* number = std::get_if<int>(&call.args[i])) {
            args[i].i = *number;
        } else {
            args[i].z = std::get<bool>(call.args[i]) ? JNI_TRUE : JNI_FALSE;
        }
    }
    // The cast cannot give null here, because lookUp has already turned away other object types.
    const jobject self = target ? dynamic_cast<const JniJavaObject*>(target)->object() : nullptr;
    JavaResult result;
    switch (returnType(call.signature)) {
    case 'Z':
        result = (self ? env->CallBooleanMethodA(self, id, args.data())
                       : env->CallStaticBooleanMethodA(owner, id, args.data())) == JNI_TRUE;
        break;
    case 'I':
        result = static_cast<int>(self ? env->CallIntMethodA(self, id, args.data())
                                       : env->CallStaticIntMethodA(owner, id, args.data()));
        break;
    case 'L':
    case '[': {
        const jobject object =
            self ? env->CallObjectMethodA(self, id, args.data()) : env->CallStaticObjectMethodA(owner, id, args.data());
        if (object) {
            // The wrapper takes its global reference before the local one is deleted.
            result = ObjectRef(std::make_shared<JniJavaObject>(vm_, env, object));
            env->DeleteLocalRef(object);
        } else {
            // A Java null still yields an ObjectRef, which tells it apart from a void result.
            result = ObjectRef();
        }
        break;
    }
    default:
        self ? env->CallVoidMethodA(self, id, args.data()) : env->CallStaticVoidMethodA(owner, id, args.data());
        break;
    }
    // A thread attached from native code has no return to Java that would free its local
    // references, so they are deleted by hand. DeleteLocalRef is allowed while an exception is
    // pending, so this can precede the check below.
    for (const jobject local : locals) {
        env->DeleteLocalRef(local);
    }
    env->DeleteLocalRef(owner);
    if (clearedException(env)) {
        return std::nullopt;  // the method threw: as if it had not been there
    }
    return result;
}

}  // namespace java
