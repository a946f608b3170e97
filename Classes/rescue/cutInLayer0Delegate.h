#pragma once

// What the first cut-in reports to the rescue controller.
class cutInLayer0Delegate {
public:
    virtual ~cutInLayer0Delegate() = default;
    virtual void destroyCutInLayer0() = 0;
};
