/*
 * Starts the game and handles its moves between background and foreground. Launch runs in a fixed
 * order: the view, then the content, the screen openers and the failure record, then the design
 * size and frame widths, and the first scene only after all of these. The steps share no members
 * of this class; they pass their results on through the director and the shared objects. Going to
 * the background stops the director and hands over two reminders, and coming back starts the
 * director again.
 */
#include "shell/AppDelegate.h"

#include "app/AdUtils.h"

#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "app/SEManager.h"
#include "app/laterContent.h"
#include "app/screenDoor.h"
#include "items/stageGeometry.h"
#include "menus/StageSelectScene.h"
#include "menus/initScene.h"
#include "menus/logDetailScene.h"
#include "menus/logScene.h"
#include "rescue/ReliefLayer.h"
#include "rescue/ReliefScene.h"
#include "stage/stageScene.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/services/FileUtils.h"

namespace {
// Two impatient lines of speech: the first says to get ready, the second threatens to leave the
// player behind.
constexpr const char* kReminder1 = "vod「とっとと支度しな！」";
constexpr const char* kReminder2 = "vod「グズグズしてると置いてくよ！」";
// In seconds: 24 * 60 * 60 = 86400, and twice that is 172800.
constexpr int kOneDay = 86400;
constexpr int kTwoDays = 172800;
}  // namespace

const std::vector<std::string>& AppDelegate::resourceSearchPaths() {
    // Built at the first call and kept, so the returned reference stays valid. The order matters
    // when a name occurs twice: a picture in ui_escape/common hides one of the same name in
    // ui_escape/event3, so a new folder belongs behind those whose pictures must win.
    static const std::vector<std::string> paths = {"fonts",
                                                   "music/BGM",
                                                   "music/SE",
                                                   "particle",
                                                   "ui_complete",
                                                   "ui_escape/common",
                                                   "ui_escape/escape",
                                                   "ui_escape/event1",
                                                   "ui_escape/event2",
                                                   "ui_escape/event3",
                                                   "ui_escape/event4",
                                                   "ui_escape/event5",
                                                   "ui_escape/event6",
                                                   "ui_escape/event7",
                                                   "ui_escape/event8",
                                                   "ui_escape/event9",
                                                   "ui_escape/event10",
                                                   "ui_escape/event11",
                                                   "ui_escape/finish",
                                                   "ui_escape/font",
                                                   "ui_fail/animation",
                                                   "ui_fail/fullsize",
                                                   "ui_gameOver",
                                                   "ui_hint",
                                                   "ui_log",
                                                   "ui_rescue/common",
                                                   "ui_rescue/cut0",
                                                   "ui_rescue/cut1",
                                                   "ui_rescue/cut2",
                                                   "ui_rescue/cut3",
                                                   "ui_rescue/cut4",
                                                   "ui_rescue/cut5",
                                                   "ui_rescue/cut6",
                                                   "ui_rescue/cut7",
                                                   "ui_rescue/cut8",
                                                   "ui_rescue/cut9",
                                                   "ui_rescue/cut10",
                                                   "ui_rescue/cut11",
                                                   "ui_rescue/cut11_2",
                                                   "ui_rescue/cut12",
                                                   "ui_rescue/cut13",
                                                   "ui_rescue/cut14",
                                                   "ui_returnpopup",
                                                   "ui_stage",
                                                   "ui_start",
                                                   "ui_top",
                                                   "ui_tutorial"};
    return paths;
}

const std::vector<std::string>& AppDelegate::spriteAtlases() {
    // The event folders, cut0 and cut12 are search paths but have no sheet in this list, so a
    // picture from them can't be expected as a frame of these atlases.
    static const std::vector<std::string> atlases = {"ui_escape/escape/ui_escape.plist",
                                                     "ui_escape/finish/ui_finish.plist",
                                                     "ui_gameOver/gameOver.plist",
                                                     "ui_rescue/common/scene_1.plist",
                                                     "ui_rescue/common/chara1.plist",
                                                     "ui_rescue/cut1/cut1.plist",
                                                     "ui_rescue/cut2/cut2.plist",
                                                     "ui_rescue/cut3/cut3.plist",
                                                     "ui_rescue/cut4/cut4.plist",
                                                     "ui_rescue/cut5/cut5.plist",
                                                     "ui_rescue/cut6/cut6.plist",
                                                     "ui_rescue/cut7/cut7.plist",
                                                     "ui_rescue/cut8/cut8.plist",
                                                     "ui_rescue/cut9/cut9.plist",
                                                     "ui_rescue/cut10/cut10.plist",
                                                     "ui_rescue/cut11/cut11.plist",
                                                     "ui_rescue/cut14/cut14.plist",
                                                     "ui_rescue/cut11/cut11_chara.plist",
                                                     "ui_rescue/cut11_2/cut11_2_chara.plist",
                                                     "ui_rescue/cut13/cut13_chara1.plist",
                                                     "ui_rescue/cut13/cut13_chara2.plist"};
    return atlases;
}

