#pragma once

// What cut-in 5 reports to the rescue controller.
class cutInLayer5Delegate {
public:
    virtual ~cutInLayer5Delegate() = default;
    virtual void destroyCutInLayer5() = 0;
};
