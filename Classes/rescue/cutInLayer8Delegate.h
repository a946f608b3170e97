#pragma once

// What the ending reports: the player touched the finished ending, or the celebration started.
class cutInLayer8Delegate {
public:
    virtual ~cutInLayer8Delegate() = default;
    virtual void destroyCutInLayer8() = 0;
    virtual void playCompleteBGM() = 0;
};
