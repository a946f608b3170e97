/*
 * Builds the page for one failure pattern and lets the player move through the other patterns met
 * without leaving it. The factory runs both init steps, and the second lays out the picture,
 * return button, text plate, menu and banner from failureNumber_. Later steps keep these nodes:
 * setFailureSprite finds the picture and the label by tag and changes their content in place.
 * Sharing reads failureNumber_ when the button is touched, so it follows the pattern on show.
 */
#include "menus/logDetailScene.h"

#include "app/AdWebView.h"
#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "app/failureRecord.h"
#include "app/jsonManager.h"
#include "app/screenDoor.h"
#include "items/stageGeometry.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"

namespace {

// Set on the plate and again on its two side pieces. These are children of the plate, so both
// scales multiply and they show at 0.86 * 0.86, about 0.74.
constexpr float kSideScale = 0.86f;
constexpr float kMenuScale = 0.9f;

}  // namespace

// The caller gets a scene in either case; it is left empty when one of the two init steps fails.
engine::Scene* logDetailScene::createSceneWithFailNumber(int number) {
    auto* layer = new logDetailScene();
    const bool ready = layer->init() && layer->initwithFailureNumber(number);
    auto* scene = engine::Scene::create();
    if (engine::autoreleaseOrDelete(layer, ready)) scene->addChild(layer);
    return scene;
}

// The number has to be stored before postDefaultSprite, which reads it for the picture name and
// the description.
bool logDetailScene::initwithFailureNumber(int number) {
    failureNumber_ = number;
    postDefaultSprite();
    showBannerAd();
    return true;
}

std::string logDetailScene::pictureFor(int number) { return "failure_" + std::to_string(number) + ".png"; }

void logDetailScene::postDefaultSprite() {
    buildingKit::addPicture(this, {pictureFor(failureNumber_), buildingKit::screenCentre(), 0, kPictureTag});
    // The screen's top edge is the plate's height if the return button can't be created; otherwise
    // both share the button's centre line.
    float returnY = stageGeometry::kScreenHeight;
    if (auto* back = customButton::create(customButtonType{0}, "log_return.png", "")) {
        const engine::Size size = back->getContentSize();
        returnY = stageGeometry::kScreenHeight - size.height / 2.0f - 15.0f;
        back->setPosition(engine::Vec2(size.width - 10.0f, returnY));
        back->onTouchEnd([] { screenDoor::back(); });
        addChild(back, 1, kReturnButtonTag);
        engine::ui::BackKey::listen(this, back);
    }
    addPlate(returnY);
    addMenu();
}

void logDetailScene::addPlate(float y) {
    auto* plate = engine::Sprite::create("complete_text_base.png");
    if (!plate) return;
    plate->setScale(kSideScale);
    plate->setPosition(engine::Vec2(370.0f, y));
    addChild(plate, 2, kPlateTag);
    const engine::Size size = plate->getContentSize();
    // Positions here are in the plate's own space, so 0 and size.width put the side pieces on its
    // left and right edges.
    for (const float x : {0.0f, size.width}) {
        if (auto* side = buildingKit::addPicture(
                plate, {"complete_text_base_side.png", engine::Vec2(x, size.height / 2.0f), 3})) {
            side->setScale(kSideScale);
        }
    }
    auto* description = engine::Label::createWithTTF(jsonManager::shareJsonManager()->failDesc(failureNumber_),
                                                     "FOT-KurokaneStd-EB.ttf", 40.0f, engine::Size::ZERO,
                                                     engine::TextHAlignment::CENTER);
    if (!description) return;
    description->setTextColor(engine::Color4B(153, 76, 0, 255));
    description->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f - 18.0f));
    plate->addChild(description, 4, kDescriptionTag);
}

