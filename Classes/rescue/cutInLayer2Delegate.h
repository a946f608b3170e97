#pragma once

// What cut-in 2 reports to the rescue controller.
class cutInLayer2Delegate {
public:
    virtual ~cutInLayer2Delegate() = default;
    virtual void destroyCutInLayer2() = 0;
};
