/*
 * Holds the one set of game handlers and routes each exported function to its own handler, if
 * installed.
 */
#include "NativeEntryPoints.h"

#include <utility>

namespace java {

namespace {

// Built on first use, so installing from another file's static initializer works too.
NativeEntryPoints& installed() {
    static NativeEntryPoints entryPoints;
    return entryPoints;
}

// The argument types must match the entry's parameters exactly, since A is deduced from both.
template <typename... A>
void callIfInstalled(const std::function<void(A...)>& entry, A... args) {
    if (entry) {
        entry(args...);
    }
}

}  // namespace

// Replaces the whole set: a handler left empty in the new one becomes a no-op even if it was
// installed before.
void installNativeEntryPoints(NativeEntryPoints entryPoints) { installed() = std::move(entryPoints); }

const NativeEntryPoints& nativeEntryPoints() { return installed(); }

}  // namespace java

extern "C" {

// The desktop bridge passes nullptr for both pointers, so these functions must not use them.
void Java_com_velko_qid_AppActivity_displaHintText(void*, void*) {
    java::callIfInstalled(java::nativeEntryPoints().displayHintText);
}

void Java_com_velko_qid_AppActivity_nativeKill(void*, void*) { java::callIfInstalled(java::nativeEntryPoints().kill); }

void Java_com_velko_qid_AppActivity_nativeBackPressed(void*, void*) {
    java::callIfInstalled(java::nativeEntryPoints().backPressed);
}

void Java_com_velko_qid_AlertViewAndroid_onClickCallback(void*, void*, int buttonType, int id) {
    java::callIfInstalled(java::nativeEntryPoints().alertClicked, buttonType, id);
}

void Java_com_velko_qid_ShareUtils_shareEndTwitter(void*, void*) {
    java::callIfInstalled(java::nativeEntryPoints().shareEndTwitter);
}

void Java_com_velko_qid_ShareUtils_shareEndFaceBook(void*, void*) {
    java::callIfInstalled(java::nativeEntryPoints().shareEndFaceBook);
}
}
