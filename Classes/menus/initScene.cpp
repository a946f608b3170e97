/*
 * Shows the title picture and fetches the configuration document before the player may go on. init
 * starts the download; onCompleted loads the reply or falls back to the stored copy, and if
 * neither works an alert offers to run downloadJson again or to leave the game. Both good paths
 * end in replaceSelectScene, which shows the blinking prompt and binds touches there, so a tap
 * cannot open the stage select before a configuration is loaded. The reply and the retry reach the
 * layer through a weak pointer.
 */
#include "menus/initScene.h"

#include "app/AdManager.h"
#include "app/AdWebView.h"
#include "app/AlertViewManager.h"
#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/jsonManager.h"
#include "app/screenDoor.h"
#include "items/stageGeometry.h"

#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/BackKey.h"

namespace {

constexpr float kPromptFadeSeconds = 0.8f;

engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

// Why a download did not give a document, for the log: the transfer's own reason (the size
// cap, a time-out, a refused redirect, TLS), the server's status, or a refused document.
std::string downloadFailure(const engine::HttpResponse* response) {
    if (!response) return "no response";
    // The transfer is checked before the status, which means nothing if no answer came. The last
    // text is reached only with a 200 whose document saveInitJson turned down.
    if (!response->isSucceed())
        return response->getErrorBuffer().empty() ? "the transfer failed" : response->getErrorBuffer();
    if (response->getResponseCode() != 200) return "the server answered " + std::to_string(response->getResponseCode());
    return "the document is not a valid configuration document";
}

}  // namespace

engine::Scene* initScene::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(initScene::create());
    return scene;
}

initScene* initScene::create() { return engine::createAutoreleased<initScene>(); }

bool initScene::init() {
    if (!Layer::init()) return false;
    AppCommon::shareAppCommon()->japaneseMode = true;
    buildingKit::addPicture(this, {"top_illust.png", buildingKit::screenCentre(), 0});
    if (auto* logo = engine::Sprite::create("top_logo_japanese.png")) {
        // A logo 200 points high gets its centre 125 below the top of the screen, leaving 25
        // points free above it.
        const float y = stageGeometry::kScreenHeight - logo->getContentSize().height / 2.0f - 25.0f;
        logo->setPosition(engine::Vec2(stageGeometry::kScreenWidth / 2.0f, y));
        addChild(logo);
    }
    createIconAd();
    // The first screen's way back is out of the game.
    engine::ui::BackKey::listenToLeave(this);
    downloadJson();
    startMusicIfSilent();
    return true;
}

void initScene::startMusicIfSilent() {
    if (audio()->isBackgroundMusicPlaying()) return;
    audio()->playBackgroundMusic("Title_BGM.mp3", true);
    audio()->setBackgroundMusicVolume(1.0f);
}

void initScene::createIconAd() {
    iconAdView_ = AdWebView::create(AdWebView::kIcon, engine::Vec2::ZERO, AdWebView::iconUrl("top_iconbanner.html"));
    if (iconAdView_) addChild(iconAdView_, AdWebView::kZOrder);
}

// Shown exactly when the configuration enables ads (hidden until one is loaded).
void initScene::showIconAd() {
    if (iconAdView_) iconAdView_->setVisible(AdManager::getInstance()->isEnabled());
}

void initScene::onEnter() {
    Layer::onEnter();
    showIconAd();
}

void initScene::onExit() {
    if (iconAdView_) iconAdView_->setVisible(false);
    // Lets a tap work again when this same layer is entered once more.
    started_ = false;
    Layer::onExit();
}

void initScene::downloadJson() {
    NativeCodeLauncher::showAlertView();
    engine::HttpRequest request;
    request.setRequestType(engine::HttpRequest::Type::GET);
    request.setUrl(jsonManager::shareJsonManager()->documentUrl());
    // The reply may arrive after the layer is gone; lock() then gives nothing and the reply is
    // dropped.
    std::weak_ptr<initScene*> layer = self_;
    request.setResponseCallback([layer](engine::HttpClient* client, engine::HttpResponse* response) {
        if (const auto alive = layer.lock()) (*alive)->onCompleted(client, response);
    });
    engine::HttpClient::getInstance()->send(request);
}

void initScene::onCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    NativeCodeLauncher::closeAlertView();
    // A 200 whose body is no valid document counts as a failed download.
    if (response && response->getResponseCode() == 200 && saveInitJson(response->getResponseDataString().c_str())) {
        return;
    }
    engine::log("initScene: the configuration download failed: %s", downloadFailure(response).c_str());
    fallBackToStoredCopy();
}

void initScene::fallBackToStoredCopy() {
    auto* store = engine::UserDefault::getInstance();
    // The flag is read first, so without a stored copy no load is tried and the alert comes at
    // once.
    if (store->getBoolForKey(jsonManager::kLocalSaveKey, false) &&
        jsonManager::shareJsonManager()->loadJson(jsonManager::Source::Stored)) {
        replaceSelectScene();
        return;
    }
    showDownloadAlert();
}

void initScene::showDownloadAlert() {
    std::weak_ptr<initScene*> layer = self_;
    // Any answer but the first button leaves the game, which needs no layer. The retry does, so it
    // goes through the weak pointer.
    auto answer = [layer](AlertViewManager::ButtonType button) {
        if (button != AlertViewManager::First) {
            engine::Director::getInstance()->end();
            return;
        }
        if (const auto alive = layer.lock()) (*alive)->downloadJson();
    };
    AlertViewManager::getInstance()->showAlertView("", kDownloadFailedMessage, answer, AlertViewManager::Two,
                                                   kRetryButton, kCancelButton);
}

// Returns true only when the document has been loaded and replaceSelectScene called. A null or
// invalid text is refused before anything is written, so it cannot replace the stored copy; a
// false return sends onCompleted to the fallback.
bool initScene::saveInitJson(const char* text) {
    if (!text || !jsonManager::isValidDocument(text)) return false;
    auto* config = jsonManager::shareJsonManager();
    if (config->keepsDownloadedDocument()) {
        auto* store = engine::UserDefault::getInstance();
        // loadJson is handed no text, so the document is stored before that call; the other branch
        // passes the text directly.
        store->setStringForKey(jsonManager::kInitJsonKey, text);
        store->flush();
        if (!config->loadJson(jsonManager::Source::Download)) return false;
    } else if (!config->load(text, jsonManager::Source::Download)) {
        return false;
    }
    replaceSelectScene();
    return true;
}

void initScene::replaceSelectScene() {
    // A retried download that succeeds after an earlier one needs no second prompt.
    if (promptShown_) return;
    promptShown_ = true;
    if (auto* prompt = engine::Sprite::create("top_text.png")) {
        // A prompt 60 points high is centred at 180, so its lower edge is at 150.
        prompt->setPosition(engine::Vec2(stageGeometry::kScreenWidth / 2.0f, prompt->getContentSize().height + 120.0f));
        addChild(prompt);
        auto* blink =
            engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeTo::create(kPromptFadeSeconds, 255)),
                                     engine::EaseSineInOut::create(engine::FadeTo::create(kPromptFadeSeconds, 0)));
        prompt->runAction(engine::RepeatForever::create(blink));
    }
    engine::bindTouchListener(this, true);
    // Asked again because onEnter may have run before the configuration was loaded.
    showIconAd();
}

bool initScene::onTouchBegan(engine::Touch*, engine::Event*) {
    // started_ keeps a second tap from opening the stage select twice while this layer is still on
    // screen.
    if (!started_) {
        screenDoor::openStageSelect();
        SEManager::shareSEManager()->playButton();
        started_ = true;
    }
    return true;
}
