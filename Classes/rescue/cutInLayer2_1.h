#pragma once

#include "rescue/cutInScene.h"

// The meeting at the castle window: the pilot calls out to the girl and she answers, each in
// a speech balloon. About 3.0 s; for the outcome whose route stops after a silent meeting (7) the girl never answers and the scene
// ends 0.8 s after the first balloon.
class cutInLayer2_1 : public cutInScene {
public:
    enum Tag {
        kBackgroundTag = 0,
        kForegroundTag = 1,
        kCharacterTag = 2,
        kMouthTag = 3,
        kMaskTag = 5,
        kDideBalloonTag = 6,
        kTheterBalloonTag = 7,
    };
    static constexpr uint8_t kMaskHigh = 240;
    static constexpr uint8_t kMaskLow = 230;

    cutInLayer2_1();
    static cutInLayer2_1* create();
    bool init() override;

    void showMeetCut();
    void showDideCallBalloon(float dt);
    void showTheterAnswerBalloon(float dt);
    void finishMeeting(float dt);
    void flickerMask(float dt);
};
