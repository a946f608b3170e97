#pragma once

// What cut-in 6 reports to the rescue controller.
class cutInLayer6Delegate {
public:
    virtual ~cutInLayer6Delegate() = default;
    virtual void destroyCutInLayer6() = 0;
};
