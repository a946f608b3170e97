#pragma once

// What cut-in 4 reports to the rescue controller.
class cutInLayer4Delegate {
public:
    virtual ~cutInLayer4Delegate() = default;
    virtual void destroyCutInLayer4() = 0;
};
