#pragma once

// What cut-in 1 reports to the rescue controller.
class cutInLayer1Delegate {
public:
    virtual ~cutInLayer1Delegate() = default;
    virtual void destroyCutInLayer1() = 0;
};
