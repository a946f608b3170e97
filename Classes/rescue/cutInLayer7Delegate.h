#pragma once

// What cut-in 7 reports: its end, or the branch of pattern 11 or pattern 12.
class cutInLayer7Delegate {
public:
    virtual ~cutInLayer7Delegate() = default;
    virtual void destroyCutInLayer7() = 0;
    virtual void showBibiruAnimation() = 0;
    virtual void showKaoDekaiAnimation() = 0;
};
