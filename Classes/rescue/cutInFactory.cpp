#include "rescue/cutInFactory.h"

#include "rescue/ReliefLayer.h"
#include "rescue/cutInLayer0.h"
#include "rescue/cutInLayer1.h"
#include "rescue/cutInLayer2.h"
#include "rescue/cutInLayer2_1.h"
#include "rescue/cutInLayer3.h"
#include "rescue/cutInLayer4.h"
#include "rescue/cutInLayer5.h"
#include "rescue/cutInLayer6.h"
#include "rescue/cutInLayer7.h"
#include "rescue/cutInLayer8.h"

namespace {

// The cut-in reports to the controller through the interface named after its class.
template <typename Layer, typename Delegate>
engine::Layer* created(Delegate* controller) {
    Layer* layer = Layer::create();
    if (layer) layer->setDelegate(controller);
    return layer;
}

}  // namespace

engine::Layer* createCutIn(CutIn which, ReliefLayer* controller) {
    switch (which) {
    case CutIn::kTakeOff: return created<cutInLayer0, cutInLayer0Delegate>(controller);
    case CutIn::kSurprise: return created<cutInLayer1, cutInLayer1Delegate>(controller);
    case CutIn::kDiscovery: return created<cutInLayer2, cutInLayer2Delegate>(controller);
    case CutIn::kMeeting: return created<cutInLayer2_1, cutInLayer2_1Delegate>(controller);
    case CutIn::kCastleCrash: return created<cutInLayer3, cutInLayer3Delegate>(controller);
    case CutIn::kOutOfTheSea: return created<cutInLayer4, cutInLayer4Delegate>(controller);
    case CutIn::kClimb: return created<cutInLayer5, cutInLayer5Delegate>(controller);
    case CutIn::kFlyBy: return created<cutInLayer6, cutInLayer6Delegate>(controller);
    case CutIn::kCatch: return created<cutInLayer7, cutInLayer7Delegate>(controller);
    case CutIn::kEnding: return created<cutInLayer8, cutInLayer8Delegate>(controller);
    }
    return nullptr;
}
