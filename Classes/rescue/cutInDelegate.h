#pragma once

#include "rescue/CutIn.h"

// What every cut-in reports to the rescue controller, each at most once and naming itself.
class cutInDelegate {
public:
    virtual ~cutInDelegate() = default;
    // The scene has played to its end; the flight goes on.
    virtual void cutInEnded(CutIn which) = 0;
    // The run's route stops the flight inside the scene (the clash, the escape, the refused
    // jump, the missed catch): the game-over screen follows.
    virtual void cutInStopped(CutIn which) = 0;
    // The ending's celebration has begun: the clear music is due.
    virtual void clearMusicDue() = 0;
};