void logDetailScene::addMenu() {
    auto* menu = engine::Sprite::create("failurepopup_menu_base.png");
    if (!menu) return;
    const engine::Size size = menu->getContentSize();
    menu->setPosition(engine::Vec2(stageGeometry::kScreenWidth / 2.0f, size.height / 2.0f));
    addChild(menu, 5, kMenuTag);
    // Measured in the menu's own space, as the buttons are its children: 70 points below its top
    // edge.
    const float y = size.height - 70.0f;
    const struct {
        int tag;
        float x;
        bool forward;
    } arrows[] = {{kLeftArrowTag, 50.0f, false}, {kRightArrowTag, 590.0f, true}};
    const int met = failureRecord::reachedCount();
    for (const auto& spec : arrows) {
        auto* arrow = customButton::create(customButtonType{0}, "stage_left_botton.png", "");
        if (!arrow) continue;
        // Both arrows use the same left-pointing picture; the forward one is mirrored.
        arrow->setFlippedX(spec.forward);
        arrow->setScale(kMenuScale);
        arrow->setPosition(engine::Vec2(spec.x, y));
        // With one pattern met there is nowhere to step to.
        arrow->setVisible(met >= 2);
        // The callback runs long after the arrows table is gone, so it captures its own copy of
        // the flag.
        const bool forward = spec.forward;
        arrow->onTouchEnd([this, forward] { setFailureSprite(forward); });
        menu->addChild(arrow, 6, spec.tag);
    }
    if (auto* shareButton = customButton::create(customButtonType{0}, "hint_button_twitter.png", "")) {
        shareButton->setScale(kMenuScale);
        shareButton->setPosition(engine::Vec2(stageGeometry::kScreenWidth / 2.0f, y));
        shareButton->onTouchEnd([this] { share(); });
        menu->addChild(shareButton, 6);
    }
}

// Walks from the current number in the chosen direction to the nearest pattern whose mark is not
// '0', then updates the picture, the opened mark and the description.
void logDetailScene::setFailureSprite(bool forward) {
    auto* app = AppCommon::shareAppCommon();
    const int step = forward ? 1 : -1;
    int number = failureNumber_;
    // At most one lap: a record with no other pattern met leaves the number where it was.
    for (int tries = 0; tries < AppCommon::kPatternCount; ++tries) {
        // Adding the count keeps the left side of % from going negative, and a result of 0 stands
        // for the last pattern. With twelve patterns, stepping back from 1 gives 12 % 12 = 0, so
        // 12; stepping on from 12 gives 25 % 12 = 1.
        number = (number + step + AppCommon::kPatternCount) % AppCommon::kPatternCount;
        if (number == 0) number = AppCommon::kPatternCount;
        if (app->failurePatternMark(number) != '0') break;
    }
    // The loop also ends after a full lap, back on the starting number. If that one is unmet too,
    // nothing on the page changes.
    if (app->failurePatternMark(number) == '0') return;
    failureNumber_ = number;
    if (auto* picture = static_cast<engine::Sprite*>(getChildByTag(kPictureTag)))
        picture->setTexture(pictureFor(number));
    // logScene reads these marks when it is entered again and drops the badges of patterns opened
    // here. The pattern first shown is marked by logScene::openTileAt instead.
    failureRecord::markOpened(number);
    if (auto* plate = getChildByTag(kPlateTag)) {
        if (auto* description = static_cast<engine::Label*>(plate->getChildByTag(kDescriptionTag))) {
            description->setString(jsonManager::shareJsonManager()->failDesc(number));
        }
    }
}

std::string logDetailScene::shareTextFor(int number) {
    const auto* config = jsonManager::shareJsonManager();
    return "「" + config->failDesc(number) + "」" + config->shareText();
}

void logDetailScene::share() {
    // Both strings are named locals so that the pointers passed below stay valid for the whole
    // call.
    const std::string image = "failure_share_" + std::to_string(failureNumber_) + ".png";
    const std::string text = shareTextFor(failureNumber_);
    NativeCodeLauncher::showShareList(text.c_str(), jsonManager::shareJsonManager()->shareUrl().c_str(), image.c_str(),
                                      0);
}

void logDetailScene::onEnter() {
    Layer::onEnter();
    if (bannerView_) bannerView_->setVisible(true);
}

void logDetailScene::onExit() {
    if (bannerView_) bannerView_->setVisible(false);
    Layer::onExit();
}

void logDetailScene::showBannerAd() {
    bannerView_ = AdWebView::create(AdWebView::kBanner, engine::Vec2::ZERO, AdWebView::bannerUrl("fail_banner.html"));
    if (bannerView_) addChild(bannerView_, AdWebView::kZOrder);
}
