#include "app/screenDoor.h"

#include "app/contentWaitLayer.h"
#include "app/laterContent.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Transition.h"

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

screenDoor::openers& installed() {
    static screenDoor::openers screens;
    return screens;
}

// The opener's scene, or null (with one line in the log) when the shell installed none.
template <typename Opener, typename... Args>
engine::Scene* build(const Opener& opener, const char* screen, Args... args) {
    if (!opener) {
        engine::log("screenDoor: no opener for the %s; staying on this screen", screen);
        return nullptr;
    }
    return opener(args...);
}

void push(engine::Scene* scene) {
    if (scene) director()->pushScene(scene);
}

}  // namespace

void screenDoor::install(openers screens) { installed() = std::move(screens); }

void screenDoor::openStageSelect() { push(build(installed().stageSelect, "stage select")); }

std::vector<std::string> screenDoor::stagePictures() {
    if (!laterContent::arrived(laterContent::Part::stage)) return {};
    if (!installed().stagePictures) {
        engine::log("screenDoor: no opener for the stage's pictures; none are loaded ahead");
        return {};
    }
    return installed().stagePictures();
}

std::vector<std::string> screenDoor::rescuePictures() {
    if (!laterContent::arrived() || !installed().rescuePictures) return {};
    return installed().rescuePictures();
}

// The stage and the failure log show the content a page fetches while the title runs.
void screenDoor::openStage() {
    contentWaitLayer::openWhenArrived(laterContent::Part::stage, [] { push(build(installed().stage, "stage")); });
}

// The rescue and the failure details show the content a page downloads last: they open once
// it has arrived, a loading word over the screen meanwhile (at once where it is all there).
void screenDoor::openRescue(int outcome) {
    contentWaitLayer::openWhenArrived(laterContent::Part::whole, [outcome] {
        if (auto* rescue = build(installed().rescue, "rescue", outcome)) {
            director()->replaceScene(engine::TransitionProgressRadialCCW::create(kRescueWipeSeconds, rescue));
        }
    });
}

void screenDoor::leaveRescue() {
    if (director()->getSceneStack().size() > 1) {
        director()->popScene();
        return;
    }
    if (auto* stage = build(installed().stage, "stage")) director()->replaceScene(stage);
}

void screenDoor::openLog() {
    contentWaitLayer::openWhenArrived(laterContent::Part::stage, [] { push(build(installed().log, "failure log")); });
}

void screenDoor::openLogDetail(int patternNo) {
    contentWaitLayer::openWhenArrived(laterContent::Part::whole,
                                      [patternNo] { push(build(installed().logDetail, "failure detail", patternNo)); });
}

void screenDoor::back() { director()->popScene(); }
