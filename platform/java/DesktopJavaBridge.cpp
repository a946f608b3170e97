/*
 * Answers the game's Java calls from a table keyed by class, method and signature, which the
 * constructor fills. A lookup through resolves leaves no trace, while invoke completes the class
 * name, records the call and then runs the table's body if there is one. Shares and alerts are
 * stored before their presenter runs, and their outcomes return to the game through the exported
 * native functions.
 */
#include "DesktopJavaBridge.h"

#include "JavaCallJson.h"
#include "NativeEntryPoints.h"

namespace java {

namespace {

const std::string kActivity = "com/velko/qid/AppActivity";
const std::string kAdUtils = "com/velko/qid/AdUtils";
const std::string kAlertView = "com/velko/qid/AlertViewAndroid";

// A Java object made by the desktop side; it only needs to know its class.
class DesktopJavaObject : public JavaObject {
public:
    explicit DesktopJavaObject(std::string className) : className(std::move(className)) {}
    const std::string className;
};

// An instance call arrives with an empty class name, so the class comes from the object. A null
// target, or an object of another type, falls through to the name given.
std::string classOf(const JavaObject* target, const std::string& className) {
    if (const auto* object = dynamic_cast<const DesktopJavaObject*>(target)) {
        return object->className;
    }
    return className;
}

// A missing argument and one of another type both give the fallback: index 3 of a three-argument
// call, or a bool where an int is wanted. String callers name T themselves, since "" would deduce
// a character pointer.
template <typename T>
T argAt(const JavaCall& call, size_t index, T fallback) {
    if (index < call.args.size()) {
        if (const T* value = std::get_if<T>(&call.args[index])) {
            return *value;
        }
    }
    return fallback;
}

}  // namespace

DesktopJavaBridge::DesktopJavaBridge(const std::filesystem::path& recordsFile) {
    provideMethods();
    if (!recordsFile.empty()) {
        records_ = std::make_unique<JsonLinesFile>(recordsFile);
    }
}

void DesktopJavaBridge::provideMethods() {
    provide(kActivity, "sendScreenName", "(Ljava/lang/String;)V");
    provide(kActivity, "metapsSendScreenName", "()V");
    provide(kActivity, "sendTracker", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    provide(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V");
    provide(kActivity, "showShareAppList", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
            [this](const JavaCall& call) { return showShareList(call); });
    provide(kActivity, "showWallAdcrops", "()V");
    provide(kAdUtils, "initAd", "()V");
    provide(kAdUtils, "showWallAmoad", "()V");
    provide(kAdUtils, "showWallMTBurn", "()V");
    // The flag is read when the call runs, so setVideoAdsAvailable takes effect at any time after
    // construction.
    provide(kAdUtils, "showUnityAdsMovie", "()Z", [this](const JavaCall&) { return JavaResult(videoAdsAvailable_); });
    // The object carries the class name under which showAlertView is registered below; a later
    // instance call on it finds the method that way.
    provide(kAlertView, "createInstance", "()Ljava/lang/Object;",
            [](const JavaCall&) { return JavaResult(ObjectRef(std::make_shared<DesktopJavaObject>(kAlertView))); });
    provide(kAlertView, "showAlertView",
            "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
            [this](const JavaCall& call) { return showAlert(call); });
}

void DesktopJavaBridge::provide(const std::string& className, const std::string& method, const std::string& signature,
                                Method body) {
    methods_[{className, method, signature}] = std::move(body);
}

bool DesktopJavaBridge::resolves(const JavaObject* target, const std::string& className, const std::string& method,
                                 const std::string& signature) {
    return methods_.contains({classOf(target, className), method, signature});
}

// Works on a copy with the class filled in, so the lookup, the record and the body all see the
// full name. A call that does not resolve is not recorded.
std::optional<JavaResult> DesktopJavaBridge::invoke(const JavaObject* target, const JavaCall& call) {
    JavaCall resolved = call;
    resolved.className = classOf(target, call.className);
    const auto found = methods_.find({resolved.className, resolved.method, resolved.signature});
    if (found == methods_.end()) {
        return std::nullopt;
    }
    // Recorded before the body runs: a share of kind 1 calls back into the game, and Java calls
    // made from there must follow this one in the list.
    record(resolved);
    return found->second ? found->second(resolved) : JavaResult{};
}

void DesktopJavaBridge::record(const JavaCall& call) {
    calls_.push_back(call);
    if (records_) {
        records_->append(toJson(call).serialize());
    }
}

JavaResult DesktopJavaBridge::showShareList(const JavaCall& call) {
    constexpr int kHintShare = 1;
    lastShare_ = Share{argAt<std::string>(call, 0, ""), argAt<std::string>(call, 1, ""),
                       argAt<std::string>(call, 2, ""), argAt(call, 3, 0)};
    if (sharePresenter_) sharePresenter_(*lastShare_);
    if (lastShare_->kind == kHintShare) {
        Java_com_velko_qid_AppActivity_displaHintText(nullptr, nullptr);
    }
    return {};
}

// A new alert replaces one still open, and no click is reported for the replaced one. An id
// missing from the call becomes -1.
JavaResult DesktopJavaBridge::showAlert(const JavaCall& call) {
    openAlert_ = Alert{argAt<std::string>(call, 0, ""), argAt<std::string>(call, 1, ""), argAt(call, 2, 0),
                       argAt<std::string>(call, 3, ""), argAt<std::string>(call, 4, ""), argAt(call, 5, -1)};
    if (presenter_) {
        presenter_(*openAlert_);
    }
    return {};
}

void DesktopJavaBridge::answerAlert(int buttonType) {
    if (!openAlert_) {
        return;
    }
    // The id is copied because reset destroys the alert, and the reset comes before the callback
    // so that an alert opened by the click handler is not wiped out.
    const int id = openAlert_->id;
    openAlert_.reset();
    Java_com_velko_qid_AlertViewAndroid_onClickCallback(nullptr, nullptr, buttonType, id);
}

}  // namespace java
