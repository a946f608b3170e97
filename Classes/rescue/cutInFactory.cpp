/*
 * Turns a CutIn value into its layer and wires it up: built picks the class, then createCutIn
 * hands the new scene its route and its delegate.
 */
#include "rescue/cutInFactory.h"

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

cutInScene* built(CutIn which) {
    switch (which) {
    case CutIn::kTakeOff: return cutInLayer0::create();
    case CutIn::kSurprise: return cutInLayer1::create();
    case CutIn::kDiscovery: return cutInLayer2::create();
    case CutIn::kMeeting: return cutInLayer2_1::create();
    case CutIn::kCastleCrash: return cutInLayer3::create();
    case CutIn::kOutOfTheSea: return cutInLayer4::create();
    case CutIn::kClimb: return cutInLayer5::create();
    case CutIn::kFlyBy: return cutInLayer6::create();
    case CutIn::kCatch: return cutInLayer7::create();
    case CutIn::kEnding: return cutInLayer8::create();
    }
    // Reached by a value that has no case above; createCutIn passes the null on.
    return nullptr;
}

}  // namespace

cutInScene* createCutIn(CutIn which, const rescueRoute::Route& route, cutInDelegate* delegate) {
    cutInScene* scene = built(which);
    if (!scene) return nullptr;
    // The route arrives after create() has run the scene's init, so a cut-in may ask routeStopsAt
    // in its later steps but not while building its first picture.
    scene->setRoute(route);
    scene->setDelegate(delegate);
    return scene;
}