// Describes the surface that the view is made with, so it has to run before
// applicationDidFinishLaunching() creates the view. The numbers are the bits for red, green, blue,
// alpha, depth and stencil.
void AppDelegate::initGLContextAttrs() {
    // The stage select's loupe clips by stencil, hence the 8 stencil bits.
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    // A view that the director already has is kept. From here on one must exist, because
    // setUpView() and storeFrameWidths() use it without a check.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("My Game"));
    loadContent();
    installScreenOpeners();
    resetFailureRecordUntilFirstFailure();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    setUpView();
    storeFrameWidths();
    NativeCodeLauncher::installNativeEntryPoints();
    AdUtils::initAd();
    // The first scene comes after the content, the openers and the design size, since its layout
    // and its way to other screens may need them at once.
    director->runWithScene(initScene::createScene());
    NativeCodeLauncher::gaiScreenTracker("アプリ起動");
    return true;
}

void AppDelegate::loadContent() {
    // The search paths go first, so that the loads below can already resolve names through them.
    engine::FileUtils::getInstance()->setSearchPaths(resourceSearchPaths());
    laterContent::loadAtlases(spriteAtlases());
    SEManager::shareSEManager()->preloadEffects();
}

void AppDelegate::installScreenOpeners() {
    // Each entry is a function, so no screen is built at launch; it is built when the door calls
    // the entry. Two of them pass a value through: the rescue gets its outcome, the log detail the
    // number of the failure pattern. The entries must keep the order of the fields in the struct
    // they fill.
    screenDoor::install(
        {.stageSelect = [] { return StageSelectScene::createScene(); },
         .stage = [] { return stageScene::createScene(); },
         .stagePictures = [] { return stageScene::picturesToPrepare(); },
         .rescuePictures = [] { return ReliefLayer::picturesToPrepare(); },
         .rescue = [](int outcome) { return ReliefScene::createScene(outcome); },
         .log = [] { return logScene::createScene(); },
         .logDetail = [](int patternNo) { return logDetailScene::createSceneWithFailNumber(patternNo); }});
}

void AppDelegate::resetFailureRecordUntilFirstFailure() {
    auto* app = AppCommon::shareAppCommon();
    // While the flag is false, every launch overwrites the failure record with the fresh one. Once
    // it is true the record is left as it is.
    if (!app->isFirstfailure()) app->setFailurePattern(AppCommon::kFreshFailureRecord);
}

void AppDelegate::setUpView() {
    // EXACT_FIT stretches the design area over the whole frame, each axis by its own factor: a
    // frame twice as wide and three times as high as the design scales x by 2 and y by 3. Nothing
    // is cut off and no bars appear, but shapes can be distorted, and layouts may rely on the
    // design size on every device.
    engine::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        stageGeometry::kScreenWidth, stageGeometry::kScreenHeight, engine::ResolutionPolicy::EXACT_FIT);
}

void AppDelegate::storeFrameWidths() {
    // The frame size is that of the real view and not of the design resolution, so this width
    // differs from device to device. Both settings receive the same value.
    const float width = engine::Director::getInstance()->getOpenGLView()->getFrameSize().width;
    auto* app = AppCommon::shareAppCommon();
    app->setResolutionWidth(width);
    app->setResolutionHEWidth(width);
}

void AppDelegate::applicationDidEnterBackground() {
    // Runs at every move to the background. Each reminder's text is followed by its delay, one day
    // and two days, and the cleared state of the hard mode goes along with them.
    engine::Director::getInstance()->stopAnimation();
    NativeCodeLauncher::setLocalNotification(AppCommon::shareAppCommon()->isClearedHardMode(), kReminder1, kOneDay,
                                             kReminder2, kTwoDays);
}

// Undoes the stopAnimation() of the move to the background; without it the game would stay frozen.
void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
