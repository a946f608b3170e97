#pragma once

// What cut-in 2_1 reports to the rescue controller.
class cutInLayer2_1Delegate {
public:
    virtual ~cutInLayer2_1Delegate() = default;
    virtual void destroyCutInLayer2_1() = 0;
};
