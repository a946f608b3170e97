/*
 * Moves between the game's screens by pushing, replacing or popping scenes on the director.
 * Screens that need content which may not be there yet go through contentWaitLayer and are built
 * inside its callback, not before.
 */
#include "app/screenDoor.h"

#include "menus/StageSelectScene.h"
#include "menus/logDetailScene.h"
#include "menus/logScene.h"
#include "rescue/ReliefLayer.h"
#include "rescue/ReliefScene.h"
#include "shell/contentWaitLayer.h"
#include "shell/laterContent.h"
#include "stage/stageScene.h"

#include "engine/core/Director.h"
#include "engine/core/Transition.h"

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

void screenDoor::openStageSelect() { director()->pushScene(StageSelectScene::createScene()); }

// Until the stage part has arrived the list is empty, so that nobody prepares pictures that can't
// be loaded yet.
std::vector<std::string> screenDoor::stagePictures() {
    return laterContent::arrived(laterContent::Part::stage) ? stageScene::picturesToPrepare() : std::vector<std::string>();
}

std::vector<std::string> screenDoor::rescuePictures() {
    return laterContent::arrived() ? ReliefLayer::picturesToPrepare() : std::vector<std::string>();
}

// The stage and the failure log show the content a page fetches while the title runs.
void screenDoor::openStage() {
    contentWaitLayer::openWhenArrived(laterContent::Part::stage,
                                      [] { director()->pushScene(stageScene::createScene()); });
}

// The rescue and the failure details show the content a page downloads last.
void screenDoor::openRescue() {
    contentWaitLayer::openWhenArrived(laterContent::Part::whole, [] {
        director()->replaceScene(
            engine::TransitionProgressRadialCCW::create(kRescueWipeSeconds, ReliefScene::createScene()));
    });
}

void screenDoor::leaveRescue() {
    // openRescue() replaced the scene it came from, so popping a stack of three shows the second
    // scene. A rescue that is alone on the stack has nothing to pop to, and a new stage takes its
    // place.
    if (director()->getSceneStack().size() > 1) {
        director()->popScene();
        return;
    }
    director()->replaceScene(stageScene::createScene());
}

void screenDoor::openLog() {
    contentWaitLayer::openWhenArrived(laterContent::Part::stage, [] { director()->pushScene(logScene::createScene()); });
}

void screenDoor::openLogDetail(int patternNo) {
    // The number is captured by value because the callback can run after this call has returned.
    contentWaitLayer::openWhenArrived(
        laterContent::Part::whole, [patternNo] { director()->pushScene(logDetailScene::createSceneWithFailNumber(patternNo)); });
}

// Needs a scene underneath, as there is after one of the pushes above.
void screenDoor::back() { director()->popScene(); }
