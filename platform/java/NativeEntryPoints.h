#pragma once

#include <functional>

// The calls the Java side makes into native code. The game installs what each one does
// (it owns the alert callbacks and the custom events); the exported functions below are the
// names a JVM binds, and the desktop bridge calls them the same way. An entry nobody
// installed does nothing.
namespace java {

struct NativeEntryPoints {
    // AppActivity.displaHintText(): dispatch "share_end" at once, on the calling thread.
    std::function<void()> displayHintText;
    // AppActivity.nativeKill(): run the enter-background handler, then end the main loop.
    std::function<void()> kill;
    // AlertViewAndroid.onClickCallback(buttonType, id): hand the click to the engine thread.
    std::function<void(int buttonType, int id)> alertClicked;
    // AppActivity.nativeBackPressed(), from the activity's back key: hand the engine its back
    // key (pressed and released), to be answered on the engine thread.
    std::function<void()> backPressed;
    // ShareUtils.shareEndTwitter() / shareEndFaceBook(): hand "share_end" to the engine thread.
    std::function<void()> shareEndTwitter;
    std::function<void()> shareEndFaceBook;
};

void installNativeEntryPoints(NativeEntryPoints entryPoints);
const NativeEntryPoints& nativeEntryPoints();

}  // namespace java

// JNI-compatible exports: the first two parameters are the JNIEnv* and the receiving object,
// which the game does not need.
extern "C" {
void Java_com_velko_qid_AppActivity_displaHintText(void* env, void* self);
void Java_com_velko_qid_AppActivity_nativeKill(void* env, void* self);
void Java_com_velko_qid_AppActivity_nativeBackPressed(void* env, void* self);
void Java_com_velko_qid_AlertViewAndroid_onClickCallback(void* env, void* self, int buttonType, int id);
void Java_com_velko_qid_ShareUtils_shareEndTwitter(void* env, void* self);
void Java_com_velko_qid_ShareUtils_shareEndFaceBook(void* env, void* self);
}
