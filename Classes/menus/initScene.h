#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

#include <memory>

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// The title: illustration, logo and title music. It fetches the remote configuration once
// per start of the application and, once a configuration is loaded, shows the blinking start
// prompt and waits for one touch, which pushes the stage select. It stays at the bottom of
// the scene stack for the whole run.
class AdWebView;

class initScene : public engine::Layer {
public:
    static constexpr const char* kDownloadFailedMessage =
        "データのダウンロードに失敗しました\n電波状態等を確認してください";
    static constexpr const char* kRetryButton = "再試行";
    static constexpr const char* kCancelButton = "キャンセル";

    static engine::Scene* createScene();
    static initScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void downloadJson();
    void onCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // Checks, stores and loads a downloaded body; false (nothing stored or changed) when it
    // is not a valid configuration document.
    bool saveInitJson(const char* text);
    // Shows the start prompt and starts taking the touch; the scene stays as it is.
    void replaceSelectScene();
    void createIconAd();
    void showIconAd();

    // The first touch anywhere, once the prompt shows, opens the stage select.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    bool isStarted() const { return started_; }
    bool isPromptShown() const { return promptShown_; }

private:
    void fallBackToStoredCopy();
    void showDownloadAlert();
    void startMusicIfSilent();

    bool started_ = false;
    bool promptShown_ = false;
    // A child of the layer once set up.
    AdWebView* iconAdView_ = nullptr;
    // Handed to the download and alert callbacks, which may outlive the layer.
    std::shared_ptr<initScene*> self_ = std::make_shared<initScene*>(this);
};
