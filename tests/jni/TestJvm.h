#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The JVM catches its own segmentation faults (null checks); the sanitizer must leave them.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"; }

namespace testjvm {

// The one JVM of the test process, with the compiled stand-ins on its class path; null
// when it cannot start.
inline JavaVM* start() {
    static JavaVM* vm = nullptr;
    if (vm) return vm;
    std::string classPath = std::string("-Djava.class.path=") + TAVREL_JNI_CLASSES;
    JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{JNI_VERSION_1_6, 2, options, JNI_FALSE};
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) vm = nullptr;
    return vm;
}

inline std::u16string toUtf16(JNIEnv* env, jstring text) {
    std::u16string result;
    if (!text) return result;
    const jchar* chars = env->GetStringChars(text, nullptr);
    result.assign(chars, chars + env->GetStringLength(text));
    env->ReleaseStringChars(text, chars);
    return result;
}

// What the stand-ins recorded since the last take ("Class.method signature|arg|..."),
// oldest first.
inline std::vector<std::u16string> takeCalls(JNIEnv* env) {
    jclass recorder = env->FindClass("com/velko/qid/Recorder");
    jmethodID take = env->GetStaticMethodID(recorder, "take", "()[Ljava/lang/String;");
    auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(recorder, take));
    std::vector<std::u16string> result;
    for (jsize i = 0; calls && i < env->GetArrayLength(calls); ++i) {
        auto call = static_cast<jstring>(env->GetObjectArrayElement(calls, i));
        result.push_back(toUtf16(env, call));
        env->DeleteLocalRef(call);
    }
    env->DeleteLocalRef(calls);
    env->DeleteLocalRef(recorder);
    return result;
}

}  // namespace testjvm
