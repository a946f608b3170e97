#pragma once

#include "JavaBridge.h"
#include "JsonLinesFile.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace java {

// The Java side on a desktop. Every call to a method it provides is kept in memory (for the
// automation dump) and appended as one JSON line to a records file; nothing is sent anywhere.
// Analytics, notifications, ad walls and the banner set-up are only recorded. A video ad is
// unavailable unless made available, so "showUnityAdsMovie" answers false; an available one
// plays nothing and counts as watched at once. A share of kind 1 (from the hint popup) ends
// at once, as if the player had shared; every share is kept as the last share sheet. An alert dialog becomes the open alert: shown
// by a presenter when one is set (the window), otherwise kept until answerAlert.
class DesktopJavaBridge : public JavaBridge {
public:
    struct Alert {
        std::string title;
        std::string message;
        int buttonCount = 0;
        std::string button1;
        std::string button2;
        int id = -1;
    };
    using AlertPresenter = std::function<void(const Alert&)>;

    // recordsFile empty: keep the calls in memory only.
    explicit DesktopJavaBridge(const std::filesystem::path& recordsFile = {});

    const std::vector<JavaCall>& calls() const { return calls_; }
    const std::optional<Alert>& openAlert() const { return openAlert_; }

    struct Share {
        std::string text;
        std::string url;
        std::string image;
        int kind = 0;
    };
    // The share sheet last asked for.
    const std::optional<Share>& lastShare() const { return lastShare_; }
    // Shows each share sheet where the platform has one (a browser's), after it is kept.
    using SharePresenter = std::function<void(const Share&)>;
    void setSharePresenter(SharePresenter presenter) { sharePresenter_ = std::move(presenter); }

    void setVideoAdsAvailable(bool available) { videoAdsAvailable_ = available; }
    bool videoAdsAvailable() const { return videoAdsAvailable_; }

    // Closes the open alert and reports the click (0 = first button) to the native side.
    // Without an open alert this does nothing.
    void answerAlert(int buttonType);
    void setAlertPresenter(AlertPresenter presenter) { presenter_ = std::move(presenter); }

protected:
    bool resolves(const JavaObject* target, const std::string& className, const std::string& method,
                  const std::string& signature) override;
    std::optional<JavaResult> invoke(const JavaObject* target, const JavaCall& call) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    using Method = std::function<JavaResult(const JavaCall&)>;

    void provideMethods();
    void provide(const std::string& className, const std::string& method, const std::string& signature,
                 Method body = {});
    void record(const JavaCall& call);
    JavaResult showShareList(const JavaCall& call);
    JavaResult showAlert(const JavaCall& call);

    std::map<Key, Method> methods_;
    std::vector<JavaCall> calls_;
    std::unique_ptr<JsonLinesFile> records_;
    std::optional<Alert> openAlert_;
    std::optional<Share> lastShare_;
    bool videoAdsAvailable_ = false;
    AlertPresenter presenter_;
    SharePresenter sharePresenter_;
};

}  // namespace java
