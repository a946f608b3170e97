#pragma once

// The one door between the game's screens: every screen that leads to another goes through
// here instead of building the next screen itself, so the way through the game (title,
// stage select, stage, rescue, failure log, detail, and back) reads in one file. The screens
// are kept on the Director's stack: a screen opened from another lies above it, and back
// returns to the one below. The door knows no screen: the shell installs an opener per
// screen at launch, so no floor reaches above itself.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class screenDoor {
public:
    // The wipe from the stage to the rescue flight.
    static constexpr float kRescueWipeSeconds = 0.4f;

    // What builds each screen (and lists the stage's and the rescue's first pictures). A door
    // asked for a screen whose opener is missing logs it and stays where it is.
    struct openers {
        std::function<engine::Scene*()> stageSelect;
        std::function<engine::Scene*()> stage;
        std::function<std::vector<std::string>()> stagePictures;
        std::function<std::vector<std::string>()> rescuePictures;
        std::function<engine::Scene*(int outcome)> rescue;
        std::function<engine::Scene*()> log;
        std::function<engine::Scene*(int patternNo)> logDetail;
    };
    static void install(openers screens);

    static void openStageSelect();
    static void openStage();
    // The pictures the stage shows as it opens, so the screen that opens it can load them
    // ahead, while it fades out; none while the stage's content has not arrived.
    static std::vector<std::string> stagePictures();
    // The pictures the rescue shows as it opens, for the stage to load ahead in its idle time;
    // none while the rescue's content has not arrived.
    static std::vector<std::string> rescuePictures();
    // The rescue of a run with this outcome (1 to 13, 13 the clear) takes the stage's place
    // through a radial wipe, so whatever opened the stage lies below the rescue.
    static void openRescue(int outcome);
    // Back from the rescue to what lies below it; a rescue with nothing below it plays a
    // fresh stage instead of leaving the game without a screen.
    static void leaveRescue();
    static void openLog();
    static void openLogDetail(int patternNo);
    // Back to the screen below (takes effect at the next frame).
    static void back();
};
