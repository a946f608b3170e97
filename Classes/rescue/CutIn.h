#pragma once

// The cut-in scenes of the rescue flight, in the order a clear plays them, named by what
// happens in them. The class that plays each, its picture prefix and the outcomes that
// stop in or after it are listed in docs/ARCHITECTURE.md.
enum class CutIn {
    kTakeOff,      // cutInLayer0: the craft climbs off the field
    kSurprise,     // cutInLayer1: the pilot sees the burning castle
    kDiscovery,    // cutInLayer2: the girl waves from the castle
    kMeeting,      // cutInLayer2_1: the two call to each other at the window
    kCastleCrash,  // cutInLayer3: the craft crashes in the castle fire and falls into the sea
    kOutOfTheSea,  // cutInLayer4: the craft bobs in the waves and rises
    kClimb,        // cutInLayer5: the craft climbs past the castle into the clouds
    kFlyBy,        // cutInLayer6: the mechanic's machine races past
    kCatch,        // cutInLayer7: the girl jumps and is caught on board
    kEnding        // cutInLayer8: the rescued pair at sunrise
};
