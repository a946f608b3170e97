#pragma once

// What cut-in 3 reports: its end, or the clash (pattern 8) or escape (pattern 9) branch.
class cutInLayer3Delegate {
public:
    virtual ~cutInLayer3Delegate() = default;
    virtual void destroyCutInLayer3() = 0;
    virtual void showClashFailurePattern() = 0;
    virtual void showEscapeFailurePattern() = 0;
};
