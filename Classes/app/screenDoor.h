#pragma once

// The one door between the game's screens: every screen that leads to another goes through
// here instead of building the next screen itself, so the way through the game (title,
// stage select, stage, rescue, failure log, detail, and back) reads in one file. The screens
// are kept on the Director's stack: a screen opened from another lies above it, and back
// returns to the one below.
#include <string>
#include <vector>

class screenDoor {
public:
    // The wipe from the stage to the rescue flight.
    static constexpr float kRescueWipeSeconds = 0.4f;

    static void openStageSelect();
    static void openStage();
    // The pictures the stage shows as it opens, so the screen that opens it can load them
    // ahead, while it fades out; none while the stage's content has not arrived.
    static std::vector<std::string> stagePictures();
    // The pictures the rescue shows as it opens, for the stage to load ahead in its idle time;
    // none while the rescue's content has not arrived.
    static std::vector<std::string> rescuePictures();
    // The rescue takes the stage's place through a radial wipe, so whatever opened the
    // stage lies below the rescue.
    static void openRescue();
    // Back from the rescue to what lies below it; a rescue with nothing below it plays a
    // fresh stage instead of leaving the game without a screen.
    static void leaveRescue();
    static void openLog();
    static void openLogDetail(int patternNo);
    // Back to the screen below (takes effect at the next frame).
    static void back();
};
